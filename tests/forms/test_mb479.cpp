// Form "MB479": the personal tax credit, the education property tax credit
// and the seniors' school tax rebate on the family's adjusted net income, the
// school tax credit for homeowners, the share kept on social assistance (at
// most 101 %, as the form states it), the caregiver chart, the tuition and
// fertility credits, the total on T1 line 479, the refusals, and the basic
// credit of line 7 that only one person of a couple claims.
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

class MB479Test : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    province("MB");
  }
  double mb(std::string_view field, int ret = 0) { return e->getNum(field, "MB479", 0, ret); }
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

// A senior alone with 20,000 of income, 1,500 of property tax, 1,500 of school
// taxes and 800 of school tax paid as a homeowner.
// Personal: 195 + 113 = 308 less 1 % of 20,000 = 108.
// Property: 1,500 - 250 = 1,250; the senior's maximum 1,100 - 200 = 900.
// Rebate: 1,500 - 900 = 600, at most 470; no income above 40,000.
// Homeowner: 175 - 2 x 50 = 75, the least of 75, 800 - 160 - 470 = 170 and 1,250 - 900 = 350.
// Total: 900 + 470 + 75 + 108 = 1,553.
TEST_F(MB479Test, SeniorHomeownerWorkedThrough) {
  enter("ID", "DOB_year", "1950");
  income("20000");
  run({{"MB479", "line6112", "1500"}, {"MB479", "line6106", "1500"}, {"MB479", "line6122", "800"}});
  checkAll({{"MB479", "line7", 195},      {"MB479", "line8", 113},     {"MB479", "line6105", 308},
            {"MB479", "line18", 200},     {"MB479", "line19", 108},    {"MB479", "line25", 1250},
            {"MB479", "line28", 900},     {"MB479", "line29", 900},    {"MB479", "line32", 900},
            {"MB479", "line35", 470},     {"MB479", "line41", 470},    {"MB479", "line6120", 75},
            {"MB479", "line49", 170},     {"MB479", "line52", 350},    {"MB479", "line6124", 75},
            {"MB479", "line58", 1553},    {"MB479", "line6130", 1.0},  {"MB479", "line60", 1553},
            {"MB479", "line85", 1553}});
  EXPECT_NEAR(t1("line479"), 1553, 0.005);
}

// The spouse credit needs a spouse's income of record: a zero shows blank.
TEST_F(MB479Test, SpouseCredits) {
  struct Case {
    const char* name;
    const char* spouseIncome;
    const char* spouseBorn;
    double line9, line10, line19;
  };
  const Case cases[] = {
      // 195 + 195 + 113 less 1 % of 5,000.
      {"spouse of 67 with 5,000", "5000", "1950", 195, 113, 453},
      {"spouse of 40 with 5,000", "5000", "1977", 195, 0, 340},
      {"spouse amount claimed, no income of record", "", "1950", 0, 0, 195},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    province("MB");
    enter("ID", "married", "X");
    enter("ID", "spouse_DOB_year", c.spouseBorn);
    if (*c.spouseIncome)
      enter("ID", "spouse_net_income", c.spouseIncome);
    else
      enter("S1", "claim303", "X");
    EXPECT_FALSE(e->getText("claim303", "S1").empty());
    EXPECT_NEAR(mb("line9"), c.line9, 0.005);
    EXPECT_NEAR(mb("line10"), c.line10, 0.005);
    EXPECT_NEAR(mb("line19"), c.line19, 0.005);
  }
}

// After New the next client's credits start again from the basic credit.
TEST_F(MB479Test, NewReturnStartsFromTheBasicCredit) {
  income("10000");
  EXPECT_NEAR(mb("line85"), 95, 0.005);
  e->newReturn();
  province("MB");
  EXPECT_EQ(mb("line7"), 195);
  EXPECT_NEAR(mb("line6105"), 195, 0.005);
  EXPECT_NEAR(mb("line85"), 195, 0.005);
  EXPECT_NEAR(t1("line479"), 195, 0.005);
}

