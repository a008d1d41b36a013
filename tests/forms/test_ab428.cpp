// Form "AB428" on the shared 428 engine: Alberta's five brackets with the
// whole-dollar base taxes, its credit lines, the minimum tax addition, the two
// political contribution credits, the royalty rebate the return's refundable
// credits take, and the final line reaching T1 line 428 through "T1206".
// Amounts are those a preparer works out on the printed form.
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;

class AB428Test : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    province("AB");
  }
  double ab(std::string_view field, int ret = 0) { return e->getNum(field, "AB428", 0, ret); }
  // An employee with this much employment income and nothing else: taxable
  // income is the same amount.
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
  // A dependant parent claimed for the eligible-dependant amount.
  void claimedParent(const char* netIncome) {
    copies("S5A", 1);
    enter("S5A", "chart2_relationship", "parent");
    enter("S5A", "chart2_year", "1940");
    enter("S5A", "chart2_claim305", "X");
    enter("S5A", "chart2_net_income", netIncome);
  }
};

TEST_F(AB428Test, BracketTaxKeepsTheWholeDollarBaseTaxes) {
  struct Row {
    const char* income;
    double tax;
    int column;  // the one column holding the income
  };
  const Row rows[] = {
      {"0", 0, 0},
      {"126625", 12662.50, 1},     // the bound stays in the lower column
      {"126625.01", 12663.00, 2},  // 0.01 x 12 % + 12,663, kept to the cent
      {"151950", 15702.00, 2},     // 25,325 x 12 % + 12,663
      {"151951", 15702.13, 3},     // 1 x 13 % + 15,702
      {"202600", 22286.50, 3},     // 50,650 x 13 % + 15,702
      {"202601", 22286.14, 4},     // 1 x 14 % + 22,286: a little less
      {"303900", 36468.00, 4},     // 101,300 x 14 % + 22,286
      {"303901", 36468.15, 5},     // 1 x 15 % + 36,468
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.income);
    fresh();
    province("AB");
    income(r.income);
    EXPECT_NEAR(ab("line31"), std::stod(r.income), 0.005);
    EXPECT_NEAR(ab("line39"), r.tax, 0.005);
    expectOnlyColumn("AB428", 5, r.column);
  }
}

TEST_F(AB428Test, FinalLineReachesTheReturnThroughT1206) {
  // Credits: 18,690 x 10 % = 1,869.00.
  // 18,000: 1,800.00 is below the credits: no tax.
  // 20,000: 2,000.00 - 1,869.00 = 131.00.
  // 50,000: 5,000.00 - 1,869.00 = 3,131.00.
  // 200,000: 48,050 x 13 % + 15,702 = 21,948.50 - 1,869.00 = 20,079.50.
  struct Row {
    const char* income;
    double line39, line56;
  };
  const Row rows[] = {
      {"18000", 1800, 0},
      {"20000", 2000, 131},
      {"50000", 5000, 3131},
      {"200000", 21948.50, 20079.50},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.income);
    fresh();
    province("AB");
    income(r.income);
    checkAll({{"AB428", "line5880", 18690},
              {"AB428", "line6150", 1869},
              {"AB428", "line39", r.line39},
              {"AB428", "line45", 1869},
              {"AB428", "line46", r.line56},
              {"AB428", "line56", r.line56},
              {"T1206", "line34", r.line56}});
    EXPECT_NEAR(t1("line428"), r.line56, 0.005);
  }
}

// The return takes the 428 of the province of residence only: a move to the
// Northwest Territories takes its form's tax, a move back Alberta's again.
TEST_F(AB428Test, TheReturnTakesTheFormOfTheProvinceOfResidence) {
  income("50000");
  EXPECT_NEAR(t1("line428"), 3131, 0.005);
  province("NT");
  EXPECT_NEAR(e->getNum("line52", "NT428"), 2335.29, 0.005);
  EXPECT_NEAR(t1("line428"), 2335.29, 0.005);
  province("AB");
  EXPECT_NEAR(ab("line56"), 3131, 0.005);
  EXPECT_NEAR(t1("line428"), 3131, 0.005);
}

TEST_F(AB428Test, CreditLines) {
  put("S1", "line314", "2000");
  EXPECT_NEAR(ab("line5836"), 1439, 0.005);
  // The medical threshold: 3 % of net income up to 2,415.
  put("S1", "line330", "3000");
  put("T1", "line236", "60000");
  checkAll({{"AB428", "line5868_1", 1800}, {"AB428", "line5868_2", 1200}, {"AB428", "line5876", 1200}});
  put("T1", "line236", "100000");
  checkAll({{"AB428", "line5868_1", 2415}, {"AB428", "line5868_2", 585}});
  // Donations: 200 at 10 % and 1,000 at 21 %.
  put("S9", "line16", "200");
  put("S9", "line17", "1000");
  checkAll({{"AB428", "line27", 20}, {"AB428", "line28", 210}, {"AB428", "line5896", 230}});
  // The disability amount only once line 316 is claimed.
  EXPECT_EQ(ab("line5844"), 0);
  put("S1", "line316", "8113");
  EXPECT_NEAR(ab("line5844"), 14417, 0.005);
  // The credit total: 18,690 + 1,439 + 14,417 + 585 = 35,131, at 10 % plus
  // the donations.
  checkAll({{"AB428", "line5880", 35131}, {"AB428", "line5884", 3513.10}, {"AB428", "line6150", 3743.10}});
}

TEST_F(AB428Test, PartYearResidenceProratesTheFixedAmounts) {
  put("ID", "rate", "0.5");
  put("S1", "line316", "8113");
  checkAll({{"AB428", "line5804", 9345}, {"AB428", "line5812_1", 9345}, {"AB428", "line5844", 7208.50}});
}

