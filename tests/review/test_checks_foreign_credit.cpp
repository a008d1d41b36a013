// The foreign tax credit check over the real T2209: the countries counted
// come from the copies' own per-country figures, a copy that moves to
// another index stops counting under the old one, and two copies of one
// index are reported.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "review_fixture.h"

namespace qbl::reviewtest {
namespace {

using ::testing::Contains;
using ::testing::Not;

const std::string kNonBusiness4 =
    "Error T2209#0 line12: The return is not eligible to EFile since you are claiming non-business foreign income "
    "on form T2209 for more than three country. Please print out the tax return and mail it to CRA.";
std::string duplicate(int copy) {
  return "Error T2209#" + std::to_string(copy) + " foreign_country: Duplicated foreign country found on form T2209.";
}
std::string noIncome(int copy) {
  return "Error T2209#" + std::to_string(copy) +
         " line433: You claimed line 431, non-business income tax paid to a foreign country, on form T2209 (" +
         std::to_string(copy + 1) + "). Please enter line 433, net foreign non-business income.";
}

class ForeignCreditReview : public ::testing::Test {
 protected:
  ReviewEngine r;
  // Copies 0 to n-1 of T2209, each of its own country with tax and income.
  void countries(int n) {
    for (int i = 0; i < n; ++i) {
      if (i > 0) r.add("T2209");
      r.put("T2209", "foreign_country", std::to_string(i), i);
      r.put("T2209", "foreign_tax_not_from_slips", "100", i);
      r.put("T2209", "foreign_other_income_not_from_slips", "1000", i);
    }
  }
};

TEST_F(ForeignCreditReview, FourCountriesAreNotEligibleForEfileThreeAre) {
  r.add("T2209");
  countries(3);
  EXPECT_THAT(r.run("EPST2209"), Not(Contains(kNonBusiness4)));
  r.add("T2209");
  r.put("T2209", "foreign_country", "4", 3);
  r.put("T2209", "foreign_tax_not_from_slips", "100", 3);
  EXPECT_THAT(r.run("EPST2209"), Contains(kNonBusiness4));
  // Moved onto a country already claimed: three countries again, one duplicated.
  r.put("T2209", "foreign_country", "1", 3);
  const auto found = r.run("EPST2209");
  EXPECT_THAT(found, Not(Contains(kNonBusiness4)));
  EXPECT_THAT(found, Contains(duplicate(1)));
  EXPECT_THAT(found, Contains(duplicate(3)));
  EXPECT_THAT(found, Not(Contains(duplicate(0))));
}

// An empty index is index 0: it duplicates a copy of index 0.
TEST_F(ForeignCreditReview, EmptyIndexDuplicatesIndexZero) {
  r.add("T2209");
  r.add("T2209");
  r.put("T2209", "foreign_country", "0", 1);
  const auto found = r.run("EPST2209");
  EXPECT_THAT(found, Contains(duplicate(0)));
  EXPECT_THAT(found, Contains(duplicate(1)));
}

// Tax paid with no foreign income: the copy's line 433 stays 0 and is asked for.
TEST_F(ForeignCreditReview, TaxWithoutIncomeAsksForLine433) {
  r.add("T2209");
  countries(2);
  r.put("T2209", "foreign_other_income_not_from_slips", "", 1);
  const auto found = r.run("EPST2209");
  EXPECT_THAT(found, Contains(noIncome(1)));
  EXPECT_THAT(found, Not(Contains(noIncome(0))));
}

}  // namespace
}  // namespace qbl::reviewtest
