// The starting value a field table takes from a named amount must read as the
// text the table held before: whole amounts without decimals, rates with their
// printed decimals.
#include <gtest/gtest.h>

#include <string>

#include "forms/formkit.h"

namespace {

TEST(AmountText, ReadsAsTheTextOfTheAmount) {
  struct Case {
    const char* got;
    const char* want;
  } const cases[] = {
      {qbl::amountText<74788.0>, "74788"},   // a threshold
      {qbl::amountText<0.0>, "0"},
      {qbl::amountText<5.0>, "5"},           // a rate in per cent
      {qbl::amountText<33.33>, "33.33"},     // not 33.32: 33.33 is 3332.99... cents as a double
      {qbl::amountText<114.83>, "114.83"},
      {qbl::amountText<2.5>, "2.5"},         // no trailing zero
      {qbl::amountText<10.05>, "10.05"},     // a zero in the first decimal stays
      {qbl::amountText<1000000.0>, "1000000"},  // no grouping
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(std::string(c.got), c.want);
  }
}

}  // namespace
