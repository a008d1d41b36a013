// The harmonized statements as the program builds them, filed: entries that
// count for the program record set `CAIS` on statement A and its statement B
// copies, each such copy files a second record, and a fourth one stops the
// filing with the program's alert.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "efile/actions.h"
#include "efile/document.h"
#include "efile/x12.h"
#include "engine/engine.h"
#include "engine/taxpayer.h"
#include "platform/headless.h"
#include "tests/efile/document_fixture.h"

namespace qbl::efile {
namespace {

struct HarmonizedReturn {
  HeadlessPlatform platform;
  Engine e{EngineConfig{.dataDir = test::builtDataDir(),
                        .platform = &platform,
                        .clock = [] { return test::localTime(2018, 3, 20, 10, 0); }}};
  HarmonizedReturn() {
    e.startUp();
    e.initDone = true;
    type("ID", "dec31_province", "MB");
    type("ID", "first_name", "Anne");
    type("ID", "last_name", "Tremblay");
    type("ID", "SIN", "046454286");
    type("ID", "single", "X");
    e.current().addForm("T1273");
    type("T1273", "province_of_main_farmstead", "MB");
    type("T1273", "line9540", "1000");
  }
  void type(const char* form, const char* field, const std::string& text, int copy = 0) {
    FieldData* f = e.findField(field, form, copy);
    ASSERT_NE(f, nullptr) << form << " " << field;
    const EntryResult r = e.enterValue(*f, text);
    EXPECT_TRUE(r.accepted) << form << " " << field << ": " << r.message;
  }
  // A further operation with income and a counted entry.
  void statementB(int copy) {
    e.current().addForm("T1274");  // the first switches the form on with copy 0
    type("T1274", "line9540", "2500", copy);
    type("T1274", "section8_unseedable_acres2", "40", copy);
  }
  std::string text(const char* form, const char* field, int copy = 0) {
    const FieldData* f = e.findField(field, form, copy);
    return f ? f->value : std::string("(none)");
  }
};

TEST(HarmonizedFiling, CountedEntriesAddTheProgramRecord) {
  HarmonizedReturn r;
  EXPECT_EQ(r.text("T1273", "netfile"), "1");
  EXPECT_EQ(r.text("T1273", "CAIS"), "");
  EXPECT_EQ(*x12(r.e, "SFDCount"), "1");
  r.type("T1273", "section9_line104", "1");
  EXPECT_EQ(r.text("T1273", "CAIS"), "3");
  EXPECT_EQ(*x12(r.e, "SFDCount"), "2");
  r.statementB(0);
  EXPECT_EQ(r.text("T1274", "netfile"), "1");
  EXPECT_EQ(r.text("T1274", "CAIS"), "3");
  EXPECT_EQ(*x12(r.e, "SFDCount"), "4");
}

TEST(HarmonizedFiling, MoreThanThreeProgramRecordsStopTheFiling) {
  HarmonizedReturn r;
  r.type("T1273", "section9_line104", "1");
  for (int c = 0; c < 3; ++c) r.statementB(c);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(r.text("T1274", "CAIS", c), "3") << c;
  r.platform.alerts.clear();
  EfileActions a(r.e);
  ASSERT_TRUE(a.readXML1(1));
  EXPECT_EQ(a.buildPass(bodyCode(1), {}), -1);
  ASSERT_FALSE(r.platform.alerts.empty());
  EXPECT_EQ(r.platform.alerts.back(),
            "You aren't eligible to EFile: more than 3 AgriStability and AgriInvest Programs Supplementary form "
            "SFD.");
  // Without the third copy's counted entry there are three again.
  r.type("T1274", "section8_unseedable_acres2", "", 2);
  EXPECT_EQ(r.text("T1274", "CAIS", 2), "");
  EXPECT_EQ(r.text("T1274", "netfile", 2), "1");
}

}  // namespace
}  // namespace qbl::efile
