// Dependants written into the program's own form "S5A" from outside it: the
// carry-forward of last year's dependants and the family dialog's Dependent
// command. Each makes a copy that holds what was written and computes from it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "files/carryforward.h"
#include "files/family.h"
#include "platform/headless.h"

namespace qbl {
namespace {

const std::string kFixture = std::string(QBL_TEST_DATA_DIR) + "/../files/data/Tremblay.X16";

struct DependantsTest : ::testing::Test {
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;

  void SetUp() override {
    e = std::make_unique<Engine>(EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform});
    e->startUp();
    e->initDone = true;
  }
  std::string disp(const char* field, int copy) { return e->getDisp(field, "S5A", copy, 0); }
  double num(const char* field, int copy) { return e->getNum(field, "S5A", copy, 0); }
  int copies() { return e->tp(0).form("S5A")->copyCount(); }
};

// Last year's two children (Sam 2005, Riley 2008) become two dependants with
// their names, SIN and birth dates; each is a whole copy with its presets.
TEST_F(DependantsTest, CarriedDependantsHoldLastYearsEntries) {
  CarryForward cf(*e);
  cf.choosePerson = [](const std::string&, const std::string&, const std::string&) { return 1; };
  ASSERT_TRUE(cf.getTaxpayer(kFixture));
  ASSERT_EQ(copies(), 2);
  struct Row {
    int copy;
    const char* first;
    const char* sin;
    const char* relationship;
    const char* year;
  };
  // Last year's "Son" and "Daughter" arrive as the word the page offers.
  const Row rows[] = {{0, "Sam", "345-678-908", "child", "2005"}, {1, "Riley", "456-789-015", "child", "2008"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.first);
    EXPECT_EQ(disp("chart2_first_name", r.copy), r.first);
    EXPECT_EQ(disp("chart2_last_name", r.copy), "Tremblay");
    EXPECT_EQ(disp("chart2_SIN", r.copy), r.sin);
    EXPECT_EQ(disp("chart2_relationship", r.copy), r.relationship);
    EXPECT_EQ(disp("chart2_year", r.copy), r.year);
    EXPECT_EQ(disp("chart2_claim367", r.copy), "367");
    EXPECT_EQ(num("line316_line3", r.copy), 2772);
  }
  // A carried child under 18 counts on line 305 as it stands.
  e->setFieldValue("X", "chart2_claim305", "S5A", 0, 0);
  EXPECT_EQ(num("chart2_amount305", 0), 11635);
  EXPECT_EQ(num("dependent_child", 0), 1);
}

// The family dialog's Dependent command: the member's row fills a new copy
// whose amounts follow, and the same member is refused a second time.
TEST_F(DependantsTest, FamilyMemberAddedOnceAndCounted) {
  e->setFieldValue("123456782", "SIN", "ID", 0, 0);
  ReturnAttr sam;
  sam.SIN = "345-678-908";
  sam.firstName = "Sam";
  sam.lastName = "Tremblay";
  sam.fileName = "Sam.X17";
  sam.netIncome = "3,000.00";
  sam.taxableIncome = "2,500.00";
  sam.DOB_year = "1990";
  sam.DOB_month = "09";
  sam.DOB_day = "01";
  int copy = -1;
  ASSERT_EQ(addDependant(*e, sam, copy), "");
  EXPECT_EQ(copy, 0);
  EXPECT_EQ(disp("chart2_first_name", 0), "Sam");
  EXPECT_EQ(disp("fileName", 0), "Sam.X17");
  EXPECT_EQ(num("chart2_net_income_1", 0), 3000);
  EXPECT_EQ(num("chart5848_line6", 0), 2500);
  // An infirm adult claimed on line 307: 23,046 - 3,000, at most 6,883.
  e->setFieldValue("child", "chart2_relationship", "S5A", 0, 0);
  e->setFieldValue("X", "chart2_infirmity_yes", "S5A", 0, 0);
  e->setFieldValue("X", "chart2_claim307", "S5A", 0, 0);
  EXPECT_EQ(num("chart2_amount307", 0), 6883);
  EXPECT_EQ(e->getNum("line307", "S1", 0, 0), 6883);

  int again = -1;
  EXPECT_EQ(addDependant(*e, sam, again),
            "The selected SIN 345-678-908 has been added as depenent of current tax return.");
  EXPECT_EQ(copies(), 1);
  EXPECT_EQ(dependentMark(*e, sam), "***");
}

}  // namespace
}  // namespace qbl