TEST_F(MB479Test, PropertyCreditMaximumBySeniorAndIncome) {
  struct Case {
    const char* name;
    const char* born;  // "" not entered
    const char* income;
    double line29;
  };
  const Case cases[] = {
      {"65 or older, 20,000", "1952", "20000", 900},
      {"65 or older, 40,000", "1950", "40000", 700},
      {"65 or older, 60,000", "1950", "60000", 700},
      {"under 65, 20,000", "1953", "20000", 700},
      {"no year entered counts as born this year", "", "20000", 700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    province("MB");
    if (*c.born) enter("ID", "DOB_year", c.born);
    income(c.income);
    EXPECT_NEAR(mb("line29"), c.line29, 0.005);
  }
}

TEST_F(MB479Test, HomeownerCreditStepsDownByTwoForEachHundred) {
  struct Case {
    const char* born;
    const char* income;
    double line6120;
  };
  const Case cases[] = {
      {"1960", "15000", 175}, {"1960", "15099.99", 175}, {"1960", "15100", 173}, {"1960", "23750", 1},
      {"1960", "23800", 0},   {"1963", "15000", 0},      {"", "15000", 175},  // no year: the age test passes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.born) + " " + c.income);
    fresh();
    province("MB");
    if (*c.born) enter("ID", "DOB_year", c.born);
    income(c.income);
    enter("MB479", "line6122", "500");
    EXPECT_NEAR(mb("line6120"), c.line6120, 0.005);
  }
}

TEST_F(MB479Test, SocialAssistanceShareCappedAt101Percent) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::pair<const char*, const char*>> stored;  // as the slips would store them
    double share, line60;  // line 58 is 195 (no income)
  };
  const Case cases[] = {
      {"alone, no assistance", {}, {}, 1.0, 195},
      {"married, T5007 at 150 %", {{"ID", "married", "X"}}, {{"box14", "150"}}, 1.01, 196.95},
      {"married, T5007 at 40 %", {{"ID", "married", "X"}}, {{"box14", "40"}}, 0.40, 78},
      {"assistance all year, no slip", {{"ID", "married", "X"}, {"MB479", "MBBenefit", "X"}}, {}, 1.01, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    province("MB");
    run(c.steps);
    if (!c.stored.empty()) {
      copies("T5007", 1);
      for (const auto& [field, text] : c.stored) enter("T5007", field, text);
    }
    EXPECT_NEAR(mb("line58"), 195, 0.005);
    EXPECT_NEAR(mb("line6130"), c.share, 1e-9);
    EXPECT_NEAR(mb("line60"), c.line60, 0.005);
  }
}

