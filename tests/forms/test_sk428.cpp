// Form "SK428" on the shared 428 engine: Saskatchewan's credits, its bracket
// tax with the whole-dollar base taxes, the credits down to line 61, the
// page-3 credits with their unused part, the limits on entered lines, and the
// final line reaching T1 line 428 through "T1206".
// Amounts are those a preparer works out on the printed form.
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;

class SK428Test : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    province("SK");
    enter("ID", "DOB_year", "1980");
  }
  double sk(std::string_view field) { return e->getNum(field, "SK428"); }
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
      EXPECT_NEAR(e->getNum(c.field, c.form, c.copy), c.value, 0.001) << c.form << " " << c.field;
  }
  void restart() {
    fresh();
    province("SK");
    enter("ID", "DOB_year", "1980");
  }
};

TEST_F(SK428Test, BracketTaxKeepsTheWholeDollarBaseTaxes) {
  struct Row {
    const char* income;
    double tax;
    int column;  // the one column holding the income
  };
  const Row rows[] = {
      {"0", 0, 0},
      {"45225", 4861.69, 1},     // the bound stays in the lower column
      {"45226", 4862.13, 2},     // 1 x 12.75 % + 4,862
      {"129214", 15570.60, 2},   // 83,989 x 12.75 % + 4,862
      {"129215", 15570.15, 3},   // 1 x 14.75 % + 15,570: a little less
      {"150000", 18635.94, 3},   // 20,786 x 14.75 % + 15,570
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.income);
    restart();
    income(r.income);
    EXPECT_NEAR(sk("line33"), std::stod(r.income), 0.005);
    EXPECT_NEAR(sk("line41"), r.tax, 0.001);
    expectOnlyColumn("SK428", 3, r.column);
  }
}

TEST_F(SK428Test, FinalLineReachesTheReturnThroughT1206) {
  // Each line is stored in cents. Credits: 16,065 x 10.75 % = 1,726.99.
  // 16,065: the tax is the credit itself, nothing is left.
  // 17,000 x 10.75 % = 1,827.50 - 1,726.99 = 100.51.
  // 50,000: 4,775 x 12.75 % = 608.81 + 4,862 = 5,470.81 - 1,726.99 = 3,743.82.
  // 200,000: 70,786 x 14.75 % = 10,440.94 + 15,570 = 26,010.94 - 1,726.99
  // = 24,283.95.
  struct Row {
    const char* income;
    double line41, line70;
  };
  const Row rows[] = {
      {"16065", 1726.99, 0},
      {"17000", 1827.50, 100.51},
      {"50000", 5470.81, 3743.82},
      {"200000", 26010.94, 24283.95},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.income);
    restart();
    income(r.income);
    checkAll({{"SK428", "line5880", 16065},
              {"SK428", "line5880_1", 16065},
              {"SK428", "line6150", 1726.99},
              {"SK428", "line41", r.line41},
              {"SK428", "line45", r.line41},
              {"SK428", "line49", 1726.99},
              {"SK428", "line61", r.line70},
              {"SK428", "line64", r.line70},
              {"SK428", "line70", r.line70},
              {"T1206", "line34", r.line70}});
    EXPECT_NEAR(t1("line428"), r.line70, 0.001);
  }
}

TEST_F(SK428Test, PartYearResidentSpouseAmount) {
  // Half a year: the basic amount, the spouse base and its cap are halved,
  // and the spouse's income comes from the appendix.
  put("ID", "rate", "0.5");
  enter("ID", "married", "X");
  enter("ID", "spouse_net_income", "0");
  enter("S1", "claim303", "X");
  put("APPENDIX", "line5263", "1000");
  checkAll({{"SK428", "line5804", 8032.5},
            {"SK428", "line5812_1", 8836},
            {"SK428", "line5812_2", 1000},
            {"SK428", "line5812_3", 7836},
            {"SK428", "line5812", 7836}});
  put("APPENDIX", "line5263", "0");
  EXPECT_NEAR(sk("line5812_3"), 8032.5, 0.005);  // held at the halved cap
}

