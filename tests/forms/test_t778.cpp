// Form T778, the child care expenses deduction, on the real return: the
// children's groups and the basic limit, earned income, which spouse claims
// through line 9 or line 25, Parts C and D, the refusals, the e-file codes and
// the print lists; and T778 and T929 reading each other through T1 lines 214
// and 215.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "efile/reader.h"
#include "print/printlists.h"
#include "tests/forms/test_t1_fixture.h"

namespace qbl::t1test {
namespace {

struct Child {
  const char* name;
  const char* year;
  const char* expense;
  const char* infirm = "";
  const char* disability = "";
};

class T778Test : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    copies("T778", 1);
  }
  void start() {
    fresh();
    copies("T778", 1);
  }
  double t778(std::string_view field) { return e->getNum(field, "T778"); }
  std::string t778Text(std::string_view field) { return e->getText(field, "T778"); }
  void child(int row, const Child& c) {
    const std::string n = std::to_string(row);
    enter("T778", "name_child" + n, c.name);
    enter("T778", "year_child" + n, c.year);
    enter("T778", "infirmity_child" + n, c.infirm);
    enter("T778", "claim_disability_child" + n, c.disability);
    enter("T778", "expense_child" + n, c.expense);
  }
  void employment(const char* amount) {
    copies("T4", 1);
    enter("T4", "box14", amount);
  }
  int printNum() { return e->tp(0).form("T778")->copy(0)->printNum(); }
};

// ---------------------------------------------------------------- Parts A and B

TEST_F(T778Test, ChildrenCountInOneGroupByBirthYearWithTheDisabilityBoxFirst) {
  struct Row {
    const char* what;
    Child c;
    double line1_1, line6796_1, line3_1, line6794;
  };
  const Row rows[] = {
      {"born 2011", {"Ann", "2011", "100"}, 1, 0, 0, 100},
      {"born 2010", {"Ann", "2010", "100"}, 0, 0, 1, 0},
      {"born 2001", {"Ann", "2001", "100"}, 0, 0, 1, 0},
      {"born 2000", {"Ann", "2000", "100"}, 0, 0, 0, 0},
      {"born 2000, infirm", {"Ann", "2000", "100", "X"}, 0, 0, 1, 0},
      {"disability, born 2005", {"Ann", "2005", "100", "", "X"}, 0, 1, 0, 0},
      {"disability, born 2014", {"Ann", "2014", "100", "", "X"}, 0, 1, 0, 100},
      {"disability, no year", {"Ann", "", "100", "", "X"}, 0, 1, 0, 0},
      {"infirm, no year", {"Ann", "", "100", "X"}, 0, 0, 1, 0},
      {"no year", {"Ann", "", "100"}, 0, 0, 0, 0},
      {"no name, born 2012", {"", "2012", "100"}, 0, 0, 0, 100},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    start();
    child(3, r.c);
    EXPECT_DOUBLE_EQ(t778("line1_1"), r.line1_1);
    EXPECT_DOUBLE_EQ(t778("line6796_1"), r.line6796_1);
    EXPECT_DOUBLE_EQ(t778("line3_1"), r.line3_1);
    EXPECT_DOUBLE_EQ(t778("line4"), r.line1_1 * 8000 + r.line6796_1 * 11000 + r.line3_1 * 5000);
    EXPECT_DOUBLE_EQ(t778("line6795"), 100);
    EXPECT_DOUBLE_EQ(t778("line6794"), r.line6794);
  }
}

TEST_F(T778Test, FirstNameIsTheNamesFirstWord) {
  enter("T778", "name_child1", "Mary Ann Smith");
  enter("T778", "name_child2", "Joe");
  EXPECT_EQ(t778Text("first_name_child1"), "Mary");
  EXPECT_EQ(t778Text("first_name_child2"), "Joe");
  enter("T778", "name_child1", "");
  EXPECT_EQ(t778Text("first_name_child1"), "");
}

