// Form T626, the overseas employment tax credit: the four yes answers gate
// the days, the days gate the income, and the credit is the smaller of the
// prorated fixed amount and its percentage of the net qualifying income, as
// a share of net income times federal tax less the credits. T1 and Schedule 1
// figures are stored as those forms would compute them.
#include <string>

#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

constexpr const char* kYes[] = {"exceeding_six_months_yes", "other_than_CIDA_yes", "outside_canada_yes",
                                "belong_to_categories_yes"};

class T626Test : public T1Test {
 protected:
  double t626(std::string_view field) { return e->getNum(field, "T626", 0, 0); }
  void allYes() {
    for (const char* yes : kYes) enter("T626", yes, "X");
  }
  // Employment abroad on a T4 slip: income and days.
  void slip(const char* income, const char* days) {
    enter("T4", "box72", income);
    enter("T4", "box73", days);
  }
  // Employment income, net income, the deductions of lines 9 to 13, federal
  // tax of the bracket column and the credits.
  void federal(const char* employment, const char* net, const char* tax, const char* credits) {
    put("T1", "line101", employment);
    put("T1", "line236", net);
    for (const char* col : {"col1_line7", "col2_line7", "col4_line7", "col5_line7"}) put("S1", col, "0");
    put("S1", "col3_line7", tax);
    put("S1", "line350", credits);
  }
};

// 200 days, 50,000 of income less 5,000 of deductions: the fixed amount
// 80,000 x 200 / 365 = 43,835.62 is above 80 % of 45,000 = 36,000, so the
// credit is 36,000 / 60,000 x (9,000 - 2,000) = 4,200. At 100 days the
// prorated amount, 21,917.81, is the smaller: 2,557.08.
TEST_F(T626Test, CreditIsTheSmallerAmountAsAShareOfTaxLessCredits) {
  T1_NEEDS("T4", "T1", "S1", "ID");
  allYes();
  slip("50000", "200");
  enter("T626", "line3", "5000");
  enter("T626", "special_amount", "80000");
  federal("60000", "60000", "9000", "2000");
  EXPECT_DOUBLE_EQ(t626("line6770"), 200);
  EXPECT_DOUBLE_EQ(t626("line2"), 50000);
  EXPECT_DOUBLE_EQ(t626("line6772"), 45000);
  EXPECT_DOUBLE_EQ(t626("special_percentage"), 0.8);
  EXPECT_DOUBLE_EQ(t626("lineG"), 36000);
  EXPECT_NEAR(t626("lineF"), 43835.62, 0.005);
  EXPECT_DOUBLE_EQ(t626("lineH"), 60000);
  EXPECT_DOUBLE_EQ(t626("lineI"), 7000);
  EXPECT_DOUBLE_EQ(t626("line6774"), 4200);
  enter("T4", "box73", "100");
  EXPECT_NEAR(t626("lineF_G"), 21917.81, 0.005);
  EXPECT_NEAR(t626("line6774"), 2557.08, 0.005);
}

// The days are capped at 365; any question not answered yes makes the days,
// the income and the credit 0.
TEST_F(T626Test, TheQuestionsGateTheDaysAndTheDaysTheIncome) {
  T1_NEEDS("T4", "T1", "S1");
  slip("50000", "200");
  enter("T626", "line6770_2", "200");
  enter("T626", "special_amount", "80000");
  federal("60000", "60000", "9000", "2000");
  allYes();
  EXPECT_DOUBLE_EQ(t626("line6770"), 365);
  EXPECT_DOUBLE_EQ(t626("lineF"), 80000);
  EXPECT_GT(t626("line6774"), 0);
  for (const char* yes : kYes) {
    SCOPED_TRACE(yes);
    enter("T626", yes, "");
    for (const char* line : {"line6770", "line2", "lineF", "lineG", "line6774"}) EXPECT_EQ(t626(line), 0) << line;
    enter("T626", yes, "X");
    EXPECT_GT(t626("line6774"), 0);
  }
}

// Only the four offered amounts have a percentage.
TEST_F(T626Test, PercentageFollowsOnlyTheOfferedAmounts) {
  const struct {
    const char* amount;
    double percent;
  } cases[] = {{"80000", 0.8}, {"60000", 0.6}, {"40000", 0.4}, {"20000", 0.2}, {"75000", 0}, {"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    enter("T626", "special_amount", c.amount);
    EXPECT_DOUBLE_EQ(t626("special_percentage"), c.percent);
  }
}

// Qualifying income is at most the employment income of the T1; deductions
// above it leave nothing; no net income left after the deductions gives no
// credit rather than a division by 0.
TEST_F(T626Test, LimitsOfTheIncomeAndOfTheRatio) {
  T1_NEEDS("T4", "T1", "S1");
  allYes();
  slip("50000", "365");
  enter("T626", "special_amount", "80000");
  federal("30000", "60000", "9000", "2000");
  EXPECT_DOUBLE_EQ(t626("line2"), 30000);
  enter("T626", "line5", "40000");
  EXPECT_DOUBLE_EQ(t626("line6772"), 0);
  EXPECT_DOUBLE_EQ(t626("line6774"), 0);
  enter("T626", "line5", "");
  put("T1", "line250", "70000");
  EXPECT_DOUBLE_EQ(t626("lineH"), 0);
  EXPECT_EQ(e->findField("line6774", "T626", 0, 0)->value, "0");
}

// Federal tax is the largest bracket column plus the tax on split income.
TEST_F(T626Test, FederalTaxTakesTheTopColumnAndSplitIncomeTax) {
  T1_NEEDS("S1");
  put("S1", "col1_line7", "1000");
  put("S1", "col5_line7", "30000");
  put("S1", "line424", "250");
  EXPECT_DOUBLE_EQ(t626("line15"), 30250);
}

// The yes/no pairs and the kinds of work and of employer are single choices.
TEST_F(T626Test, ExclusiveBoxes) {
  enter("T626", "exploration", "X");
  enter("T626", "construction", "X");
  EXPECT_EQ(e->getText("exploration", "T626", 0, 0), "");
  enter("T626", "exceeding_six_months_yes", "X");
  enter("T626", "exceeding_six_months_no", "X");
  EXPECT_EQ(e->getText("exceeding_six_months_yes", "T626", 0, 0), "");
  enter("T626", "corporation", "X");
  enter("T626", "person", "X");
  EXPECT_EQ(e->getText("corporation", "T626", 0, 0), "");
  EXPECT_EQ(e->getText("construction", "T626", 0, 0), "X");
}

// Name and SIN follow form ID; a copy prints only with a credit.
TEST_F(T626Test, NameFromIdAndPrinting) {
  T1_NEEDS("ID");
  enter("ID", "first_name", "Ann");
  enter("ID", "last_name", "Lee");
  EXPECT_EQ(e->getText("employee_name", "T626", 0, 0), "Ann Lee");
  FormData* copy = e->tp(0).form("T626")->copy(0);
  EXPECT_LT(copy->printNum(), 0);
  put("T626", "line6774", "10");
  EXPECT_EQ(copy->printNum(), 0);
}

}  // namespace
}  // namespace qbl::t1test
