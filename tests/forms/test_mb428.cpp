// Form "MB428" on the shared 428 engine: Manitoba's bracket tax with its
// whole-dollar base taxes, the family tax benefit that joins the credit total,
// the political contribution and labour-sponsored funds credits, the foreign
// tax credit withheld under minimum tax, and the final line reaching T1 line
// 428 through "T1206". Amounts are those a preparer works out on the form.
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;

class MB428Test : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    province("MB");
  }
  double mb(std::string_view field, int ret = 0) { return e->getNum(field, "MB428", 0, ret); }
  // An employee with this much employment income and nothing else: net and
  // taxable income are the same amount.
  void income(const char* amount, int ret = 0) {
    copies("T4", 1, ret);
    FieldData* f = e->findField("box14", "T4", 0, ret);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(e->enterValue(*f, amount).accepted);
  }
  void checkAll(const std::vector<Check>& checks) {
    for (const Check& c : checks)
      EXPECT_NEAR(e->getNum(c.field, c.form, c.copy), c.value, 0.005) << c.form << " " << c.field;
  }
  void newReturn() {
    fresh();
    province("MB");
  }
};

TEST_F(MB428Test, BracketTaxKeepsTheWholeDollarBaseTaxes) {
  struct Row {
    const char* income;
    double tax;
    int column;  // the one column holding the income
  };
  const Row rows[] = {
      {"0", 0, 0},
      {"31465", 3398.22, 1},         // 31,465 x 10.8 %
      {"31465.01", 3398, 2},         // 3,398 + 0.01 x 12.75 % (under a cent): 0.22 less
      {"68005", 8056.85, 2},         // 36,540 x 12.75 % + 3,398
      {"68005.01", 8057, 3},         // 8,057 + 0.01 x 17.4 % (under a cent): 0.15 more
      {"100000", 13624.13, 3},       // 31,995 x 17.4 % + 8,057
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.income);
    newReturn();
    income(r.income);
    EXPECT_NEAR(mb("line36"), std::stod(r.income), 0.005);
    EXPECT_NEAR(mb("line44"), r.tax, 0.000001);
    expectOnlyColumn("MB428", 3, r.column);
  }
}

TEST_F(MB428Test, FinalLineReachesTheReturnThroughT1206) {
  // Credits: 9,271 plus the family tax benefit 2,065 less 9 % of net income,
  // all at 10.8 %.
  // 12,000: benefit 2,065 - 1,080 = 985; (9,271 + 985) x 10.8 % = 1,107.648;
  // tax 12,000 x 10.8 % = 1,296.00, less the credits 188.352.
  // 50,000: no benefit; credits 1,001.268; tax 18,535 x 12.75 % + 3,398 =
  // 5,761.2125, less the credits 4,759.9445.
  // 200,000: 131,995 x 17.4 % + 8,057 = 31,024.13, less 1,001.268 = 30,022.862.
  // Each line is stored to the cent and the next reads it so.
  struct Row {
    const char* income;
    double line12, line6150, line44, line70;
  };
  const Row rows[] = {
      {"12000", 985, 1107.65, 1296, 188.35},
      {"50000", 0, 1001.27, 5761.21, 4759.94},
      {"200000", 0, 1001.27, 31024.13, 30022.86},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.income);
    newReturn();
    income(r.income);
    const Check checks[] = {{"MB428", "line12", r.line12},   {"MB428", "line6147", r.line12},
                            {"MB428", "line6150", r.line6150}, {"MB428", "line44", r.line44},
                            {"MB428", "line70", r.line70},   {"T1206", "line34", r.line70},
                            {"T1", "line428", r.line70}};
    for (const Check& c : checks) EXPECT_NEAR(e->getNum(c.field, c.form), c.value, 1e-6) << c.form << " " << c.field;
  }
}

