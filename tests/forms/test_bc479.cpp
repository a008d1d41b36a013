// Form "BC479": the sales tax credit on the family's adjusted net income, the
// renovation, venture capital and training credits, the total on T1 line 479,
// the refusals of the form, and the basic sales tax credit that only one
// person of a couple claims (the ID form and the joint return set it to 0).
// Amounts are those a preparer works out on the printed form.
#include <string>
#include <vector>

#include "editor/navigation.h"
#include "form_steps.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using formtest::Check;
using formtest::Step;

class BC479Test : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    province("BC");
  }
  double bc(std::string_view field, int ret = 0) { return e->getNum(field, "BC479", 0, ret); }
  // An employee with this much employment income and nothing else.
  void income(const char* amount, int ret = 0) {
    copies("T4", 1, ret);
    enter("T4", "box14", amount, ret);
  }
  void run(const std::vector<Step>& steps) {
    for (const Step& s : steps) enter(s.form, s.field, s.text, s.copy);
  }
  void checkAll(const std::vector<Check>& checks) {
    for (const Check& c : checks)
      EXPECT_NEAR(e->getNum(c.field, c.form, c.copy), c.value, 0.0005) << c.form << " " << c.field;
  }
};

TEST_F(BC479Test, SalesTaxCredit) {
  struct Case {
    const char* name;
    const char* income;
    std::vector<Step> steps;
    std::vector<Check> checks;
  };
  const Case cases[] = {
      {"single, 16,000: 75 less 2 % of 1,000",
       "16000",
       {},
       {{"BC479", "line6", 16000}, {"BC479", "line7", 15000}, {"BC479", "line8", 1000}, {"BC479", "line11", 75},
        {"BC479", "line12", 20}, {"BC479", "line13", 55}}},
      {"single, 18,750: nothing left", "18750", {}, {{"BC479", "line12", 75}, {"BC479", "line13", 0}}},
      {"married, spouse amount claimed, family 25,500",
       "20000",
       {{"ID", "married", "X"}, {"ID", "spouse_net_income", "5500"}},
       {{"BC479", "line6", 25500}, {"BC479", "line7", 18000}, {"BC479", "line6035", 75}, {"BC479", "line11", 150},
        {"BC479", "line12", 150}, {"BC479", "line13", 0}}},
      {"spouse in prison: the spouse's income and credit stay out",
       "20000",
       {{"ID", "married", "X"}, {"ID", "spouse_net_income", "5500"}, {"BC479", "spouse_in_prison", "X"}},
       {{"BC479", "col2_line5", 5500}, {"BC479", "line6", 20000}, {"BC479", "line7", 18000},
        {"BC479", "line6035", 0}, {"BC479", "line13", 35}}},
      {"non-resident spouse: a single person's threshold",
       "16000",
       {{"ID", "married", "X"}, {"ID", "spouse_net_income", "5500"}, {"APPENDIX", "spouseNonResident", "X"}},
       {{"BC479", "line6", 16000}, {"BC479", "line7", 15000}, {"BC479", "line6035", 0}, {"BC479", "line13", 55}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    province("BC");
    income(c.income);
    run(c.steps);
    checkAll(c.checks);
  }
}

// The renovation credit from the schedule, the capped venture capital credit,
// and the total reaching the return.
TEST_F(BC479Test, CreditsAddUpToLine479) {
  income("40000");  // no sales tax credit left
  enter("BC(S12)", "amount1", "3000");
  enter("BC479", "line6049", "30000");
  enter("BC479", "line6050", "30000");
  enter("BC479", "line17", "15000");
  checkAll({{"BC479", "line13", 0},
            {"BC479", "line6048", 3000},
            {"BC479", "line14", 300},
            {"BC479", "line18", 60000},
            {"BC479", "line21", 60300},
            {"BC479", "line22", 60300},
            {"BC479", "line27", 60300}});
  EXPECT_NEAR(t1("line479"), 60300, 0.005);
  EXPECT_EQ(e->tp(0).form("BC479")->copy(0)->printNum(), 0);
}

// Living in Alberta with income allocated to British Columbia: only the
// venture capital credit counts.
TEST_F(BC479Test, AnotherProvinceKeepsOnlyTheVentureCapitalCredit) {
  fresh();
  put("ID", "self_employ_province", "MJ");
  put("T2203", "line5219", "5000");
  province("AB");
  ASSERT_NE(e->findField("line6049", "BC479", 0, 0), nullptr);
  enter("BC479", "line6049", "1000");
  EXPECT_NEAR(bc("line13"), 75, 0.005);
  EXPECT_NEAR(bc("line27"), 1000, 0.005);
}

// After New the next client's credit starts again from the basic 75.
TEST_F(BC479Test, NewReturnStartsFromTheBasicCredit) {
  income("40000");
  EXPECT_NEAR(bc("line27"), 0, 0.005);
  e->newReturn();
  province("BC");
  EXPECT_EQ(bc("line6033"), 75);
  EXPECT_NEAR(bc("line13"), 75, 0.005);
  EXPECT_NEAR(t1("line479"), 75, 0.005);
}

TEST_F(BC479Test, Refusals) {
  struct Case {
    const char* name;
    std::vector<Step> before;  // typed
    std::vector<Step> stored;  // as form T88 would store them
    Step entry;
    const char* refusal;
  };
  const Case cases[] = {
      {"line 6053 above line 6051", {}, {{"BC479", "line6051", "40"}}, {"BC479", "line6053", "40.01"},
       "Line 6053 can't be greater than line 6051."},
      {"line 6053 equal to line 6051", {}, {{"BC479", "line6051", "40"}}, {"BC479", "line6053", "40"}, ""},
      // Line 6051 is no limit itself: an entry of line 6053 is held under it instead.
      {"line 6051 below line 6053", {}, {{"BC479", "line6053", "50"}}, {"BC479", "line6051", "49.99"}, ""},
      {"born in 2004", {{"ID", "DOB_year", "2004"}}, {}, {"BC479", "line6033", "75"},
       "You must be 14 or older to claim line 6033."},
      {"born in 2003", {{"ID", "DOB_year", "2003"}}, {}, {"BC479", "line6033", "75"}, ""},
      {"non-resident spouse and line 6089",
       {{"ID", "married", "X"}, {"APPENDIX", "spouseNonResident", "X"}},
       {},
       {"BC479", "line6089", "X"},
       "You've indicated on form APPENDIX that your spouse is non-resident therefore you can't select line 6089."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    province("BC");
    run(c.before);
    for (const Step& s : c.stored) put(s.form, s.field, s.text);
    EXPECT_EQ(type(c.entry.form, c.entry.field, c.entry.text), c.refusal);
  }
}

// The form's own starting value, and what the ID form does to it.
TEST_F(BC479Test, BirthYearOnIdSetsTheClaimToZero) {
  struct Case {
    const char* year;
    double claim;
  };
  const Case cases[] = {{"2003", 75}, {"2004", 0}, {"2005", 0}, {"1950", 75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    fresh();
    province("BC");
    EXPECT_EQ(bc("line6033"), 75);
    enter("ID", "DOB_year", c.year);
    EXPECT_EQ(bc("line6033"), c.claim);
  }
}

// One claim a couple: the spouse's return, added to a British Columbia
// return that claims it, starts without it.
TEST_F(BC479Test, OneClaimForACoupleOnJointReturns) {
  income("10000");
  enter("ID", "married", "X");
  joinSpouseReturn(*e, 10);
  EXPECT_EQ(bc("line6033", 0), 75);
  EXPECT_EQ(bc("line6033", 1), 0);
  EXPECT_NEAR(bc("line13", 1), 0, 0.005);
}

}  // namespace
}  // namespace qbl::t1test