TEST_F(AB428Test, SpouseAmount) {
  struct Row {
    const char* spouseIncome;
    double amount;
  };
  // An entered 0 counts; the amount never goes below 0.
  const Row rows[] = {{"0", 18690}, {"5000", 13690}, {"20000", 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.spouseIncome);
    enter("ID", "spouse_net_income", r.spouseIncome);
    enter("S1", "claim303", "X");
    EXPECT_NEAR(ab("line5812"), r.amount, 0.005);
  }
  enter("S1", "claim303", "");
  EXPECT_EQ(ab("line5812"), 0);

  // The spouse's income never entered: no amount.
  fresh();
  province("AB");
  enter("S1", "claim303", "X");
  EXPECT_EQ(ab("line5812"), 0);
}

// The dependant's income comes from the dependant charts (the largest), not
// from Schedule 1; in a year of bankruptcy the amount takes the rate once.
TEST_F(AB428Test, EligibleDependant) {
  claimedParent("5000");
  checkAll({{"AB428", "line5816_1", 18690}, {"AB428", "line5816_2", 5000}, {"AB428", "line5816", 13690}});
  put("S1", "line305_1", "9000");
  EXPECT_NEAR(ab("line5816"), 13690, 0.005);
  put("APPENDIX", "bankruptRate", "0.5");
  checkAll({{"AB428", "line5816_1", 18690}, {"AB428", "line5816", 6845}, {"AB428", "line5804", 9345}});
  // Claiming the spouse amount takes the dependant's away.
  enter("ID", "married", "X");
  enter("ID", "spouse_net_income", "0");
  enter("S1", "claim303", "X");
  EXPECT_NEAR(ab("line5812"), 9345, 0.005);
  EXPECT_EQ(ab("line5816"), 0);
}

TEST_F(AB428Test, ChartLinesAndAdoption) {
  copies("S5A", 1);
  put("S5A", "chart5820_line5", "1000");
  put("S5A", "chart5840_line5", "2000");
  put("S5A", "chart5848_line7_2", "3000");
  put("S5A", "chart5872_line3", "700");
  put("S5A", "chart2_amount5860", "4000");
  checkAll({{"AB428", "line5820", 1000},
            {"AB428", "line5840", 2000},
            {"AB428", "line5848", 3000},
            {"AB428", "line5872", 700},
            {"AB428", "line5860", 4000}});
  put("APPENDIX", "bankruptRate", "0.5");
  // Every line takes the bankruptcy rate but the other dependants' medical expenses.
  checkAll({{"AB428", "line5820", 500},
            {"AB428", "line5840", 1000},
            {"AB428", "line5848", 1500},
            {"AB428", "line5872", 700},
            {"AB428", "line5860", 2000}});
  // Adoption: the couple's own figure once married, the child's limited one before.
  put("S5A", "chart2_amount5833", "3000");
  put("S5A", "chart2_amount5833_1", "5000");
  EXPECT_NEAR(ab("line5833"), 5000, 0.005);
  enter("ID", "married", "X");
  EXPECT_NEAR(ab("line5833"), 3000, 0.005);
}

TEST_F(AB428Test, MinimumTaxAdditionComesAfterTheFloor) {
  put("S1", "line427", "100");
  EXPECT_NEAR(ab("line6154"), 35, 0.005);
  // No tax to take the credits from, yet the addition still comes through:
  // (1,000 - 400) x 35 %.
  put("T691", "line108", "1000");
  put("T691", "line111", "400");
  checkAll({{"AB428", "line46", 0}, {"AB428", "line47_1", 600}, {"AB428", "line47", 210}, {"AB428", "line56", 210}});
  put("T691", "line111", "1200");
  checkAll({{"AB428", "line47_1", 0}, {"AB428", "line56", 0}});
}

TEST_F(AB428Test, PoliticalContributionsAndSplitIncome) {
  income("50000");
  // Up to 2,300 the worksheet's credit; above it 1,000 flat. Any amount is
  // accepted.
  EXPECT_EQ(type("AB428", "line6003", "2300"), "");
  double worksheet = 0;
  for (const char* f : {"line52_chart1_col1_line7", "line52_chart1_col2_line7", "line52_chart1_col3_line7"})
    worksheet += e->getNum(f, "AB(WS)");
  EXPECT_NEAR(ab("line52"), worksheet, 0.005);
  EXPECT_EQ(type("AB428", "line6003", "2300.01"), "");
  EXPECT_NEAR(ab("line52"), 1000, 0.005);
  EXPECT_EQ(type("AB428", "line6004", "99999"), "");
  checkAll({{"AB428", "line54", 1000}, {"AB428", "line55", 2000}, {"AB428", "line56", 1131}});
  // Tax on split income only for a person under 18 at the end of the year.
  put("T1206", "line21", "400");
  enter("ID", "DOB_year", "1999");
  EXPECT_EQ(ab("line6151"), 0);
  enter("ID", "DOB_year", "2000");
  checkAll({{"AB428", "line6151", 400}, {"AB428", "line41", 5400}, {"AB428", "line56", 1531}});
}

TEST_F(AB428Test, RoyaltyRebateReachesLine479) {
  enter("AB428", "line6007", "50000");
  enter("AB428", "line6008", "9999.99");
  EXPECT_NEAR(ab("line59"), 59999.99, 0.005);
  enter("AB428", "line6008", "20000");
  EXPECT_NEAR(ab("line59"), 60000, 0.005);
  EXPECT_NEAR(t1("line479"), 60000, 0.005);
}

}  // namespace
}  // namespace qbl::t1test
