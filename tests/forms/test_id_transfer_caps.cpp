// Form "ID": the spouse's birth year holds the disability amounts transferred
// on every Schedule 2 to the 2017 amount of its jurisdiction.
#include <gtest/gtest.h>

#include <string>

#include "test_id_fixture.h"

using qbl::idtest::IdEngine;

namespace {

TEST(IDChange, AnAdultSpouseHoldsEveryScheduleTwoToItsOwnCap) {
  const struct {
    const char* form;
    const char* field;
    double cap;
  } caps[] = {
      {"S2", "line357", 8113},          {"AB(S2)", "line5907", 14417}, {"BC(S2)", "line5907", 7656},
      {"MB(S2)", "line5907", 6180},     {"NB(S2)", "line5907", 8011},  {"NL(S2)", "line5907", 6058},
      {"NT(S2)", "line5907", 11579},    {"NS(S2)", "line5907", 7341},  {"ON(S2)", "line5907", 8217},
      {"PE(S2)", "line5907", 6890},     {"SK(S2)", "line5907", 9464},  {"YT(S2)", "line5907", 8113},
      {"NU(S2)", "line5907", 13128},
  };
  IdEngine x;
  for (const auto& c : caps) x.put(c.form, c.field, "20000");
  ASSERT_EQ(x.enter("ID", "spouse_DOB_year", "1970"), "");
  for (const auto& c : caps) {
    SCOPED_TRACE(c.form);
    EXPECT_EQ(x.num(c.form, c.field), c.cap);
    // Written as a whole number.
    EXPECT_EQ(x.value(c.form, c.field), std::to_string(static_cast<int>(c.cap)));
  }
}

}  // namespace
