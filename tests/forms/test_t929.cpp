// Form T929, the disability supports deduction, on the real return: the
// expenses less reimbursements, held to earned income plus the part of other
// income the weeks at school let count, reach T1 line 215.
#include <gtest/gtest.h>

#include <string>

#include "tests/forms/test_t1_fixture.h"

namespace qbl::t1test {
namespace {

class T929Test : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    copies("T929", 1);
  }
  double t929(std::string_view field) { return e->getNum(field, "T929"); }
  // Employment income on a T4 slip and interest on Schedule 4.
  void income(const char* employment, const char* interest) {
    if (*employment) {
      copies("T4", 1);
      enter("T4", "box14", employment);
    }
    if (*interest) enter("S4", "interest2", interest);
  }
  int printNum() { return e->tp(0).form("T929")->copy(0)->printNum(); }
};

TEST_F(T929Test, DeductionIsHeldToEarnedIncomeAndTheOtherIncomeTheWeeksAllow) {
  struct Row {
    const char* what;
    const char* employment;
    const char* interest;
    const char* expenses;
    const char* reimbursed;
    const char* weeks;
    double line7, line9, line10, line11, line12;
  };
  const Row rows[] = {
      {"no expenses", "30,000", "", "", "", "", 0, 0, 0, 30000, 0},
      {"reimbursed in part", "30,000", "", "10,000", "2,000", "", 0, 0, 0, 30000, 8000},
      {"reimbursed beyond the expenses", "30,000", "", "1,000", "2,000", "", 0, 0, 0, 30000, 0},
      {"twenty weeks of other income", "4,000", "16,000", "10,000", "", "20", 16000, 7500, 7500, 11500, 10000},
      {"a year of weeks meets the ceiling", "4,000", "30,000", "25,000", "", "52", 30000, 19500, 15000, 19000,
       19000},
      {"no weeks: earned income alone", "4,000", "16,000", "10,000", "", "", 16000, 0, 0, 4000, 4000},
      {"no other income: earned income alone", "30,000", "", "40,000", "", "52", 0, 19500, 0, 30000, 30000},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    copies("T929", 1);
    income(r.employment, r.interest);
    enter("T929", "amount1", r.expenses);
    enter("T929", "reimburse1", r.reimbursed);
    enter("T929", "line8_1", r.weeks);
    EXPECT_DOUBLE_EQ(t929("line7"), r.line7);
    EXPECT_DOUBLE_EQ(t929("line9"), r.line9);
    EXPECT_DOUBLE_EQ(t929("line10"), r.line10);
    EXPECT_DOUBLE_EQ(t929("line11"), r.line11);
    EXPECT_DOUBLE_EQ(t929("line12"), r.line12);
    EXPECT_DOUBLE_EQ(t1("line215"), r.line12);
    EXPECT_EQ(printNum(), r.line12 != 0 ? 0 : -1);
  }
}

TEST_F(T929Test, EveryRowCountsWhateverItsService) {
  enter("T929", "service1", "Note-taking");
  enter("T929", "amount1", "1,000");
  enter("T929", "amount10", "250.50");  // no service named
  enter("T929", "reimburse4", "100");
  EXPECT_DOUBLE_EQ(t929("line1"), 1250.50);
  EXPECT_DOUBLE_EQ(t929("line2"), 100);
  EXPECT_DOUBLE_EQ(t929("line3"), 1150.50);
}

TEST_F(T929Test, WeeksAboveFiftyTwoAreRefused) {
  enter("T929", "line8_1", "20");
  EXPECT_EQ(type("T929", "line8_1", "53"), "Can't be greater than 52.");
  EXPECT_DOUBLE_EQ(t929("line8_1"), 20);
  EXPECT_EQ(type("T929", "line8_1", "52"), "");
  EXPECT_DOUBLE_EQ(t929("line9"), 19500);
}

TEST_F(T929Test, WeeklyAmountIsAPreset) {
  const FieldData* f = fieldOf("T929", "line8");
  ASSERT_NE(f, nullptr);
  EXPECT_DOUBLE_EQ(f->numValue, 375);
  EXPECT_TRUE(f->readOnlyOnPage(false));
}

// Earned income takes every self-employment line and the slips' earned
// income; a T4A change recomputes it and what follows.
TEST_F(T929Test, EarnedIncomeFollowsTheReturnAndTheT4ASlips) {
  put("T1", "line135", "3,000");
  put("T1", "line141", "-5,000");
  income("10,000", "");
  EXPECT_DOUBLE_EQ(t929("line4"), 8000);
  copies("T4A", 1);
  enter("T4A", "box105", "2,500");
  EXPECT_DOUBLE_EQ(e->getNum("earnedIncome", "T4A"), 2000);
  EXPECT_DOUBLE_EQ(t929("line4"), 10000);
  EXPECT_DOUBLE_EQ(t929("line6"), 10000);
  put("T1", "line141", "-20,000");
  EXPECT_DOUBLE_EQ(t929("line4"), 0);  // never below 0
}

// Line 5 subtracts line 214 and the other deductions but not line 215, which
// is this form's own result.
TEST_F(T929Test, IncomeBeforeTheDeductionLeavesLine215Out) {
  income("4,000", "16,000");
  put("T1", "line208", "1,000");
  put("T1", "line214", "2,000");
  enter("T929", "amount1", "10,000");
  EXPECT_DOUBLE_EQ(t929("line5"), 17000);
  EXPECT_DOUBLE_EQ(t1("line215"), 4000);
  EXPECT_DOUBLE_EQ(t929("line5"), 17000);
}

// Until the form is first used it holds only line 12, prints nothing and
// leaves line 215 at 0.
TEST_F(T929Test, FormNeverUsedHoldsOnlyItsResult) {
  fresh();
  EXPECT_NE(e->findField("line12", "T929"), nullptr);
  EXPECT_EQ(e->findField("line1", "T929"), nullptr);
  EXPECT_EQ(printNum(), -1);
  EXPECT_DOUBLE_EQ(t1("line215"), 0);
}

}  // namespace
}  // namespace qbl::t1test
