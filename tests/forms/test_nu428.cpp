// Form "NU428" on the shared 428 engine: Nunavut's credits with the amount
// for young children counted from the child rows, the four-bracket tax with
// its whole-dollar base taxes, the closing lines at 45 % of the federal
// minimum-tax amounts, the entered credit taken last, and the final line
// reaching T1 line 428 through "T1206".
// Amounts are those a preparer works out on the printed form; each line keeps
// its cents and the next reads them.
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;

class NU428Test : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    province("NU");
  }
  double nu(std::string_view field, int ret = 0) { return e->getNum(field, "NU428", 0, ret); }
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
      EXPECT_NEAR(e->getNum(c.field, c.form, c.copy), c.value, 0.0005) << c.form << " " << c.field;
  }
  void child(int row, const char* name, const char* year) {
    const std::string r = "child" + std::to_string(row);
    enter("NU428", r + "_name", name);
    enter("NU428", r + "_year", year);
  }
};

// The form as the return files and the schedules know it: its fields, the
// lines with a method, the pages and the whole-dollar lines.
TEST_F(NU428Test, FieldsPagesAndMethods) {
  FormBase* t = e->tp(0).form("NU428");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->formNumber, "5014-C");
  ASSERT_EQ(t->copyCount(), 1);
  FormData* c = t->copy(0);
  EXPECT_EQ(c->fieldDatas.size(), 149u);
  int methods = 0;
  for (const FieldData* f : c->fieldDatas) {
    const bool hasMethod = c->calcTable().find(f->fieldName + "_cal") != nullptr;
    methods += hasMethod;
    if (f->isComputed()) EXPECT_TRUE(hasMethod) << f->fieldName;
  }
  EXPECT_EQ(methods, 75);
  EXPECT_EQ(c->field("line5880_noSpouse")->pageNum, 0);
  EXPECT_EQ(c->field("line5804")->pageNum, 1);
  EXPECT_EQ(c->field("line5804")->fieldDec, 0);
  EXPECT_EQ(c->field("line5824")->fieldDec, 2);
  EXPECT_EQ(c->field("col1_line1")->pageNum, 2);
  EXPECT_EQ(c->field("child10_SIN")->pageNum, 2);
  EXPECT_EQ(c->field("child10_SIN")->fieldType, FT_SIN);
  EXPECT_EQ(c->field("col4_line4")->fieldDec, 1);
  EXPECT_EQ(c->field("line5823")->fieldDec, 2);
  EXPECT_EQ(c->printNum(), 0);
}

TEST_F(NU428Test, BracketTaxKeepsTheWholeDollarBaseTaxes) {
  struct Row {
    const char* income;
    double tax;
    int column;  // the one column holding the income
  };
  const Row rows[] = {
      {"0", 0, 0},
      {"40000", 1600, 1},
      {"43780", 1751.20, 1},   // the bound stays in the lower column
      {"43781", 1751.07, 2},   // 1 x 7 % + 1,751: a little less
      {"50000", 2186.40, 2},   // 6,220 x 7 % + 1,751
      {"87560", 4815.60, 2},   // 43,780 x 7 % + 1,751
      {"87561", 4816.09, 3},   // 1 x 9 % + 4,816: here a little more
      {"87660", 4825, 3},      // 100 x 9 % + 4,816
      {"142353", 9747.37, 3},  // 54,793 x 9 % + 4,816
      {"142354", 9747.12, 4},  // 1 x 11.5 % + 9,747 = 9,747.115: less again
      {"142453", 9758.50, 4},  // 100 x 11.5 % + 9,747
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.income);
    fresh();
    province("NU");
    income(r.income);
    EXPECT_NEAR(nu("line31"), std::stod(r.income), 0.005);
    EXPECT_NEAR(nu("line39"), r.tax, 0.0005);
    expectOnlyColumn("NU428", 4, r.column);
  }
}

TEST_F(NU428Test, FinalLineReachesTheReturnThroughT1206) {
  // Credits: 13,128 x 4 % = 525.12.
  // 12,000: 480.00 less the credits is nothing.
  // 15,000: 600.00 - 525.12 = 74.88.
  // 50,000: 6,220 x 7 % + 1,751 = 2,186.40 - 525.12 = 1,661.28.
  // 200,000: 57,647 x 11.5 % + 9,747 = 16,376.405, kept as 16,376.41;
  // less 525.12 is 15,851.29.
  struct Row {
    const char* income;
    double line39, line52;
  };
  const Row rows[] = {
      {"12000", 480, 0},
      {"15000", 600, 74.88},
      {"50000", 2186.40, 1661.28},
      {"200000", 16376.41, 15851.29},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.income);
    fresh();
    province("NU");
    income(r.income);
    checkAll({{"NU428", "line5880", 13128},
              {"NU428", "line6150", 525.12},
              {"NU428", "line39", r.line39},
              {"NU428", "line46", r.line52},
              {"NU428", "line50", r.line52},
              {"NU428", "line52", r.line52},
              {"T1206", "line34", r.line52}});
    EXPECT_NEAR(t1("line428"), r.line52, 0.0005);
  }
}

