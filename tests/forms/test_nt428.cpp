// Form "NT428" on the shared 428 engine: the territory's four brackets with
// the whole-dollar base taxes, its credit lines, the territorial minimum tax,
// the political contribution credit, and the final line reaching T1 line 428
// through "T1206". Amounts are those a preparer works out on the printed form.
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;

class NT428Test : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    province("NT");
  }
  double nt(std::string_view field, int ret = 0) { return e->getNum(field, "NT428", 0, ret); }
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
};

TEST_F(NT428Test, BracketTaxKeepsTheWholeDollarBaseTaxes) {
  struct Row {
    const char* income;
    double tax;
    int column;  // the one column holding the income
  };
  const Row rows[] = {
      {"0", 0, 0},
      {"40000", 2360.00, 1},
      {"41585", 2453.52, 1},    // the bound stays in the lower column: 2,453.515
      {"41586", 2454.09, 2},    // 1 x 8.6 % + 2,454
      {"50000", 3177.69, 2},    // 8,415 x 8.6 % + 2,454
      {"83172", 6030.48, 2},    // 41,587 x 8.6 % + 2,454 = 6,030.482
      {"83173", 6030.12, 3},    // 1 x 12.2 % + 6,030: a little less
      {"83272", 6042.20, 3},    // 100 x 12.2 % + 6,030
      {"135219", 12379.73, 3},  // 52,047 x 12.2 % + 6,030 = 12,379.734
      {"135319", 12394.05, 4},  // 100 x 14.05 % + 12,380
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.income);
    fresh();
    province("NT");
    income(r.income);
    EXPECT_NEAR(nt("line30"), std::stod(r.income), 0.005);
    EXPECT_NEAR(nt("line38"), r.tax, 0.005);
    expectOnlyColumn("NT428", 4, r.column);
  }
}

TEST_F(NT428Test, FinalLineReachesTheReturnThroughT1206) {
  // Credits: 14,278 x 5.9 % = 842.402, kept as 842.40.
  // 14,000: 826.00 is below the credits: no tax.
  // 20,000: 1,180.00 - 842.40 = 337.60.
  // 50,000: 3,177.69 - 842.40 = 2,335.29.
  // 200,000: 64,781 x 14.05 % + 12,380 = 21,481.73 - 842.40 = 20,639.33.
  struct Row {
    const char* income;
    double line38, line52;
  };
  const Row rows[] = {
      {"14000", 826, 0},
      {"20000", 1180, 337.60},
      {"50000", 3177.69, 2335.29},
      {"200000", 21481.73, 20639.33},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.income);
    fresh();
    province("NT");
    income(r.income);
    checkAll({{"NT428", "line5880", 14278},
              {"NT428", "line6150", 842.40},
              {"NT428", "line38", r.line38},
              {"NT428", "line44", 842.40},
              {"NT428", "line45", r.line52},
              {"NT428", "line52", r.line52},
              {"T1206", "line34", r.line52}});
    EXPECT_NEAR(t1("line428"), r.line52, 0.005);
  }
}

TEST_F(NT428Test, CreditLines) {
  put("S1", "line314", "1500");
  EXPECT_NEAR(nt("line5836"), 1000, 0.005);
  // The medical threshold: 3 % of net income up to 2,268.
  put("S1", "line330", "3000");
  put("T1", "line236", "50000");
  checkAll({{"NT428", "line5868_1", 1500}, {"NT428", "line5868_2", 1500}});
  put("T1", "line236", "100000");
  checkAll({{"NT428", "line5868_1", 2268}, {"NT428", "line5868_2", 732}, {"NT428", "line5876", 732}});
  // Donations: 200 at 5.9 % and 1,000 at 14.05 %.
  put("S9", "line16", "200");
  put("S9", "line17", "1000");
  checkAll({{"NT428", "line26", 11.80}, {"NT428", "line27", 140.50}, {"NT428", "line5896", 152.30}});
  EXPECT_EQ(nt("line5844"), 0);
  put("S1", "line316", "8113");
  EXPECT_NEAR(nt("line5844"), 11579, 0.005);
  // 14,278 + 1,000 + 732 + 11,579 = 27,589 at 5.9 % = 1,627.751, plus the donations.
  checkAll({{"NT428", "line5880", 27589}, {"NT428", "line5884", 1627.75}, {"NT428", "line6150", 1780.05}});
}

