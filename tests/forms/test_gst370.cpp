// Form GST370, the employee and partner GST/HST rebate: each rate column
// takes the tax back out of its tax-included amounts; line 16 is T1 line 457
// and CARRY GST3; the landscape advice comes once per print.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/printlists.h"
#include "tests/forms/test_t1_fixture.h"

namespace qbl::t1test {
namespace {

constexpr const char* kLandscape =
    "Please also use menu File->Page Setup to change orientation to landscape. Then use menu File->Print (instead "
    "of File->Print All) to print second and third pages of GST370.";

class GST370Test : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    province("ON");
    copies("GST370", 1);
  }
  double gst(std::string_view field, int copy = 0) { return e->getNum(field, "GST370", copy, 0); }
  void enterOn(int copy, std::string_view field, std::string_view text) {
    FieldData* f = e->findField(field, "GST370", copy, 0);
    ASSERT_NE(f, nullptr) << field;
    EXPECT_TRUE(e->enterValue(*f, text).accepted) << field << " " << text;
  }
};

// One amount at a time on a fresh form: where it goes and the rebate it gives.
TEST_F(GST370Test, EachColumnTakesOutItsRate) {
  struct Case {
    const char* field;
    const char* amount;
    const char* eligible;  // the field holding the eligible amount
    double eligibleAmount;
    const char* rebateLine;
    double rebate;
    double line16;
  };
  const Case cases[] = {
      {"chart1_col1C_line1", "113", "chart1_col3C_line1", 113, "line10", 13, 13},
      {"chart1_col1A_line20", "210", "line1_1", 210, "line4", 10, 10},
      {"line1", "105", "line6485", 105, "line4", 5, 5},
      {"col3B_line5", "224", "col3B_line7", 224, "line9", 24, 24},
      {"chart1_col1D_line7", "228", "chart1_col3D_total_eligible_expenses", 228, "line11", 28, 28},
      {"chart2_CCA_col1E", "230", "col3E_line6", 230, "line12", 30, 30},
      {"chart2_CCA_col1A", "52.50", "line2", 52.5, "line4", 2.5, 2.5},
      {"chart3_colA_line1", "101", "chart3_colA_line3", 101, "line15", 1, 1},
      {"chart3_colG_line2", "220", "line6486", 220, "chart3_line11", 20, 20},
      {"chart3_colD_line1", "214", "chart3_line6486", 214, "chart3_line8", 14, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    fresh();
    copies("GST370", 1);
    enterOn(0, c.field, c.amount);
    EXPECT_DOUBLE_EQ(gst(c.eligible), c.eligibleAmount);
    EXPECT_DOUBLE_EQ(gst(c.rebateLine), c.rebate);
    EXPECT_DOUBLE_EQ(gst("line16"), c.line16);
    EXPECT_DOUBLE_EQ(t1("line457"), c.line16);
    EXPECT_DOUBLE_EQ(e->getNum("GST3", "CARRY"), c.line16);
  }
}

TEST_F(GST370Test, RebatesAddUpAndNoEligiblePartIsNegative) {
  enterOn(0, "chart1_col1C_line1", "113");
  EXPECT_DOUBLE_EQ(gst("line10"), 13);
  enterOn(0, "line1", "105");
  EXPECT_DOUBLE_EQ(gst("line4"), 5);
  EXPECT_EQ(e->getDisp("line6485", "GST370"), "105");
  EXPECT_DOUBLE_EQ(gst("line16"), 18);
  EXPECT_DOUBLE_EQ(t1("line457"), 18);
  EXPECT_DOUBLE_EQ(t1("line457_QC"), 18);
  // Column 2 above column 1 leaves nothing eligible in the row.
  enterOn(0, "chart1_col2C_line1", "150");
  EXPECT_DOUBLE_EQ(gst("chart1_col3C_line1"), 0);
  EXPECT_DOUBLE_EQ(gst("line10"), 0);
  enterOn(0, "chart2_CCA_col1B", "100");
  enterOn(0, "chart2_CCA_col2B", "120");
  EXPECT_DOUBLE_EQ(gst("chart2_CCA_col3B"), 0);
  EXPECT_DOUBLE_EQ(gst("line16"), 5);
}

// Line 457 adds every copy; the carry-over form takes the first.
TEST_F(GST370Test, ReturnAddsTheCopiesAndCarryTakesTheFirst) {
  copies("GST370", 2);
  enterOn(0, "chart1_col1C_line1", "113");
  enterOn(1, "line1", "105");
  EXPECT_DOUBLE_EQ(gst("line16", 1), 5);
  EXPECT_DOUBLE_EQ(t1("line457"), 18);
  EXPECT_DOUBLE_EQ(e->getNum("GST3", "CARRY"), 13);
}

TEST_F(GST370Test, CopiesTheNameAndSinOfID) {
  enter("ID", "first_name", "Ann");
  enter("ID", "last_name", "Lee");
  enter("ID", "SIN", "046454286");
  EXPECT_EQ(e->getText("first_name", "GST370"), "Ann");
  EXPECT_EQ(e->getText("last_name", "GST370"), "Lee");
  EXPECT_EQ(e->getText("SIN", "GST370"), e->getText("SIN", "ID"));
  enter("ID", "last_name", "Roy");
  EXPECT_EQ(e->getText("last_name", "GST370"), "Roy");
}

// The landscape advice once per print, not once per copy asked; none for a
// form with no rebate, which stays out.
TEST_F(GST370Test, LandscapeAdviceComesOncePerPrint) {
  copies("GST370", 3);
  FormData* first = e->tp(0).form("GST370")->copy(0);
  EXPECT_EQ(first->printNum(), -1);
  EXPECT_TRUE(platform.alerts.empty());

  enterOn(1, "line1", "105");
  enterOn(2, "line1", "210");
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    platform.alerts.clear();
    const std::vector<print::PrintCopy> list = print::printListForAll(*e);
    std::vector<int> printed;
    for (const print::PrintCopy& c : list)
      if (c.form == "GST370") printed.push_back(c.copyIndex);
    EXPECT_EQ(printed, (std::vector<int>{1, 2}));
    EXPECT_EQ(platform.alerts,
              (std::vector<std::string>{kLandscape, print::kPrintGST370, print::kPrintGST370}));
  }
}

}  // namespace
}  // namespace qbl::t1test