TEST_F(SK428Test, SpouseAmountNeedsAnEnteredIncome) {
  struct Row {
    const char* spouseIncome;  // nullptr: never entered
    double amount;
  };
  const Row rows[] = {{"0", 16065}, {"5000", 12672}, {"17672", 0}, {nullptr, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.spouseIncome ? r.spouseIncome : "none");
    restart();
    enter("ID", "married", "X");
    if (r.spouseIncome) enter("ID", "spouse_net_income", r.spouseIncome);
    enter("S1", "claim303", "X");
    EXPECT_NEAR(sk("line5812"), r.amount, 0.005);
  }
}

// The eligible dependant, in a year of bankruptcy: the capped amount takes the
// bankruptcy rate once (16,065 x 0.5), not twice as the cap and the product
// each applied it.
TEST_F(SK428Test, EligibleDependantProratedByBankruptcyOnce) {
  copies("S5A", 1);
  enter("S5A", "chart2_relationship", "parent");
  enter("S5A", "chart2_year", "1940");
  enter("S5A", "chart2_claim305", "X");
  EXPECT_NEAR(sk("line5816_1"), 17672, 0.005);
  EXPECT_NEAR(sk("line5816"), 16065, 0.005);
  put("APPENDIX", "bankruptRate", "0.5");
  EXPECT_NEAR(sk("line5816"), 8032.5, 0.005);
  // Below the cap the rate also applies once: 17,672 - 3,000 = 14,672 at 0.5.
  put("S1", "line305_1", "3000");
  EXPECT_NEAR(sk("line5816"), 7336, 0.005);
  // Married but separated in the year the amount stays, until the spouse
  // amount is claimed.
  enter("ID", "married", "X");
  enter("APPENDIX", "currYearSeparation", "X");
  EXPECT_NEAR(sk("line5816"), 7336, 0.005);
  enter("ID", "spouse_net_income", "0");
  enter("S1", "claim303", "X");
  EXPECT_NEAR(sk("line5812"), 8032.5, 0.005);
  EXPECT_EQ(sk("line5816"), 0);
}

TEST_F(SK428Test, ChildrenAndSeniorAmounts) {
  enter("SK428", "line6370", "2");
  EXPECT_NEAR(sk("line5821"), 12188, 0.005);
  // A year of death alone is not a date: still computed.
  enter("ID", "deceased_year", "2017");
  EXPECT_NEAR(sk("line5821"), 12188, 0.005);
  enter("ID", "deceased_month", "6");
  enter("ID", "deceased_day", "30");
  EXPECT_EQ(sk("line5821"), 0);

  EXPECT_EQ(sk("line5822"), 0);
  put("WS", "line301_line1", "7225");
  EXPECT_NEAR(sk("line5822"), 1292, 0.005);
  put("APPENDIX", "bankruptRate", "0.5");
  EXPECT_NEAR(sk("line5822"), 646, 0.005);
}

TEST_F(SK428Test, CreditLines) {
  put("S1", "line314", "1500");
  EXPECT_NEAR(sk("line5836"), 1000, 0.005);
  put("S1", "line316", "8113");
  EXPECT_NEAR(sk("line5844"), 9464, 0.005);
  put("T1", "line236", "100000");
  EXPECT_NEAR(sk("line5868_1"), 2268, 0.005);
  put("T1", "line236", "50000");
  EXPECT_NEAR(sk("line5868_1"), 1500, 0.005);
  // Other dependants' medical expenses come from Schedule 1, never prorated.
  put("S1", "line331", "700");
  put("APPENDIX", "bankruptRate", "0.5");
  EXPECT_NEAR(sk("line5872"), 700, 0.005);
  enter("SK428", "line5837", "10000");
  EXPECT_NEAR(sk("line5848_dependent"), 16065 * 0.5 + 10000 + 1000, 0.005);
  // 200 x 10.75 % + 1,000 x 14.75 %.
  put("S9", "line16", "200");
  put("S9", "line17", "1000");
  EXPECT_NEAR(sk("line5896"), 169, 0.005);
}

TEST_F(SK428Test, DependantChartLinesTakeTheBankruptcyRate) {
  copies("S5A", 1);
  put("S5A", "chart5820_line5", "300");
  put("S5A", "chart5840_line5", "400");
  put("S5A", "chart5848_line7_2", "1000");
  put("APPENDIX", "bankruptRate", "0.5");
  checkAll({{"SK428", "line5820", 150}, {"SK428", "line5840", 200}, {"SK428", "line5848", 500}});
}