TEST_F(MB428Test, FamilyTaxBenefit) {
  // No income: the basic 2,065 whole; a count of 2 adds 2 x 2,752.
  EXPECT_NEAR(mb("line10"), 2065, 0.005);
  EXPECT_NEAR(mb("line12"), 2065, 0.005);
  enter("MB428", "line6072", "2");
  checkAll({{"MB428", "line6072_1", 5504}, {"MB428", "line10", 7569}});
  // 65 or older: another 2,065.
  put("WS", "line301_line1", "7225");
  EXPECT_NEAR(mb("line4"), 2065, 0.005);
  // 9 % of 40,000 = 3,600 off 9,634.
  income("40000");
  checkAll({{"MB428", "line11_1", 40000}, {"MB428", "line11", 3600}, {"MB428", "line12", 6034}});
  // A year of bankruptcy halves it.
  put("APPENDIX", "bankruptRate", "0.5");
  EXPECT_NEAR(mb("line12"), 3017, 0.005);
  EXPECT_NEAR(mb("line6147"), 3017, 0.005);
}

// A move out of Manitoba drops the form's figures; moving back computes them
// again, the family tax benefit included.
TEST_F(MB428Test, MovingAwayAndBackRestoresTheBenefit) {
  income("12000");
  EXPECT_NEAR(mb("line70"), 188.35, 1e-6);
  province("NB");
  EXPECT_EQ(fieldOf("MB428", "line70")->dispValue, "");
  province("MB");
  checkAll({{"MB428", "line1", 2065}, {"MB428", "line10", 2065}, {"MB428", "line12", 985}});
  EXPECT_NEAR(mb("line70"), 188.35, 1e-6);
  EXPECT_NEAR(t1("line428"), 188.35, 1e-6);
}

TEST_F(MB428Test, SpouseAmountAndItsBenefit) {
  struct Row {
    const char* spouseIncome;
    double amount, line2;
  };
  const Row rows[] = {{"1000", 8134, 2065}, {"0", 9134, 2065}, {"9134", 0, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.spouseIncome);
    newReturn();
    enter("ID", "married", "X");
    enter("ID", "spouse_net_income", r.spouseIncome);
    enter("S1", "claim303", "X");
    EXPECT_NEAR(mb("line5812"), r.amount, 0.005);
    EXPECT_NEAR(mb("line2"), r.line2, 0.005);
  }
  // Without the claim nothing, whatever the income.
  enter("S1", "claim303", "");
  EXPECT_EQ(mb("line5812"), 0);
  EXPECT_EQ(mb("line2"), 0);
}

// The eligible dependant in a year of bankruptcy: the base is prorated by
// residence only, the amount by the bankruptcy rate once.
TEST_F(MB428Test, EligibleDependantProratedByBankruptcyOnce) {
  copies("S5A", 1);
  enter("S5A", "chart2_relationship", "parent");
  enter("S5A", "chart2_year", "1940");
  enter("S5A", "chart2_claim305", "X");
  checkAll({{"MB428", "line5816_1", 9134}, {"MB428", "line5816", 9134}, {"MB428", "line3", 2065}});
  put("APPENDIX", "bankruptRate", "0.5");
  checkAll({{"MB428", "line5816_1", 9134}, {"MB428", "line5816", 4567}});
  // (9,134 - 3,000) x 0.5.
  put("S1", "line305_1", "3000");
  EXPECT_NEAR(mb("line5816"), 3067, 0.005);
}

TEST_F(MB428Test, CreditLines) {
  put("S1", "line314", "2000");
  EXPECT_NEAR(mb("line5836"), 1000, 0.005);
  put("T1", "line236", "60000");
  EXPECT_NEAR(mb("line5868_1"), 1728, 0.005);
  put("S1", "line316", "8000");
  EXPECT_NEAR(mb("line5844"), 6180, 0.005);
  put("S1", "line362", "3000");
  put("S1", "line395", "3000");
  enter("MB428", "line5839", "500");
  // 10.8 % of the first 200, 17.4 % of the rest.
  put("S9", "line16", "200");
  put("S9", "line17", "1000");
  checkAll({{"MB428", "line5830", 3000},
            {"MB428", "line5845", 3000},
            {"MB428", "line5896", 195.6},
            {"MB428", "line5848_dependent", 9271 + 3000 + 3000 + 500 + 1000},
            {"MB428", "line5880", 9271 + 3000 + 3000 + 500 + 1000 + 6180}});
}