// Two children, 12,000 paid, 30,000 of employment: the least of the limit
// (13,000), the expenses and two thirds of 30,000 is 12,000.
TEST_F(T778Test, PartBTakesTheLeastOfLimitExpensesAndTwoThirdsOfEarnedIncome) {
  employment("30,000");
  child(1, {"Ann", "2012", "7,000"});
  child(2, {"Bob", "2008", "5,000"});
  EXPECT_DOUBLE_EQ(t778("line4"), 13000);
  EXPECT_DOUBLE_EQ(t778("line5"), 12000);
  EXPECT_DOUBLE_EQ(t778("line6"), 20000);
  EXPECT_DOUBLE_EQ(t778("line7"), 12000);
  EXPECT_DOUBLE_EQ(t778("line9"), 12000);
  EXPECT_DOUBLE_EQ(t778("line25"), 12000);  // single: claims through line 25
  EXPECT_DOUBLE_EQ(t1("line214"), 12000);
  EXPECT_EQ(printNum(), 0);
  enter("T778", "line8", "2,000");
  EXPECT_DOUBLE_EQ(t778("line9"), 10000);
  enter("T778", "line9_1", "0");  // a limit of 0 limits nothing
  EXPECT_DOUBLE_EQ(t778("line9"), 10000);
  enter("T778", "line9_1", "4,000");
  EXPECT_DOUBLE_EQ(t778("line9"), 4000);
  enter("T778", "line25_1", "3,000");
  EXPECT_DOUBLE_EQ(t778("line25"), 3000);
  EXPECT_DOUBLE_EQ(t1("line214"), 3000);
}

TEST_F(T778Test, EarnedIncomeAddsEducationAboveFiveHundredAndVolunteerAmountsWhenNotClaimed) {
  struct Row {
    const char* what;
    const char* education;
    const char* volunteer;
    const char* firefighter;
    double line6_1;
  };
  const Row rows[] = {
      {"education of 500", "500", "", "", 10000},
      {"education of 1,200", "1,200", "", "", 10700},
      {"volunteer amount", "", "1,000", "", 11000},
      // Claiming line 362 puts box 87 in employment income: counted there alone.
      {"volunteer amount with line 362 claimed", "", "1,000", "3,000", 11000},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    start();
    employment("10,000");
    put("S1", "line362", r.firefighter);
    put("T4", "box87", r.volunteer);
    copies("T4A", 1);
    enter("T4A", "box105", r.education);
    EXPECT_DOUBLE_EQ(t778("line6_1"), r.line6_1);
    EXPECT_DOUBLE_EQ(t1("line101"), r.firefighter[0] ? 11000 : 10000);
  }
}

// Line 5530 is earned income less what the return's lines already give:
// losses on the self-employment lines count as 0.
TEST_F(T778Test, EarnedIncomeBeyondTheReturnLines) {
  employment("10,000");
  put("T1", "line135", "-2,000");
  put("T1", "line139", "1,500");
  enter("T778", "line6_2", "4,000");
  EXPECT_DOUBLE_EQ(t778("line6_1"), 14000);
  EXPECT_DOUBLE_EQ(t778("line5530"), 2500);
}

// ---------------------------------------------------------------- which spouse claims

TEST_F(T778Test, CoupleClaimsThroughLine9OnlyWhenTheSpouseEarnsMore) {
  struct Row {
    const char* what;
    const char* married;
    const char* spouseNet;
    double line9, line15_1, line214;
  };
  // Own net income 30,000; the limit is 8,000 and two thirds of earned
  // income 20,000, so line 6 is not the binding limit and line 15_1 is 0.
  const Row rows[] = {
      {"spouse earns more", "X", "40,000", 8000, 0, 8000},
      {"own income higher", "X", "20,000", 0, 0, 0},
      {"equal incomes", "X", "30,000", 8000, 0, 8000},
      {"single", "", "40,000", 8000, 0, 8000},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    start();
    employment("30,000");
    child(1, {"Ann", "2013", "9,000"});
    put("ID", "married", r.married);
    put("ID", "spouse_net_income", r.spouseNet);
    EXPECT_DOUBLE_EQ(t778("line21_1"), 30000);
    EXPECT_DOUBLE_EQ(t778("line9"), r.line9);
    EXPECT_DOUBLE_EQ(t778("line15_1"), r.line15_1);
    EXPECT_DOUBLE_EQ(t1("line214"), r.line214);
  }
}

// Part C: a situation box stops line 9, and the higher-income person claims
// 2.5 % of the limit per month and week; Part D adds the time at school.
TEST_F(T778Test, PartsCAndDForThePersonWithTheHigherIncome) {
  employment("12,000");
  put("ID", "married", "X");
  put("ID", "spouse_net_income", "5,000");
  child(1, {"Ann", "2013", "9,000"});
  EXPECT_DOUBLE_EQ(t778("line7"), 8000);
  enter("T778", "partC_situation_c", "X");
  enter("T778", "line11_1", "3");
  enter("T778", "line12_1", "2");
  EXPECT_DOUBLE_EQ(t778("line9"), 0);
  EXPECT_DOUBLE_EQ(t778("line10_1"), 8000);
  EXPECT_DOUBLE_EQ(t778("line10"), 200);
  EXPECT_DOUBLE_EQ(t778("line6798"), 1000);
  EXPECT_DOUBLE_EQ(t778("line14"), 1000);
  EXPECT_DOUBLE_EQ(t778("line24"), 1000);
  EXPECT_DOUBLE_EQ(t778("line23"), 0);
  EXPECT_DOUBLE_EQ(t778("line25"), 1000);
  EXPECT_DOUBLE_EQ(t1("line214"), 1000);
  EXPECT_EQ(printNum(), 0);
}

