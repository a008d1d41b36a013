// Form "BC428" on the shared 428 engine: British Columbia's credits (taken
// without the bankruptcy rate but for the eligible dependant), its bracket
// tax with the whole-dollar base taxes, the tax reduction for lower net
// incomes, the capped credits of page 3, the refusal of line 5843, and the
// final line reaching T1 line 428 through "T1206".
// Amounts are those a preparer works out on the printed form.
#include <string>
#include <vector>

#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;

class BC428Test : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    province("BC");
  }
  double bc(std::string_view field, int ret = 0) { return e->getNum(field, "BC428", 0, ret); }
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
  // A dependant parent claimed for the eligible-dependant amount.
  void claimedParent() {
    copies("S5A", 1);
    enter("S5A", "chart2_relationship", "parent");
    enter("S5A", "chart2_year", "1940");
    enter("S5A", "chart2_claim305", "X");
  }
};

// The form as the return files and the schedules know it: its fields, the
// lines with a method, the pages and the whole-dollar lines.
TEST_F(BC428Test, FieldsPagesAndMethods) {
  FormBase* t = e->tp(0).form("BC428");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->formNumber, "5010-C");
  ASSERT_EQ(t->copyCount(), 1);
  FormData* c = t->copy(0);
  EXPECT_EQ(c->fieldDatas.size(), 126u);
  int methods = 0;
  for (const FieldData* f : c->fieldDatas) {
    const bool hasMethod = c->calcTable().find(f->fieldName + "_cal") != nullptr;
    methods += hasMethod;
    if (f->isComputed()) EXPECT_TRUE(hasMethod) << f->fieldName;
  }
  EXPECT_EQ(methods, 103);
  EXPECT_EQ(c->field("line5880_noSpouse")->pageNum, 0);
  EXPECT_EQ(c->field("line5804")->pageNum, 1);
  EXPECT_EQ(c->field("line5804")->fieldDec, 0);
  EXPECT_EQ(c->field("line5824")->fieldDec, 2);
  EXPECT_EQ(c->field("col1_line1")->pageNum, 2);
  EXPECT_EQ(c->field("line69")->pageNum, 3);
  EXPECT_EQ(c->field("line5843")->fieldDec, 2);
  EXPECT_EQ(c->field("col4_line4")->fieldDec, 2);
  EXPECT_EQ(c->field("col5_line4")->fieldDec, 1);
  EXPECT_EQ(c->printNum(), 0);
}

TEST_F(BC428Test, BracketTaxKeepsTheWholeDollarBaseTaxes) {
  struct Row {
    const char* income;
    double tax;
    int column;  // the one column holding the income
  };
  const Row rows[] = {
      {"0", 0, 0},
      {"38898", 1968.24, 1},   // 1,968.2388: the bound stays in the lower column
      {"38899", 1968.08, 2},   // 1 x 7.7 % + 1,968 = 1,968.077: a little less
      {"77797", 4963.22, 2},   // 38,899 x 7.7 % + 1,968 = 4,963.223
      {"77798", 4963.11, 3},   // 1 x 10.5 % + 4,963 = 4,963.105: less again
      {"89320", 6172.92, 3},   // 11,523 x 10.5 % + 4,963 = 6,172.915
      {"89321", 6173.12, 4},   // 1 x 12.29 % + 6,173 = 6,173.1229: here a little more
      {"108460", 8525.31, 4},  // 19,140 x 12.29 % + 6,173 = 8,525.306
      {"108461", 8525.15, 5},  // 1 x 14.7 % + 8,525 = 8,525.147
      {"200000", 21981.38, 5}, // 91,540 x 14.7 % + 8,525
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.income);
    fresh();
    province("BC");
    income(r.income);
    EXPECT_NEAR(bc("line39"), std::stod(r.income), 0.005);
    EXPECT_NEAR(bc("line47"), r.tax, 0.0005);
    expectOnlyColumn("BC428", 5, r.column);
  }
}

TEST_F(BC428Test, FinalLineReachesTheReturnThroughT1206) {
  // Each line keeps its cents and the next reads them. Credits: 10,208 x
  // 5.06 % = 516.5248, kept as 516.52. The reduction: 444 less 3.56 % of net
  // income over 19,749, nothing from 32,221.
  // 12,000: 607.20 - 516.52 = 90.68; the reduction of 444 wipes it.
  // 25,000: 1,265.00 - 516.52 = 748.48; 5,251 x 3.56 % = 186.9356, kept as
  // 186.94: 444 - 186.94 = 257.06 leaves 491.42.
  // 50,000: 11,102 x 7.7 % + 1,968 = 2,822.854 (2,822.85) - 516.52 = 2,306.33.
  // 200,000: 91,540 x 14.7 % + 8,525 = 21,981.38 - 516.52 = 21,464.86.
  struct Row {
    const char* income;
    double line54, line62, line65, line78;
  };
  const Row rows[] = {
      {"12000", 90.68, 0, 444, 0},
      {"25000", 748.48, 5251, 257.06, 491.42},
      {"50000", 2306.33, 0, 0, 2306.33},
      {"200000", 21464.86, 0, 0, 21464.86},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.income);
    fresh();
    province("BC");
    income(r.income);
    checkAll({{"BC428", "line5880", 10208},
              {"BC428", "line6150", 516.52},
              {"BC428", "line54", r.line54},
              {"BC428", "line58", r.line54},
              {"BC428", "line62", r.line62},
              {"BC428", "line65", r.line65},
              {"BC428", "line78", r.line78},
              {"T1206", "line34", r.line78}});
    EXPECT_NEAR(t1("line428"), r.line78, 0.0005);
  }
}