TEST_F(MB428Test, PoliticalContributionCredit) {
  // Up to 1,275 the worksheet's chart gives the credit; above it, 650 flat.
  income("50000");
  enter("MB428", "line6140", "1275");
  const double chart = e->getNum("line55_col1_line7", "MB(WS)") + e->getNum("line55_col2_line7", "MB(WS)") +
                       e->getNum("line55_col3_line7", "MB(WS)");
  EXPECT_NEAR(mb("line55"), chart, 0.005);
  EXPECT_LT(mb("line55"), 650);
  enter("MB428", "line6140", "1276");
  EXPECT_NEAR(mb("line55"), 650, 0.005);
  EXPECT_NEAR(mb("line56"), 4759.9445 - 650, 0.005);
}

TEST_F(MB428Test, LabourSponsoredCreditIsRefusedAbove1800) {
  income("50000");
  EXPECT_EQ(type("MB428", "line6080", "1800"), "");
  EXPECT_NEAR(mb("line58"), 4759.9445 - 1800, 0.005);
  EXPECT_EQ(type("MB428", "line6080", "1800.01"), "Line 6080 can't be more than $1,800.");
  EXPECT_NEAR(mb("line6080"), 1800, 0.005);
  // More than the tax leaves nothing, never less.
  income("12000");
  EXPECT_EQ(mb("line58"), 0);
  EXPECT_EQ(mb("line70"), 0);
}

TEST_F(MB428Test, MinimumTaxAdditionComesAfterTheFloor) {
  // Credits above the tax leave line 51 at 0; half of line 108 less line 111
  // of T691 is still added.
  income("12000");
  put("S1", "line427", "1000");
  checkAll({{"MB428", "line6154", 500}, {"MB428", "line50", 1607.648}, {"MB428", "line51", 0}});
  put("T691", "line108", "1000");
  put("T691", "line111", "400");
  checkAll({{"MB428", "line52_1", 600}, {"MB428", "line52", 300}, {"MB428", "line53", 300},
            {"MB428", "line59", 0}, {"MB428", "line70", 300}});
  EXPECT_NEAR(t1("line428"), 300, 0.005);
}

TEST_F(MB428Test, CreditFormsComeOffOneAfterAnother) {
  // Each credit of the province's credit forms comes off the line before it,
  // never below 0.
  income("50000");
  EXPECT_NEAR(mb("line60"), 4759.94, 1e-6);
  struct Row {
    const char* credit;
    const char* after;
    double left;
  };
  const Row rows[] = {
      {"line6085", "line62", 3759.94}, {"line6092", "line64", 2759.94}, {"line6096", "line66", 1759.94},
      {"line6083", "line68", 759.94},  {"line6086", "line70", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.credit);
    put("MB428", r.credit, "1000");  // as the credit form would
    EXPECT_NEAR(mb(r.after), r.left, 1e-6);
  }
  EXPECT_EQ(t1("line428"), 0);
}

TEST_F(MB428Test, ResidentOnlyLinesAreZeroElsewhere) {
  copies("S5A", 1);
  put("S5A", "chart5848_line7_2", "1000");
  put("S5A", "chart5840_line5", "700");
  checkAll({{"MB428", "line5848", 1000}, {"MB428", "line5840", 700}});
  // Moving away switches the form off: its figures are dropped.
  province("NB");
  EXPECT_EQ(fieldOf("MB428", "line5848")->dispValue, "");
  EXPECT_EQ(e->getNum("line34", "T1206"), 0);
  province("MB");
  checkAll({{"MB428", "line5848", 1000}, {"MB428", "line5840", 700}});
}

}  // namespace
}  // namespace qbl::t1test