// Two thirds of earned income binds (line 6 = line 7), so the person's own
// studies count: 2.5 % of the 8,000 limit for 10 weeks, held to line 21.
TEST_F(T778Test, PartDAddsTheWeeksAtSchoolWhenEarnedIncomeBinds) {
  employment("6,000");
  child(1, {"Ann", "2013", "9,000"});
  EXPECT_DOUBLE_EQ(t778("line6"), 4000);
  EXPECT_DOUBLE_EQ(t778("line7"), 4000);
  EXPECT_DOUBLE_EQ(t778("line15_1"), 8000);
  enter("T778", "line16_1", "10");
  EXPECT_DOUBLE_EQ(t778("line6801"), 2000);
  EXPECT_DOUBLE_EQ(t778("line19"), 4000);
  EXPECT_DOUBLE_EQ(t778("line20"), 5000);
  EXPECT_DOUBLE_EQ(t778("line23"), 2000);
  EXPECT_DOUBLE_EQ(t778("line25"), 6000);
  EXPECT_DOUBLE_EQ(t1("line214"), 6000);
}

TEST_F(T778Test, MonthsAndWeeksAboveTheYearAreRefused) {
  struct Row {
    const char* field;
    const char* refused;
    const char* accepted;
    const char* message;
  };
  const Row rows[] = {
      {"line11_1", "13", "12", "Can't be greater than 12."},
      {"line12_1", "53", "52", "Can't be greater than 52."},
      {"line16_1", "60", "52", "Can't be greater than 52."},
      {"line17_1", "13", "12", "Can't be greater than 12."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.field);
    EXPECT_EQ(type("T778", r.field, "1"), "");
    EXPECT_EQ(type("T778", r.field, r.refused), r.message);
    EXPECT_DOUBLE_EQ(t778(r.field), 1);
    EXPECT_EQ(type("T778", r.field, r.accepted), "");
  }
}

TEST_F(T778Test, FormNeverUsedLeavesLine214AtZeroAndPrintsNothing) {
  fresh();
  employment("30,000");
  EXPECT_NE(e->findField("line25", "T778"), nullptr);
  EXPECT_EQ(e->findField("line4", "T778"), nullptr);
  EXPECT_EQ(printNum(), -1);
  EXPECT_DOUBLE_EQ(t1("line214"), 0);
}

// ---------------------------------------------------------------- e-file and print

