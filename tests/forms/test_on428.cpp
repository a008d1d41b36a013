// Form "ON428" on the shared 428 engine: Ontario's credits, its bracket tax
// with the whole-dollar base taxes, the surtaxes, the tax reduction, the
// health premium, and the final line reaching T1 line 428 through "T1206".
// Amounts are those a preparer works out on the printed form.
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;

class ON428Test : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    province("ON");
  }
  double on(std::string_view field) { return e->getNum(field, "ON428"); }
  // An employee with this much employment income and nothing else: taxable
  // income is the same amount.
  void income(const char* amount) {
    copies("T4", 1);
    FieldData* f = e->findField("box14", "T4", 0, 0);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(e->enterValue(*f, amount).accepted);
  }
  void checkAll(const std::vector<Check>& checks) {
    for (const Check& c : checks)
      EXPECT_NEAR(e->getNum(c.field, c.form, c.copy), c.value, 0.005) << c.form << " " << c.field;
  }
};

TEST_F(ON428Test, BracketTaxKeepsTheWholeDollarBaseTaxes) {
  struct Row {
    const char* income;
    double tax;
    int column;  // the one column holding the income
  };
  const Row rows[] = {
      {"0", 0, 0},
      {"42201", 2131.15, 1},  // the bound stays in the lower column
      {"42202", 2131.09, 2},  // 1 x 9.15 % + 2,131: a little less
      {"50000", 2844.61, 2},  // 7,799 x 9.15 % + 2,131
      {"150000", 13313.51, 3},  // 65,596 x 11.16 % + 5,993
      {"150001", 13313.12, 4},  // 1 x 12.16 % + 13,313: less again
      {"250000", 25773.00, 5},  // 30,000 x 13.16 % + 21,825
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.income);
    fresh();
    province("ON");
    income(r.income);
    // Each column's line 5 is read in cents, as on the printed chart.
    EXPECT_NEAR(on("line38"), r.tax, 0.005);
    expectOnlyColumn("ON428", 5, r.column);
  }
}

TEST_F(ON428Test, FinalLineReachesTheReturnThroughT1206) {
  // 18,000: 909.00 of tax less 513.64 of credits (10,171 x 5.05 %) is 395.36;
  // the reduction 2 x 235 - 395.36 = 74.64 leaves 320.72; no premium.
  // 50,000: 2,844.61 - 513.64 = 2,330.97, no surtax, premium 600.
  // 200,000: 19,393.00 - 513.64 = 18,879.36; surtax 20 % x 14,323.36 +
  // 36 % x 13,048.36 = 7,562.08; premium 750.
  struct Row {
    const char* income;
    double line42, line54, line67, line73, line74;
  };
  const Row rows[] = {
      {"18000", 395.36, 0, 74.64, 0, 320.72},
      {"50000", 2330.97, 0, 0, 600, 2930.97},
      {"200000", 18879.36, 7562.08, 0, 750, 27191.44},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.income);
    fresh();
    province("ON");
    income(r.income);
    checkAll({{"ON428", "line6150", 513.64},
              {"ON428", "line42", r.line42},
              {"ON428", "line54", r.line54},
              {"ON428", "line67", r.line67},
              {"ON428", "line73", r.line73},
              {"ON428", "line74", r.line74},
              {"T1206", "line34", r.line74},
              {"T1", "line428", r.line74}});
  }
}

TEST_F(ON428Test, HealthPremiumStepsAtItsThresholds) {
  struct Row {
    const char* income;
    double premium;
  };
  const Row rows[] = {
      {"20000", 0},     {"22000", 120},   {"25000", 300},    {"30000", 300},    {"36000", 300},
      {"37000", 360},   {"38500", 450},   {"48000", 450},    {"48300", 525},    {"48600", 600},
      {"72000", 600},   {"72600", 750},   {"100000", 750},   {"200000", 750},   {"200300", 825},
      {"200600", 900},  {"250000", 900},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.income);
    fresh();
    province("ON");
    income(r.income);
    EXPECT_NEAR(on("line73"), r.premium, 0.005);
  }
}

TEST_F(ON428Test, SurtaxesStartAtTheirThresholds) {
  struct Row {
    const char* line51;
    double line52, line53;
  };
  const Row rows[] = {
      {"4556", 0, 0}, {"5000", 88.80, 0}, {"5831", 255.00, 0}, {"10000", 1088.80, 1500.84},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line51);
    put("ON428", "line51", r.line51);
    EXPECT_NEAR(on("line52"), r.line52, 0.005);
    EXPECT_NEAR(on("line53"), r.line53, 0.005);
    EXPECT_NEAR(on("line54"), r.line52 + r.line53, 0.005);
  }
}

TEST_F(ON428Test, TaxReductionAndItsUnits) {
  put("ON428", "line57", "300");
  checkAll({{"ON428", "line60", 300}, {"ON428", "line64", 235}, {"ON428", "line65", 470},
            {"ON428", "line67", 170}, {"ON428", "line68", 130}});
  enter("ON428", "line6269", "2");
  checkAll({{"ON428", "line64", 1103}, {"ON428", "line67", 1906}, {"ON428", "line68", 0}});
  // Additional tax for minimum tax purposes takes the reduction away.
  put("ON428", "line58", "10");
  checkAll({{"ON428", "line60", 310}, {"ON428", "line67", 0}, {"ON428", "line68", 310}});
}

