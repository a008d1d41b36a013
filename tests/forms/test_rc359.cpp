// Forms RC359 (tax on excess profit-sharing amounts) and RC383 (tax-exempt
// earned income for a PRPP) on a real engine: the excess amount from the
// T4PS slips, the rate of the province of residence, the totals of RC383 and
// when each copy prints.
#include <string>

#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

class RC359Test : public T1Test {
 protected:
  double rc(std::string_view field) { return e->getNum(field, "RC359"); }
  // A specified employee's T4PS slip (box 40 answered yes).
  void excess(const char* box41, const char* box40 = "box40_yes") {
    copies("T4PS", 1);
    enter("T4PS", "box41", box41);
    enter("T4PS", box40, "X");
  }
};

TEST_F(RC359Test, ExcessAmountAndTax) {
  struct Row {
    const char* what;
    const char* box40;
    const char* line2;
    const char* line3;
    // line4 is line2 less line3, not below 0, and line6 is 20 % of it. What box 41 exceeds line6
    // by is line6821: 10,000 - 6,000 = 4,000, taxed at 53.53 % to give 2,141.20.
    double line4, line6, line6821, line10;
  };
  // 10,000 in box 41; Ontario's 53.53 %.
  const Row rows[] = {
      {"20 % of 30,000 comes off", "box40_yes", "30000", "", 30000, 6000, 4000, 2141.20},
      {"line 3 above line 2", "box40_yes", "30000", "40000", 0, 0, 10000, 5353},
      {"20 % of line 2 above box 41", "box40_yes", "60000", "", 60000, 12000, 0, 0},
      {"not a specified employee", "box40_no", "30000", "", 30000, 6000, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    province("ON");
    excess("10000", r.box40);
    enter("RC359", "line2", r.line2);
    enter("RC359", "line3", r.line3);
    EXPECT_DOUBLE_EQ(rc("line4"), r.line4);
    EXPECT_DOUBLE_EQ(rc("line6"), r.line6);
    EXPECT_DOUBLE_EQ(rc("line6821"), r.line6821);
    EXPECT_DOUBLE_EQ(rc("line8"), r.line6821);
    EXPECT_DOUBLE_EQ(rc("line10"), r.line10);
    EXPECT_DOUBLE_EQ(t1("line229"), r.line6821);
    // The print decision follows the excess: a row whose line6821 is 0 must leave the copy at -1.
    EXPECT_EQ(e->tp(0).form("RC359")->copy(0)->printNum(), r.line6821 != 0 ? 0 : -1);
  }
}

// The rate follows a move at once; a code outside the table gives 47 %.
TEST_F(RC359Test, RateOfTheProvinceOfResidence) {
  excess("10000");
  enter("RC359", "line2", "30000");
  struct Row {
    const char* code;
    double rate, line10;
  };
  const Row rows[] = {{"ON", 53.53, 2141.20}, {"QC", 33, 1320},    {"AB", 48, 1920},   {"BC", 47.7, 1908},
                      {"MB", 50.4, 2016},     {"NB", 53.3, 2132},  {"NL", 51.3, 2052}, {"NS", 54, 2160},
                      {"NT", 47.05, 1882},    {"NU", 44.5, 1780},  {"PE", 51.37, 2054.80},
                      {"SK", 47.75, 1910},    {"YT", 48, 1920}};
  // There is no fresh() in this loop: the 4,000 excess stays and only the province changes, so a
  // rate kept from the row before would fail.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    province(r.code);
    // line9 holds a fraction, 0.5353 for Ontario, while the table is written in percent.
    EXPECT_NEAR(rc("line9") * 100, r.rate, 1e-9);
    EXPECT_DOUBLE_EQ(rc("line10"), r.line10);
  }
  // Stored directly in the internal field, since the aim is a code the rate table does not hold;
  // 4,000 x 47 % = 1,880.
  put("ID", "dec31_province_internal", "NR");
  EXPECT_NEAR(rc("line9") * 100, 47, 1e-9);
  EXPECT_DOUBLE_EQ(rc("line10"), 1880);
}

TEST_F(RC359Test, NothingToPrintWithoutAnExcess) {
  EXPECT_DOUBLE_EQ(rc("line5"), 0.2);
  EXPECT_EQ(e->tp(0).form("RC359")->copy(0)->printNum(), -1);
}

// ---------------------------------------------------------------- RC383

class RC383Test : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    // A skip in SetUp keeps the test body from running, so rc() and printNum() are not reached
    // without the form.
    if (!registeredFormType("RC383")) GTEST_SKIP() << "waiting for form RC383";
  }
  const FieldData* rc(std::string_view field) { return fieldOf("RC383", field); }
  int printNum() { return e->tp(0).form("RC383")->copy(0)->printNum(); }
};

TEST_F(RC383Test, TaxExemptIncomeOfTheSlips) {
  copies("T4", 2);
  EXPECT_EQ(printNum(), -1);
  for (int copy : {0, 1}) {
    FieldData* box71 = fieldOf("T4", "box71", 0, copy);
    ASSERT_NE(box71, nullptr);
    e->enterValue(*box71, copy == 0 ? "1000.40" : "500.35");
  }
  FieldData* box88 = fieldOf("T4", "box88");
  ASSERT_NE(box88, nullptr);
  e->enterValue(*box88, "200");
  enter("APPENDIX", "line5881", "50");
  // The sum keeps its cents, 1,000.40 + 500.35, and only roundValue goes to whole dollars.
  EXPECT_DOUBLE_EQ(rc("line5875")->numValue, 1500.75);
  EXPECT_DOUBLE_EQ(rc("line5875")->roundValue, 1501);  // the e-file code's whole dollars
  // 200 from box 88 and 50 from the appendix; line3 then adds both totals, 1,500.75 + 250.
  EXPECT_DOUBLE_EQ(rc("line5881")->numValue, 250);
  EXPECT_DOUBLE_EQ(rc("line3")->numValue, 1750.75);
  EXPECT_EQ(printNum(), 0);
}

TEST_F(RC383Test, EnteredPairs) {
  enter("RC383", "line5883", "100");
  EXPECT_DOUBLE_EQ(rc("line9")->numValue, 100);
  EXPECT_DOUBLE_EQ(rc("line5882")->numValue, 0);
  EXPECT_EQ(printNum(), 0);  // line 9 alone prints the copy
  enter("RC383", "line4", "300");
  enter("RC383", "line5", "200");
  enter("RC383", "line5897", "50");
  // Two separate pairs: 300 + 200 on line5882, and 100 + 50 on line9.
  EXPECT_DOUBLE_EQ(rc("line5882")->numValue, 500);
  EXPECT_DOUBLE_EQ(rc("line9")->numValue, 150);
}

TEST_F(RC383Test, NamesFollowTheIDForm) {
  enter("ID", "last_name", "Tremblay");
  EXPECT_EQ(rc("last_name")->value, "Tremblay");
  // The second name shows that the form follows later changes and does not keep the first name it
  // took.
  enter("ID", "last_name", "Roy");
  EXPECT_EQ(rc("last_name")->value, "Roy");
}

}  // namespace
}  // namespace qbl::t1test
