// The print lists over the real federal credit forms: Schedule 1 goes to the
// CRA only beside an overseas employment credit, and the foreign tax credit
// form prints in Print All with a credit but never in the mail to the CRA.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/taxpayer.h"
#include "platform/headless.h"
#include "print/printlists.h"

namespace qbl {
namespace {

class CreditFormsPrint : public ::testing::Test {
 protected:
  HeadlessPlatform platform;
  Engine e{EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform}};

  void SetUp() override {
    e.startUp();
    e.initDone = true;
  }
  // How many copies of the form a list holds.
  static long count(const std::vector<print::PrintCopy>& list, std::string_view form) {
    return std::count_if(list.begin(), list.end(), [&](const print::PrintCopy& c) { return c.form == form; });
  }
  void put(std::string_view form, std::string_view field, std::string_view text, int copy = 0) {
    ASSERT_NE(e.findField(field, form, copy, 0), nullptr) << form << " " << field;
    e.setFieldValue(text, field, form, copy, 0);
  }
};

// The overseas credit worked out on T626 (questions, days, income and tax)
// sends T626 and Schedule 1 to the CRA; without it neither goes.
TEST_F(CreditFormsPrint, ScheduleOneGoesToTheCraBesideTheOverseasCredit) {
  e.current().addForm("T626");
  EXPECT_EQ(count(print::printListForCRA(e, 1), "S1"), 0);
  EXPECT_EQ(count(print::printListForCRA(e, 1), "T626"), 0);
  for (const char* yes :
       {"exceeding_six_months_yes", "other_than_CIDA_yes", "outside_canada_yes", "belong_to_categories_yes"})
    put("T626", yes, "X");
  put("T626", "line6770_2", "365");
  put("T626", "line2_1", "50000");
  put("T626", "special_amount", "80000");
  put("T1", "line101", "50000");
  put("T1", "line236", "50000");
  put("S1", "col5_line7", "8000");
  ASSERT_GT(e.getNum("line6774", "T626"), 0);
  EXPECT_EQ(count(print::printListForCRA(e, 1), "S1"), 1);
  EXPECT_EQ(count(print::printListForCRA(e, 1), "T626"), 1);
  put("T626", "outside_canada_yes", "");
  EXPECT_EQ(e.getNum("line6774", "T626"), 0);
  EXPECT_EQ(count(print::printListForCRA(e, 1), "S1"), 0);
}

// Two countries, one with a credit: Print All takes that copy alone; the
// mail to the CRA takes none.
TEST_F(CreditFormsPrint, ForeignTaxCreditPrintsInPrintAllOnly) {
  e.current().addForm("T2209");
  e.current().addForm("T2209");
  put("T2209", "foreign_country", "1", 1);
  put("T2209", "foreign_tax_not_from_slips", "300", 1);
  put("T2209", "foreign_other_income_not_from_slips", "3000", 1);
  put("T1", "line236", "60000");
  put("S1", "line429", "9000");
  put("S1", "basic_federal_tax", "9000");
  ASSERT_DOUBLE_EQ(e.getNum("line12", "T2209", 1, 0), 300);
  const std::vector<print::PrintCopy> all = print::printListForAll(e);
  EXPECT_EQ(count(all, "T2209"), 1);
  const auto at = std::find_if(all.begin(), all.end(), [](const print::PrintCopy& c) { return c.form == "T2209"; });
  ASSERT_NE(at, all.end());
  EXPECT_EQ(at->copyIndex, 1);
  EXPECT_EQ(count(print::printListForCRA(e, 1), "T2209"), 0);
}

}  // namespace
}  // namespace qbl