TEST_F(SK428Test, CreditsDownToLine61) {
  income("50000");  // line 54: 3,743.82
  // Political contributions over $1,275 give the most, $650.
  enter("SK428", "line6368", "2000");
  checkAll({{"SK428", "line56", 650}, {"SK428", "line57", 3093.82}});
  // Two venture capital credits are held together at $1,000.
  enter("SK428", "line58", "800");
  enter("SK428", "line59", "700");
  checkAll({{"SK428", "line6374", 1000}, {"SK428", "line61", 2093.82}});
  // Half the minimum tax carryover and half the additional tax.
  put("S1", "line427", "400");
  put("T691", "line108", "1000");
  put("T691", "line111", "400");
  checkAll({{"SK428", "line6154", 200},
            {"SK428", "line49", 1926.99},
            {"SK428", "line50", 3543.82},
            {"SK428", "line51", 300},
            {"SK428", "line52", 3843.82}});
}

TEST_F(SK428Test, PageThreeCreditsAndTheirUnusedPart) {
  put("SK428", "line61", "4000");
  enter("SK428", "line63", "1000");
  enter("SK428", "line6360", "2500");
  enter("SK428", "line66", "1000");
  checkAll({{"SK428", "line64", 3000},
            {"SK428", "line67", 3500},
            {"SK428", "line68", 0},
            {"SK428", "line70", 0},
            {"SK428", "line71", 3500},
            {"SK428", "line72", 3000},
            {"SK428", "line73", 500}});
  enter("SK428", "line66", "0");
  checkAll({{"SK428", "line68", 500}, {"SK428", "line70", 500}, {"SK428", "line73", 0}});
}

TEST_F(SK428Test, EnteredLinesAreRefusedPastTheirLimits) {
  struct Row {
    const char* field;
    const char* text;
    const char* refusal;  // "" when accepted
  };
  const Row rows[] = {
      {"line5837", "10000", ""},
      {"line5837", "10000.01", "Line 5837 can't be greater than $10,000."},
      {"line58", "1000", ""},
      {"line58", "1000.01", "Line 58 can't be greater than $1,000."},
      {"line59", "1000", ""},
      {"line59", "1000.01", "Line 59 can't be greater than $1,000."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.field) + " " + r.text);
    EXPECT_EQ(type("SK428", r.field, r.text), r.refusal);
  }
}

// Lines 6361 to 6363 are held together to the tax the page-3 credits reduce
// (line 72), where the limit used to read a line the form does not have and
// refused every positive amount.
TEST_F(SK428Test, Lines6361To6363HeldToTheTaxOfLine72) {
  const std::string kTooMuch = "Sum of lines 6361, 6362 and 6363 can't be greater than line 77.";
  put("SK428", "line61", "4000");
  enter("SK428", "line63", "1000");  // line 72: 3,000
  EXPECT_NEAR(sk("line72"), 3000, 0.005);
  EXPECT_EQ(type("SK428", "line6361", "1000"), "");
  EXPECT_EQ(type("SK428", "line6362", "1500"), "");
  EXPECT_EQ(type("SK428", "line6363", "500.01"), kTooMuch);
  EXPECT_EQ(type("SK428", "line6363", "500"), "");
  EXPECT_EQ(type("SK428", "line6361", "1000.01"), kTooMuch);
  EXPECT_NEAR(sk("line6361"), 1000, 0.005);

  // No tax: nothing but 0.
  restart();
  EXPECT_EQ(type("SK428", "line6362", "0.01"), kTooMuch);
  EXPECT_EQ(type("SK428", "line6362", "0"), "");
}

TEST_F(SK428Test, SplitIncomeOnlyForAMinor) {
  put("T1206", "line21", "400");
  EXPECT_EQ(sk("line6151"), 0);
  enter("ID", "DOB_year", "2000");
  EXPECT_NEAR(sk("line6151"), 400, 0.005);
  EXPECT_NEAR(sk("line45"), 400, 0.005);
}

}  // namespace
}  // namespace qbl::t1test