TEST_F(MB479Test, CaregiverTuitionAndFertility) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::pair<const char*, const char*>> stored;  // "FORM field" as other forms store them
    std::vector<Check> checks;
  };
  const Case cases[] = {
      {"a whole year of care", {{"MB479", "day1", "365"}}, {}, {{"MB479", "primary_credit", 1400}}},
      {"100 days of care", {{"MB479", "day1", "100"}}, {}, {{"MB479", "credit1", 383.56}, {"MB479", "line6125", 383.56}}},
      {"two whole years of care are capped",
       {{"MB479", "day1", "365"}, {"MB479", "day2", "365"}},
       {},
       {{"MB479", "primary_credit", 1400}}},
      {"tuition 12,000: rebate capped at 500", {}, {{"S11 line320", "12000"}}, {{"MB479", "line6145_1", 500}}},
      {"tuition 4,000: 5 %", {}, {{"S11 line320", "4000"}}, {{"MB479", "line6145", 4000}, {"MB479", "line6145_1", 200}}},
      {"a smaller tuition amount entered", {{"MB479", "line6145_2", "1000"}}, {{"S11 line320", "4000"}},
       {{"MB479", "line6145", 1000}, {"MB479", "line6145_1", 50}}},
      {"an entered zero counts", {{"MB479", "line6145_2", "0"}}, {{"S11 line320", "12000"}},
       {{"MB479", "line6145", 0}, {"MB479", "line6145_1", 0}}},
      {"a tuition credit on MB428 line 6086", {}, {{"S11 line320", "12000"}, {"MB428 line6086", "100"}},
       {{"MB479", "line6145", 0}}},
      {"fertility 25,000: capped at 8,000", {{"MB479", "line6146", "25000"}}, {}, {{"MB479", "line6146_1", 8000}}},
      {"fertility 5,000: 40 %", {{"MB479", "line6146", "5000"}}, {}, {{"MB479", "line6146_1", 2000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    province("MB");
    for (const auto& [key, text] : c.stored) {
      const std::string k = key;
      put(k.substr(0, k.find(' ')), k.substr(k.find(' ') + 1), text);
    }
    run(c.steps);
    checkAll(c.checks);
  }
}

// Living in Alberta with income allocated to Manitoba: only the credits that
// do not depend on living there.
TEST_F(MB479Test, AnotherProvinceKeepsTheBusinessCreditsOnly) {
  fresh();
  put("ID", "self_employ_province", "MJ");
  put("T2203", "line5216", "5000");
  province("AB");
  ASSERT_NE(e->findField("line6131", "MB479", 0, 0), nullptr);
  enter("MB479", "line6131", "300");
  enter("MB479", "line6146", "1000");
  EXPECT_NEAR(mb("line19"), 195, 0.005);
  EXPECT_NEAR(mb("line85"), 300, 0.005);
}

TEST_F(MB479Test, Refusals) {
  struct Case {
    const char* name;
    std::vector<Step> before;
    Step entry;
    const char* refusal;
  };
  const Case cases[] = {
      {"advance of 700", {}, {"MB479", "line6114", "700"}, ""},
      {"advance above 700", {}, {"MB479", "line6114", "700.01"}, "Line 6114 can't be greater than $700."},
      {"advance with no assistance on APPENDIX", {{"APPENDIX", "noMBAssistance", "X"}}, {"MB479", "line6114", "50"},
       "You've indicated on form APPENDIX that no provincial assistance received (line 9914) therefore you can't "
       "enter line 6114."},
      {"separation with a non-resident spouse",
       {{"ID", "married", "X"}, {"APPENDIX", "spouseNonResident", "X"}},
       {"MB479", "line6089_1", "X"},
       "You've indicated on form APPENDIX that your spouse is non-resident therefore you can't enter line 6089."},
      {"365 days", {}, {"MB479", "day3", "365"}, ""},
      {"366 days", {}, {"MB479", "day2", "366"}, "Can't be more than 365 days."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    province("MB");
    run(c.before);
    EXPECT_EQ(type(c.entry.form, c.entry.field, c.entry.text), c.refusal);
  }
}

// Ticking married or common-law on the ID form gives the basic credit back.
TEST_F(MB479Test, MarryingOnIdSetsTheBasicCredit) {
  for (const char* box : {"married", "common_law"}) {
    SCOPED_TRACE(box);
    fresh();
    province("MB");
    enter("MB479", "line7", "0");
    EXPECT_EQ(mb("line7"), 0);
    enter("ID", box, "X");
    EXPECT_EQ(mb("line7"), 195);
  }
}

// One claim a couple: the spouse's return starts without it, and typing it
// there while the taxpayer claims it is undone with an alert, unless the
// couple lived apart and the taxpayer has no spouse amount for the family
// tax benefit.
TEST_F(MB479Test, OneClaimForACoupleOnJointReturns) {
  struct Case {
    const char* name;
    bool apart;
    double spouseLine7;
    bool alerted;
  };
  const Case cases[] = {
      {"together", false, 0, true},
      {"lived apart", true, 195, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    province("MB");
    enter("ID", "married", "X");
    joinSpouseReturn(*e, 10);
    EXPECT_EQ(mb("line7", 0), 195);
    EXPECT_EQ(mb("line7", 1), 0);
    if (c.apart) {
      // The spouse's own income leaves the taxpayer no spouse amount.
      income("50000", 1);
      EXPECT_EQ(e->getNum("line2", "MB428", 0, 0), 0);
      enter("MB479", "line6089", "X", 1);
    }
    platform.alerts.clear();
    enter("MB479", "line7", "195", 1);
    EXPECT_EQ(mb("line7", 1), c.spouseLine7);
    const bool alerted = !platform.alerts.empty() &&
                         platform.alerts.back() == "You cannot claim the credit since your spouse has claimed.";
    EXPECT_EQ(alerted, c.alerted);
  }
}

}  // namespace
}  // namespace qbl::t1test