TEST_F(NU428Test, CreditLines) {
  struct Row {
    const char* name;
    std::vector<std::pair<const char*, const char*>> entries;  // "FORM field" and text
    std::vector<Check> checks;
  };
  const Row rows[] = {
      {"alone: the basic amount only",
       {},
       {{"NU428", "line5804", 13128}, {"NU428", "line5880", 13128}, {"NU428", "line5884", 525.12}}},
      {"pension 1,500 has no cap", {{"S1 line314", "1500"}}, {{"NU428", "line5836", 1500}}},
      {"medical threshold on 100,000 is capped at 2,268", {{"T1 line236", "100000"}}, {{"NU428", "line5868_1", 2268}}},
      {"medical threshold on 50,000 is 3 %", {{"T1 line236", "50000"}}, {{"NU428", "line5868_1", 1500}}},
      {"other dependants' medical expenses as Schedule 1 has them",
       {{"S1 line331", "700"}},
       {{"NU428", "line5872", 700}, {"NU428", "line5876", 700}}},
      {"disability: Nunavut's own amount", {{"S1 line316", "8113"}}, {{"NU428", "line5844", 13128}}},
      {"donations: 200 at 4 % and 1,000 at 11.5 %",
       {{"S9 line16", "200"}, {"S9 line17", "1000"}},
       {{"NU428", "line27", 8}, {"NU428", "line28", 115}, {"NU428", "line5896", 123},
        {"NU428", "line6150", 648.12}}},
      {"a changed credit rate changes line 5884, not the donation rate",
       {{"S9 line16", "200"}, {"NU428 line25", "5"}},
       {{"NU428", "line5884", 656.40}, {"NU428", "line27", 8}}},
      {"minimum tax and its carryover at 45 %",
       {{"S1 line427", "1000"}, {"T691 line117", "2000"}},
       {{"NU428", "line6154", 450}, {"NU428", "line47", 900}, {"NU428", "line48", 900}}},
      {"the entered credit never takes the tax below 0",
       {{"NU428 line50", "300"}, {"NU428 line6229", "500"}},
       {{"NU428", "line52", 0}}},
      {"the entered credit comes off last",
       {{"NU428 line50", "300"}, {"NU428 line6229", "120"}},
       {{"NU428", "line52", 180}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    fresh();
    province("NU");
    for (const auto& [key, text] : r.entries) {
      const std::string k = key;
      put(k.substr(0, k.find(' ')), k.substr(k.find(' ') + 1), text);
    }
    checkAll(r.checks);
  }
}

TEST_F(NU428Test, YoungChildrenCountFromTheNamedRows) {
  child(1, "Ana", "2011");    // six at the end of the year: counts
  child(2, "Ben", "2015");    // counts
  child(3, "Cal", "2010");    // too old
  child(4, "", "2016");       // no name
  child(5, "Dee", "");        // no year
  checkAll({{"NU428", "line6371", 2}, {"NU428", "line5823", 2400}, {"NU428", "line5880", 15528}});
  put("APPENDIX", "bankruptRate", "0.5");
  EXPECT_NEAR(nu("line5823"), 1200, 0.0005);
  put("ID", "rate", "0.5");
  EXPECT_NEAR(nu("line5823"), 600, 0.0005);
  enter("NU428", "child4_name", "Eve");
  EXPECT_NEAR(nu("line6371"), 3, 0.0005);
}

TEST_F(NU428Test, SpouseAmountHasNoCap) {
  struct Row {
    const char* spouseIncome;
    double amount;
  };
  const Row rows[] = {{"1000", 12128}, {"0", 13128}, {"20000", 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.spouseIncome);
    fresh();
    province("NU");
    enter("ID", "married", "X");
    enter("ID", "spouse_net_income", r.spouseIncome);
    enter("S1", "claim303", "X");
    EXPECT_NEAR(nu("line5812"), r.amount, 0.0005);
  }
  put("APPENDIX", "bankruptRate", "0.5");
  EXPECT_EQ(nu("line5812"), 0);
  enter("S1", "claim303", "");
  EXPECT_EQ(nu("line5812"), 0);
}

// In a year of bankruptcy the dependant amount takes the rate once.
TEST_F(NU428Test, EligibleDependantProratedByBankruptcyOnce) {
  copies("S5A", 1);
  enter("S5A", "chart2_relationship", "parent");
  enter("S5A", "chart2_year", "1940");
  enter("S5A", "chart2_claim305", "X");
  checkAll({{"NU428", "line5816_1", 13128}, {"NU428", "line5816", 13128}});
  put("APPENDIX", "bankruptRate", "0.5");
  checkAll({{"NU428", "line5816_1", 13128}, {"NU428", "line5816", 6564}, {"NU428", "line5804", 6564}});
  put("S1", "line305_1", "3000");
  EXPECT_NEAR(nu("line5816"), 5064, 0.0005);  // 10,128 x 0.5
}

TEST_F(NU428Test, PartYearResidentAndBankruptcyProrateTheCreditLines) {
  put("ID", "rate", "0.5");
  checkAll({{"NU428", "line5804", 6564}, {"NU428", "line5812_1", 6564}});
  put("APPENDIX", "bankruptRate", "0.5");
  copies("S5A", 1);
  put("S5A", "chart5848_line7_2", "1000");
  put("S5A", "chart2_amount5860", "4000");
  put("S1", "line316", "8113");
  checkAll({{"NU428", "line5804", 3282},
            {"NU428", "line5848", 500},
            {"NU428", "line5860", 1000},
            {"NU428", "line5844", 3282}});
}

TEST_F(NU428Test, SplitIncomeOnlyForAMinor) {
  put("T1206", "line21", "400");
  enter("ID", "DOB_year", "1999");
  EXPECT_EQ(nu("line6151"), 0);
  enter("ID", "DOB_year", "2000");
  checkAll({{"NU428", "line6151", 400}, {"NU428", "line41", 400}});
}

TEST_F(NU428Test, EveryEntryIsAccepted) {
  EXPECT_EQ(type("NU428", "line6229", "100000"), "");
  EXPECT_EQ(type("NU428", "child1_name", "Ana"), "");
  EXPECT_TRUE(platform.alerts.empty());
}

}  // namespace
}  // namespace qbl::t1test