TEST_F(NT428Test, PartYearResidence) {
  // Half a year: the fixed amounts halve and the spouse's income comes from
  // the appendix.
  put("ID", "rate", "0.5");
  enter("ID", "spouse_net_income", "9000");
  enter("S1", "claim303", "X");
  put("APPENDIX", "line5263", "2000");
  put("S1", "line316", "8113");
  checkAll({{"NT428", "line5804", 7139},
            {"NT428", "line5812_1", 7139},
            {"NT428", "line5812_2", 2000},
            {"NT428", "line5812", 5139},
            {"NT428", "line5844", 5789.50}});
}

TEST_F(NT428Test, SpouseAmount) {
  struct Row {
    const char* spouseIncome;
    double amount;
  };
  const Row rows[] = {{"0", 14278}, {"4000", 10278}, {"15000", 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.spouseIncome);
    enter("ID", "spouse_net_income", r.spouseIncome);
    enter("S1", "claim303", "X");
    EXPECT_NEAR(nt("line5812"), r.amount, 0.005);
  }
  enter("S1", "claim303", "");
  EXPECT_EQ(nt("line5812"), 0);
}

// The dependant's income is Schedule 1's; in a year of bankruptcy the amount
// takes the rate once.
TEST_F(NT428Test, EligibleDependant) {
  copies("S5A", 1);
  enter("S5A", "chart2_relationship", "parent");
  enter("S5A", "chart2_year", "1940");
  enter("S5A", "chart2_claim305", "X");
  enter("S5A", "chart2_net_income", "5000");
  checkAll({{"NT428", "line5816_2", 5000}, {"NT428", "line5816", 9278}});
  put("S1", "line305_1", "9000");
  EXPECT_NEAR(nt("line5816"), 5278, 0.005);
  put("APPENDIX", "bankruptRate", "0.5");
  checkAll({{"NT428", "line5816_1", 14278}, {"NT428", "line5816", 2639}});
}

TEST_F(NT428Test, ChartLines) {
  copies("S5A", 1);
  put("S5A", "chart5820_line5", "1000");
  put("S5A", "chart5840_line5", "2000");
  put("S5A", "chart5848_line7_2", "3000");
  put("S5A", "chart5872_line3", "700");
  put("S5A", "chart2_amount5860", "3000");
  checkAll({{"NT428", "line5820", 1000},
            {"NT428", "line5840", 2000},
            {"NT428", "line5848", 3000},
            {"NT428", "line5872", 700},
            {"NT428", "line5860", 3000}});
  copies("S5A", 2);
  put("S5A", "chart2_amount5860", "5000", 0, 1);
  EXPECT_NEAR(nt("line5860"), 8000, 0.005);
  put("APPENDIX", "bankruptRate", "0.5");
  checkAll({{"NT428", "line5820", 500},
            {"NT428", "line5840", 1000},
            {"NT428", "line5848", 1500},
            {"NT428", "line5872", 700},
            {"NT428", "line5860", 4000}});
}

TEST_F(NT428Test, MinimumTaxAndCarryover) {
  put("S1", "line427", "100");
  EXPECT_NEAR(nt("line6154"), 45, 0.005);
  // No tax to take the credits from, yet the territorial minimum tax comes
  // through: 1,000 x 45 %.
  put("T691", "line117", "1000");
  checkAll({{"NT428", "line45", 0}, {"NT428", "line46", 450}, {"NT428", "line47", 450}, {"NT428", "line52", 450}});
}

TEST_F(NT428Test, PoliticalContributionAndSplitIncome) {
  income("50000");
  struct Row {
    const char* given;
    double credit;  // negative: the worksheet's figure
  };
  // Any amount is accepted.
  const Row rows[] = {{"80", 80}, {"100", 100}, {"500", -1}, {"900", -1}, {"900.01", 500}, {"1000", 500}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.given);
    EXPECT_EQ(type("NT428", "line6255", r.given), "");
    const double credit = r.credit < 0 ? e->getNum("line51_line7", "NT(WS)") : r.credit;
    EXPECT_NEAR(nt("line51"), credit, 0.005);
    EXPECT_NEAR(nt("line52"), 2335.29 - credit, 0.005);
  }
  // A credit larger than the tax leaves no tax, never less.
  put("NT428", "line49", "300");
  EXPECT_EQ(nt("line52"), 0);

  // Tax on split income only for a person under 18 at the end of the year.
  put("T1206", "line21", "400");
  enter("ID", "DOB_year", "1999");
  EXPECT_EQ(nt("line6151"), 0);
  enter("ID", "DOB_year", "2000");
  checkAll({{"NT428", "line6151", 400}, {"NT428", "line40", 3577.69}});
}

}  // namespace
}  // namespace qbl::t1test