TEST_F(ON428Test, CreditLines) {
  struct Row {
    const char* name;
    std::vector<std::pair<const char*, const char*>> entries;  // "FORM field" and text
    std::vector<Check> checks;
  };
  const Row rows[] = {
      {"alone: the basic amount only", {}, {{"ON428", "line5804", 10171}, {"ON428", "line5812", 0}, {"ON428", "line5816", 0}}},
      {"pension 2,000 is capped at 1,406", {{"S1 line314", "2000"}}, {{"ON428", "line5836", 1406}}},
      {"medical threshold on 100,000 is capped at 2,302", {{"T1 line236", "100000"}}, {{"ON428", "line5868_1", 2302}}},
      {"medical threshold on 50,000 is 3 %", {{"T1 line236", "50000"}}, {{"ON428", "line5868_1", 1500}}},
      {"disability: Ontario's own amount", {{"S1 line316", "8113"}}, {{"ON428", "line5844", 8217}}},
      {"donations: 200 at 5.05 % and 1,000 at 11.16 %",
       {{"S9 line16", "200"}, {"S9 line17", "1000"}},
       {{"ON428", "line26", 10.10}, {"ON428", "line27", 111.60}, {"ON428", "line5896", 121.70}}},
      {"a changed credit rate changes line 5884, not the donation rate",
       {{"S9 line16", "200"}, {"ON428 line24", "6"}},
       {{"ON428", "line5884", 610.26}, {"ON428", "line26", 10.10}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    fresh();
    province("ON");
    for (const auto& [key, text] : r.entries) {
      const std::string k = key;
      put(k.substr(0, k.find(' ')), k.substr(k.find(' ') + 1), text);
    }
    checkAll(r.checks);
  }
}

TEST_F(ON428Test, SpouseAmount) {
  struct Row {
    const char* spouseIncome;
    double amount;
  };
  const Row rows[] = {{"1000", 8500}, {"0", 8636}, {"9500", 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.spouseIncome);
    fresh();
    province("ON");
    enter("ID", "married", "X");
    enter("ID", "spouse_net_income", r.spouseIncome);
    enter("S1", "claim303", "X");
    EXPECT_NEAR(on("line5812"), r.amount, 0.005);
  }
  // Without the claim nothing, whatever the income.
  enter("S1", "claim303", "");
  EXPECT_EQ(on("line5812"), 0);
}

// The eligible dependant, in a year of bankruptcy: the capped amount takes the
// bankruptcy rate once (8,636 x 0.5), not twice as the cap and the product
// each applied it.
TEST_F(ON428Test, EligibleDependantProratedByBankruptcyOnce) {
  copies("S5A", 1);
  enter("S5A", "chart2_relationship", "parent");
  enter("S5A", "chart2_year", "1940");
  enter("S5A", "chart2_claim305", "X");
  // The claim box alone brings the base.
  EXPECT_NEAR(on("line5816_1"), 9500, 0.005);
  EXPECT_NEAR(on("line5816"), 8636, 0.005);
  put("APPENDIX", "bankruptRate", "0.5");
  EXPECT_NEAR(on("line5816"), 4318, 0.005);
  // Below the cap the rate also applies once: 9,500 - 3,000 = 6,500 at 0.5.
  put("S1", "line305_1", "3000");
  EXPECT_NEAR(on("line5816"), 3250, 0.005);
}

TEST_F(ON428Test, SplitIncomeOnlyForAMinor) {
  put("T1206", "line21", "400");
  enter("ID", "DOB_year", "1999");
  EXPECT_EQ(on("line6151"), 0);
  enter("ID", "DOB_year", "2000");
  EXPECT_NEAR(on("line6151"), 400, 0.005);
  EXPECT_NEAR(on("line50"), 400, 0.005);
}

TEST_F(ON428Test, SplitIncomeFloorRaisesLine70) {
  income("50000");
  put("T1206", "line32", "5000");
  EXPECT_NEAR(on("line70"), 5000, 0.005);
  EXPECT_NEAR(t1("line428"), 5600, 0.005);
}

TEST_F(ON428Test, ResidentOnlyLinesAreZeroElsewhere) {
  copies("S5A", 1);
  put("S5A", "chart5848_line7_2", "1000");
  put("S5A", "chart5872_line3", "700");
  EXPECT_NEAR(on("line5848"), 1000, 0.005);
  EXPECT_NEAR(on("line5872"), 700, 0.005);
  // On another province's return the line would read 0: the form itself is
  // switched off there, so T1 line 428 no longer takes line 74.
  province("NB");
  EXPECT_EQ(e->getNum("line34", "T1206"), 0);
}

// A move out of Ontario drops the form's figures (a saved file would not bring
// them back); moving back computes them again.
TEST_F(ON428Test, MovingAwayDropsTheFiguresAndMovingBackRestoresThem) {
  income("50000");
  EXPECT_NEAR(on("line74"), 2930.97, 0.005);
  province("AB");
  EXPECT_EQ(fieldOf("ON428", "line74")->dispValue, "");
  EXPECT_EQ(fieldOf("ON428", "line30")->dispValue, "");
  EXPECT_EQ(on("line5804"), 10171);  // its starting text again
  province("ON");
  EXPECT_NEAR(on("line74"), 2930.97, 0.005);
  EXPECT_NEAR(t1("line428"), 2930.97, 0.005);
}

}  // namespace
}  // namespace qbl::t1test
