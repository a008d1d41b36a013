// Form T1237, the Saskatchewan farm and small business capital gains tax
// credit: the eligible gain, the bracket tax without it in the one column
// that holds the income, the flat tax on the gain, and the credit SK428 (and,
// for a Saskatchewan resident, SK428MJ) takes. Amounts worked out by hand.
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;

class T1237Test : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    province("SK");
  }
  // The lines T1237 reads, in an order that leaves each as put: the gains
  // first, the return's lines after them, the Saskatchewan tax last.
  void sources(const char* s3line107, const char* line127, const char* line260, const char* line41,
               const char* line254 = "0") {
    put("S3", "line107", s3line107);
    put("T1", "line127", line127);
    put("T1", "line254", line254);
    put("T1", "line260", line260);
    put("SK428", "line41", line41);
  }
  void checkAll(const std::vector<Check>& checks) {
    for (const Check& c : checks)
      EXPECT_NEAR(e->getNum(c.field, c.form, c.copy), c.value, 0.005) << c.form << " " << c.field;
  }
  int printNum() { return e->tp(0).form("T1237")->copy(0)->printNum(); }
};

// Taxable income 100,000 with 60,000 of gains (30,000 taxable): 70,000 falls
// in column 2: 24,775 x 12.75 % = 3,158.81, plus 4,862 = 8,020.81; the gain at
// 10.75 % is 3,225.00; 11,245.81 against a bracket tax of 11,845.81 on
// 100,000 leaves a credit of 600.00.
TEST_F(T1237Test, CreditWorkedThrough) {
  sources("60000", "30000", "100000", "11845.81");
  checkAll({{"T1237", "line2", 60000}, {"T1237", "line6", 30000}, {"T1237", "line8", 30000},
            {"T1237", "line13", 30000}, {"T1237", "line16", 30000}, {"T1237", "line17", 70000},
            {"T1237", "col1_line20", 0}, {"T1237", "col1_line24", 0}, {"T1237", "col2_line18", 70000},
            {"T1237", "col2_line20", 24775}, {"T1237", "col2_line22", 3158.81}, {"T1237", "col2_line24", 8020.81},
            {"T1237", "col3_line24", 0}, {"T1237", "line25", 8020.81}, {"T1237", "line28", 3225.00},
            {"T1237", "line29", 11245.81}, {"T1237", "line30", 11845.81}, {"T1237", "line32", 600.00},
            {"SK428", "line6355", 600.00}, {"SK428MJ", "line6355", 600.00}});
  EXPECT_EQ(printNum(), 0);
  // Not printed for a resident of another province; SK428MJ then takes 0.
  province("MB");
  put("T1237", "line17", "70000");
  EXPECT_EQ(printNum(), -1);
  checkAll({{"SK428MJ", "line6355", 0}});
}

// The whole of line 17 goes into one column by the fixed bounds.
TEST_F(T1237Test, ColumnBounds) {
  struct Row {
    const char* line260;  // less the 10,000 gain gives line 17
    int column;
    double line20, line24;
  };
  const Row rows[] = {
      {"55225.00", 1, 45225.00, 4861.69},
      {"55225.01", 2, 0.01, 4862.00},
      {"55225.02", 2, 0.02, 4862.00},  // line 22 rounds to 0.00; the lower brackets' tax stays
      {"139214.00", 2, 83989.00, 4862 + 10708.60},
      {"139214.01", 3, 0.01, 15570.00},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line260);
    fresh();
    province("SK");
    sources("20000", "10000", r.line260, "0");
    for (int c = 1; c <= 3; ++c) {
      SCOPED_TRACE(c);
      const std::string col = "col" + std::to_string(c);
      EXPECT_NEAR(e->getNum(col + "_line20", "T1237"), c == r.column ? r.line20 : 0, 0.005);
      EXPECT_NEAR(e->getNum(col + "_line24", "T1237"), c == r.column ? r.line24 : 0, 0.005);
    }
  }
}

TEST_F(T1237Test, NoCreditWithoutAnEligibleGain) {
  struct Row {
    const char* name;
    const char* gains;
    const char* line127;
    const char* line260;
    const char* line254;
    std::vector<Check> checks;
  };
  const Row rows[] = {
      {"no gains", "0", "0", "80000", "0",
       {{"T1237", "line16", 0}, {"T1237", "line17", 0}, {"T1237", "line30", 0}, {"T1237", "line32", 0}}},
      // A deduction larger than line 14 leaves a negative line 16: no credit.
      {"deduction above the gain", "20000", "10000", "80000", "15000",
       {{"T1237", "line16", -5000}, {"T1237", "line17", 0}, {"T1237", "line30", 0}, {"T1237", "line32", 0}}},
      // A gain above taxable income: line 17 is 0 and only the flat tax counts.
      {"gain above taxable income", "100000", "50000", "40000", "0",
       {{"T1237", "line16", 50000}, {"T1237", "line17", 0}, {"T1237", "line25", 0}, {"T1237", "line29", 5375},
        {"T1237", "line30", 5000}, {"T1237", "line32", 0}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    fresh();
    province("SK");
    sources(r.gains, r.line127, r.line260, "5000", r.line254);
    checkAll(r.checks);
    EXPECT_EQ(printNum(), -1);
  }
}

// A multiple-jurisdiction return reads SK428MJ line 9, not SK428 line 41.
TEST_F(T1237Test, MultipleJurisdictionsReadSK428MJ) {
  sources("60000", "30000", "100000", "11845.81");
  twinsOn("SK");
  put("SK428MJ", "line9", "12000");
  enter("ID", "self_employ_province", "MJ");
  checkAll({{"T1237", "line30", 12000}, {"T1237", "line32", 754.19}});
  enter("ID", "self_employ_province", "");
  checkAll({{"T1237", "line30", 11845.81}, {"T1237", "line32", 600.00}});
}

// The rates and bounds are presets: they hold their starting values.
TEST_F(T1237Test, Presets) {
  checkAll({{"T1237", "line5", 0.5}, {"T1237", "col1_line21", 0.1075}, {"T1237", "col2_line19", 45225},
            {"T1237", "col2_line21", 0.1275}, {"T1237", "col2_line23", 4862}, {"T1237", "col3_line19", 129214},
            {"T1237", "col3_line21", 0.1475}, {"T1237", "col3_line23", 15570}, {"T1237", "line27", 0.1075}});
}

}  // namespace
}  // namespace qbl::t1test
