// Form "NU479": the Nunavut cost of living credit with its single-parent
// addition, and the political contribution credit limited by the Nunavut tax
// the cost of living credit leaves. Incomes are T4 employment income, so net
// income is the same amount; the Nunavut tax is stored as NU428 would.
#include <string>
#include <vector>

#include "engine/numtext.h"
#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;
using formtest::Step;

class NU479Test : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    province("NU");
  }
  void income(const char* amount) {
    copies("T4", 1);
    enter("T4", "box14", amount);
  }
  double nu(std::string_view field) { return e->getNum(field, "NU479"); }
  void checkAll(const std::vector<Check>& checks) {
    for (const Check& c : checks)
      EXPECT_NEAR(e->getNum(c.field, c.form, c.copy), c.value, 0.005) << c.form << " " << c.field;
  }
};

TEST_F(NU479Test, CostOfLivingCreditAndSingleParentAddition) {
  struct Row {
    const char* income;
    bool singleParent;
    double line8, line9, line11, line6394, line6390;
  };
  const Row rows[] = {
      // 2 % x 50,000 = 1,000.
      {"50000", false, 1000, 0, 0, 0, 1000},
      // 2 % x 70,000 = 1,400, capped at 1,200; 2 % x 10,000 over the threshold = 200.
      {"70000", true, 1200, 70000, 10000, 200, 1400},
      // 2 % x 20,000 = 400, capped at 255.12.
      {"80000", true, 1200, 80000, 20000, 255.12, 1455.12},
      // Under the threshold a single parent adds nothing.
      {"40000", true, 800, 40000, 0, 0, 800},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.income);
    fresh();
    province("NU");
    income(r.income);
    if (r.singleParent) enter("NU479", "claim_single_parent", "X");
    checkAll({{"NU479", "line5", leadingNumber(r.income)},
              {"NU479", "line8", r.line8},
              {"NU479", "line9", r.line9},
              {"NU479", "line11", r.line11},
              {"NU479", "line6394", r.line6394},
              {"NU479", "line6390", r.line6390},
              {"NU479", "line20", 0},
              {"NU479", "line21", r.line6390},
              {"T1", "line479", r.line6390}});
  }
}

TEST_F(NU479Test, ADependentChildAndAnEligibleDependantQualifyWithoutTheBox) {
  income("70000");
  copies("S5A", 1);
  put("S5A", "dependent_child", "1");
  put("S1", "line305", "11635");
  EXPECT_EQ(nu("line9"), 70000);
  EXPECT_NEAR(nu("line6394"), 200, 0.005);
  // Without the eligible dependant amount the child alone does not.
  put("S1", "line305", "0");
  EXPECT_EQ(nu("line9"), 0);
  EXPECT_EQ(nu("line6390"), 1200);
}

TEST_F(NU479Test, PreBankruptcyReturnKeepsOnlyThePoliticalCredit) {
  income("80000");
  enter("NU479", "claim_single_parent", "X");
  enter("NU479", "line6391", "80");
  enter("APPENDIX", "preBankrupt", "X");
  checkAll({{"NU479", "line6", 0},
            {"NU479", "line9", 0},
            {"NU479", "line6390", 0},
            {"NU479", "line20", 80},
            {"NU479", "line21", 80}});
}

TEST_F(NU479Test, PoliticalContributionCredit) {
  struct Row {
    const char* given;
    double line16;
  };
  // In full up to 100, then 100 + half of what is over 100 (NU(WS)), at most 500.
  const Row rows[] = {{"80", 80}, {"100", 100}, {"500", 300}, {"900", 500}, {"901", 500}, {"1000", 500}};
  put("NU428", "line52", "5000");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.given);
    enter("NU479", "line6391", r.given);
    checkAll({{"NU479", "line16", r.line16}, {"NU479", "line20", r.line16}, {"NU479", "line21", r.line16}});
  }
}

TEST_F(NU479Test, PoliticalCreditWithinTheTaxTheCostOfLivingCreditLeaves) {
  struct Row {
    const char* tax;
    double line19, line20, line21;
  };
  // 1,000 of cost of living credit; 500 of political credit.
  const Row rows[] = {{"700", 0, 0, 1000}, {"1300", 300, 300, 1300}, {"2000", 1000, 500, 1500}};
  income("50000");
  enter("NU479", "line6391", "1000");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.tax);
    put("NU428", "line52", r.tax);
    checkAll({{"NU479", "line18", 1000},
              {"NU479", "line19", r.line19},
              {"NU479", "line20", r.line20},
              {"NU479", "line21", r.line21}});
  }
}

TEST_F(NU479Test, UnderMultipleJurisdictionsOnlyThePoliticalCreditCounts) {
  // An Ontario resident with 50,000 allocated to Nunavut and 400 of Nunavut
  // tax: no cost of living credit, so the political credit has all the tax.
  province("ON");
  income("90000");
  enter("ID", "self_employ_province", "MJ");
  enter("T2203", "line5223", "50000");
  enter("T2203", "part5_line12", "400");
  enter("NU479", "line6391", "1000");
  checkAll({{"NU479", "line1", 50000},
            {"NU479", "line8", 1000},
            {"NU479", "line6390", 0},
            {"NU479", "line17", 400},
            {"NU479", "line18", 0},
            {"NU479", "line20", 400},
            {"NU479", "line21", 400}});
}

TEST_F(NU479Test, DeductionsComeOffTheIncome) {
  // 50,000 of wages and 2,000 of foreign pension: 52,000 less 15 % x 1,000 +
  // 50 % x 1,000 = 650, and 350 more typed: 51,000 x 2 % = 1,020.
  income("50000");
  enter("APPENDIX", "line115_1", "1000");
  enter("APPENDIX", "line115_1_1", "1000");
  enter("NU479", "line6054", "350");
  checkAll({{"NU479", "line1", 52000},
            {"NU479", "line6054_1", 650},
            {"NU479", "line5", 51000},
            {"NU479", "line8", 1020}});
}

}  // namespace
}  // namespace qbl::t1test