// Each child's expenses are filed under one group only, the one its count
// puts it in.
TEST_F(T778Test, FiledExpensesCountEachChildOnce) {
  struct Row {
    const char* what;
    Child c;
    double line9903, line9971, line9972;
  };
  const Row rows[] = {
      {"aged 4, infirm", {"Ann", "2013", "100", "X"}, 100, 0, 0},
      {"born 2005 with the disability box", {"Ann", "2005", "100", "", "X"}, 0, 0, 100},
      {"born 2005", {"Ann", "2005", "100"}, 0, 100, 0},
      {"born 1990, infirm", {"Ann", "1990", "100", "X"}, 0, 100, 0},
      {"no name, born 2005", {"", "2005", "100"}, 0, 100, 0},
      {"no name, born 2013", {"", "2013", "100"}, 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    start();
    child(1, r.c);
    EXPECT_DOUBLE_EQ(t778("line9903"), r.line9903);
    EXPECT_DOUBLE_EQ(t778("line9971"), r.line9971);
    EXPECT_DOUBLE_EQ(t778("line9972"), r.line9972);
  }
}

TEST_F(T778Test, EfileCodesReportTheFormWhileLine214IsClaimed) {
  employment("30,000");
  child(1, {"Ann", "2013", "3,000.40"});
  child(2, {"Bob", "2008", "2,000"});
  child(3, {"Cy", "2005", "1,000", "", "X"});
  const std::vector<efile::RecordLine> claimed = efile::efileRecord(*e);
  // The filed value of a code, "" when it is not filed.
  auto code = [](const std::vector<efile::RecordLine>& rec, std::string_view c) {
    for (const efile::RecordLine& l : rec)
      if (l.code == c) return l.value;
    return std::string();
  };
  EXPECT_EQ(code(claimed, "6794"), "3000");
  EXPECT_EQ(code(claimed, "6795"), "6000");
  EXPECT_EQ(code(claimed, "6796"), "11000");
  EXPECT_EQ(code(claimed, "9902"), "1");
  EXPECT_EQ(code(claimed, "9904"), "1");
  EXPECT_EQ(code(claimed, "9921"), "1");
  EXPECT_EQ(code(claimed, "9903"), "3000");
  EXPECT_EQ(code(claimed, "9971"), "2000");
  EXPECT_EQ(code(claimed, "9972"), "1000");
  // The spouse earns less: line 9 and line 25 are 0 and so is line 214;
  // the form's figures stay but none is filed.
  put("ID", "married", "X");
  put("ID", "spouse_net_income", "1,000");
  EXPECT_DOUBLE_EQ(t1("line214"), 0);
  EXPECT_DOUBLE_EQ(t778("line6795"), 6000.40);
  const std::vector<efile::RecordLine> none = efile::efileRecord(*e);
  for (const char* c : {"6794", "6795", "6796", "9902", "9903", "9904", "9921", "9971", "9972"})
    EXPECT_EQ(code(none, c), "") << c;
}

TEST_F(T778Test, PrintedWithAllFormsButNotInTheMailToTheCRA) {
  employment("30,000");
  child(1, {"Ann", "2013", "3,000"});
  auto has = [](const std::vector<print::PrintCopy>& list) {
    return std::any_of(list.begin(), list.end(), [](const print::PrintCopy& c) { return c.form == "T778"; });
  };
  EXPECT_TRUE(has(print::printListForAll(*e)));
  EXPECT_FALSE(has(print::printListForCRA(*e, 1)));
}

// ---------------------------------------------------------------- with T929

class ChildCareAndDisabilitySupports : public T778Test {
 protected:
  // 10,000 of employment and 6,000 of interest; one child aged 4 with 5,000
  // paid (line 7 = 5,000); 20,000 of disability supports over 52 weeks.
  void bothClaims(const char* spouseNet) {
    start();
    copies("T929", 1);
    put("ID", "married", "X");
    put("ID", "spouse_net_income", spouseNet);
    employment("10,000");
    enter("S4", "interest2", "6,000");
    enter("T929", "line8_1", "52");
    enter("T929", "amount1", "20,000");
    child(1, {"Ann", "2013", "5,000"});
  }
  double t929(std::string_view field) { return e->getNum(field, "T929"); }
  bool stoppedAlert() {
    return std::any_of(platform.alerts.begin(), platform.alerts.end(),
                       [](const std::string& a) { return a.starts_with("Calculation did not settle at "); });
  }
};

// The spouse earns more whatever this person deducts: line 214 takes line 9,
// T929 then counts 1,000 of the other income and the pair settles.
TEST_F(ChildCareAndDisabilitySupports, BothClaimsSettle) {
  bothClaims("20,000");
  EXPECT_FALSE(e->calculationUnsettled());
  EXPECT_FALSE(stoppedAlert());
  EXPECT_DOUBLE_EQ(t1("line214"), 5000);
  EXPECT_DOUBLE_EQ(t929("line5"), 11000);
  EXPECT_DOUBLE_EQ(t929("line12"), 11000);
  EXPECT_DOUBLE_EQ(t1("line215"), 11000);
  EXPECT_DOUBLE_EQ(t778("line21_1"), 5000);
  EXPECT_DOUBLE_EQ(t1("line236"), 0);
}

// A spouse's net income of 3,000 lies between the two states: claiming 5,000
// on line 214 lowers T929 so that this person's income (5,000) passes the
// spouse's, which takes line 214 to line 25 (0), which raises T929 so that
// the income (0) falls below the spouse's again. The engine stops the loop and
// says where; a change that breaks it settles the return.
TEST_F(ChildCareAndDisabilitySupports, PairThatNeverSettlesIsStoppedAndReported) {
  bothClaims("3,000");
  EXPECT_TRUE(stoppedAlert());
  EXPECT_TRUE(e->calculationUnsettled());
  // The place named is a field of the loop: T778, T929 or their T1 lines.
  const std::string place = e->unsettledPlace();
  EXPECT_TRUE(place.starts_with("T778 ") || place.starts_with("T929 ") || place.starts_with("T1 ")) << place;
  EXPECT_TRUE(place.ends_with(" of the taxpayer's return")) << place;
  platform.alerts.clear();
  put("ID", "spouse_net_income", "20,000");
  EXPECT_FALSE(e->calculationUnsettled());
  EXPECT_FALSE(stoppedAlert());
  EXPECT_DOUBLE_EQ(t1("line214"), 5000);
  EXPECT_DOUBLE_EQ(t1("line215"), 11000);
}

}  // namespace
}  // namespace qbl::t1test