TEST_F(BC428Test, TaxReductionForLowerNetIncomes) {
  struct Row {
    const char* netIncome;
    double line59, line60, line62, line64, line65;
  };
  const Row rows[] = {
      {"19749", 444, 19749, 0, 0, 444},
      {"20000", 444, 20000, 251, 8.94, 435.06},             // 8.9356 kept as 8.94
      {"32220.99", 444, 32220.99, 12471.99, 444.00, 0},  // 444.002844: the rate takes it all
      {"32221", 0, 0, 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.netIncome);
    put("T1", "line236", r.netIncome);
    checkAll({{"BC428", "line59", r.line59},
              {"BC428", "line60", r.line60},
              {"BC428", "line62", r.line62},
              {"BC428", "line64", r.line64},
              {"BC428", "line65", r.line65}});
  }
}

TEST_F(BC428Test, CreditLines) {
  struct Row {
    const char* name;
    std::vector<std::pair<const char*, const char*>> entries;  // "FORM field" and text
    std::vector<Check> checks;
  };
  const Row rows[] = {
      {"alone: the basic amount only",
       {},
       {{"BC428", "line5804", 10208}, {"BC428", "line5880", 10208}, {"BC428", "line5884", 516.52}}},
      {"pension 1,500 is capped at 1,000", {{"S1 line314", "1500"}}, {{"BC428", "line5836", 1000}}},
      {"medical threshold on 100,000 is capped at 2,122", {{"T1 line236", "100000"}}, {{"BC428", "line5868_1", 2122}}},
      {"disability: British Columbia's own amount", {{"S1 line316", "8113"}}, {{"BC428", "line5844", 7656}}},
      {"volunteers and adoption from Schedule 1",
       {{"S1 line362", "3000"}, {"S1 line395", "3000"}, {"S1 line313", "1200"}},
       {{"BC428", "line5830", 3000}, {"BC428", "line5845", 3000}, {"BC428", "line5833", 1200},
        {"BC428", "line5848_dependent", 17408}, {"BC428", "line5880", 17408}}},
      {"donations: 200 at 5.06 % and 1,000 at 14.7 %",
       {{"S9 line16", "200"}, {"S9 line17", "1000"}},
       {{"BC428", "line33", 10.12}, {"BC428", "line34", 147}, {"BC428", "line5896", 157.12},
        {"BC428", "line36", 673.64}}},
      {"a changed credit rate changes line 5884, not the donation rate",
       {{"S9 line16", "200"}, {"BC428 line31", "6"}},
       {{"BC428", "line5884", 612.48}, {"BC428", "line33", 10.12}}},
      {"training credit: a quarter of the expenses",
       {{"BC428 line5898_1", "1000"}},
       {{"BC428", "line5898", 250}, {"BC428", "line6150", 766.52}}},
      {"logging: a third of the logging tax", {{"APPENDIX BCLoggingTax", "600"}, {"S1 federal_logging_tax_credit", "500"}},
       {{"BC428", "line67", 200}}},
      {"logging: half the federal credit", {{"APPENDIX BCLoggingTax", "900"}, {"S1 federal_logging_tax_credit", "500"}},
       {{"BC428", "line67", 250}}},
      {"political contributions over 1,150", {{"BC428 line6040", "1150.01"}}, {{"BC428", "line71", 500}}},
      {"investment credits together at most 2,000",
       {{"BC428 line6045", "1500"}, {"BC428 line6047", "1000"}},
       {{"BC428", "line75", 2000}}},
      {"investment credits of exactly 2,000",
       {{"BC428 line6045", "1500"}, {"BC428 line6047", "500"}},
       {{"BC428", "line75", 2000}}},
      {"minimum tax at 33.7 %, never below 0", {{"T691 line117", "-100"}}, {{"BC428", "line55_1", 0}, {"BC428", "line55", 0}}},
      {"minimum tax carryover at 33.7 %", {{"S1 line427", "1000"}}, {{"BC428", "line6154", 337}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    fresh();
    province("BC");
    for (const auto& [key, text] : r.entries) {
      const std::string k = key;
      put(k.substr(0, k.find(' ')), k.substr(k.find(' ') + 1), text);
    }
    checkAll(r.checks);
  }
}

TEST_F(BC428Test, CaregiverAndInfirmAmountsFromTheDependants) {
  copies("S5A", 2);
  put("S5A", "chart2_amount5838", "1000", 0, 0);
  put("S5A", "chart2_amount5838", "600", 0, 1);
  put("S5A", "chart2_amount5841", "400", 0, 1);
  checkAll({{"BC428", "line5838", 1600}, {"BC428", "line5842", 800}, {"BC428", "line5841", 400}});
}

TEST_F(BC428Test, SpouseAmountIsCappedAndTakesNoBankruptcyRate) {
  struct Row {
    const char* spouseIncome;
    double amount;
  };
  // 9,614 less the spouse's income, at most 8,740.
  const Row rows[] = {{"5000", 4614}, {"0", 8740}, {"9614", 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.spouseIncome);
    fresh();
    province("BC");
    enter("ID", "married", "X");
    enter("ID", "spouse_net_income", r.spouseIncome);
    enter("S1", "claim303", "X");
    EXPECT_NEAR(bc("line5812"), r.amount, 0.0005);
    put("APPENDIX", "bankruptRate", "0.5");
    EXPECT_NEAR(bc("line5812"), r.amount, 0.0005);
  }
  enter("S1", "claim303", "");
  EXPECT_EQ(bc("line5812"), 0);
}

// In a year of bankruptcy only the eligible dependant takes the rate, and
// once: 8,740 x 0.5 = 4,370, not the 2,185 of a cap prorated as well.
TEST_F(BC428Test, BankruptcyRateOnTheEligibleDependantOnlyAndOnce) {
  claimedParent();
  EXPECT_NEAR(bc("line5816_1"), 9614, 0.0005);
  EXPECT_NEAR(bc("line5816"), 8740, 0.0005);
  put("APPENDIX", "bankruptRate", "0.5");
  put("S1", "line316", "8113");
  checkAll({{"BC428", "line5816", 4370},
            {"BC428", "line5804", 10208},
            {"BC428", "line5844", 7656},
            {"BC428", "line5812", 0}});
  // Below the cap the rate also applies once: 9,614 - 3,000 = 6,614 at 0.5.
  enter("S5A", "chart2_net_income", "3000");
  checkAll({{"BC428", "line5816_2", 3000}, {"BC428", "line5816", 3307}});
  // A spouse amount leaves no dependant amount.
  enter("ID", "spouse_net_income", "0");
  enter("S1", "claim303", "X");
  EXPECT_NE(bc("line5812"), 0);
  EXPECT_EQ(bc("line5816"), 0);
}

TEST_F(BC428Test, PartYearResidentProratesByResidenceAlone) {
  put("ID", "rate", "0.5");
  put("APPENDIX", "line5263", "1000");
  enter("ID", "married", "X");
  enter("ID", "spouse_net_income", "0");
  enter("S1", "claim303", "X");
  checkAll({{"BC428", "line5804", 5104},
            {"BC428", "line5812_1", 4807},
            {"BC428", "line5812_2", 1000},
            {"BC428", "line5812", 3807}});
  put("APPENDIX", "line5263", "0");
  EXPECT_NEAR(bc("line5812"), 4370, 0.0005);  // 4,807 capped at 8,740 x 0.5
}

TEST_F(BC428Test, ResidentOnlyLinesAndNoBankruptcyRate) {
  copies("S5A", 1);
  put("S5A", "chart5848_line7_2", "1000");
  put("S5A", "chart5872_line3", "700");
  put("S5A", "chart2_amount5860", "5000");
  put("APPENDIX", "bankruptRate", "0.5");
  checkAll({{"BC428", "line5848", 1000}, {"BC428", "line5872", 700}, {"BC428", "line5860", 5000}});
}

TEST_F(BC428Test, SplitIncomeOnlyForAMinor) {
  put("T1206", "line21", "400");
  enter("ID", "DOB_year", "1999");
  EXPECT_EQ(bc("line6151"), 0);
  enter("ID", "DOB_year", "2000");
  checkAll({{"BC428", "line6151", 400}, {"BC428", "line49", 400}});
}

TEST_F(BC428Test, CoachingAmountIsRefusedOver500) {
  EXPECT_EQ(type("BC428", "line5843", "500"), "");
  EXPECT_EQ(type("BC428", "line5843", "500.01"), "Line 5843 can't be greater than 500.");
  EXPECT_NEAR(bc("line5843"), 500, 0.005);
  EXPECT_NEAR(bc("line5880"), 10708, 0.005);
  // Every other line takes any amount.
  EXPECT_EQ(type("BC428", "line6040", "5000"), "");
}

}  // namespace
}  // namespace qbl::t1test
