// Where an amount's separators may stand, with the separators of the
// settings a preparer may have: a comma that is no group separator makes no
// other figure.
#include <gtest/gtest.h>

#include "engine/amountseparators.h"

namespace qbl {
namespace {

TEST(AmountSeparators, AGroupSeparatorStandsOnlyBetweenGroupsOfThree) {
  const std::string nbsp = "\xC2\xA0";
  struct Case {
    std::string text;
    const char* decimal;
    std::string group;
    bool fits;
  };
  const Case cases[] = {
      {"52,000", ".", ",", true},
      {"1,234.56", ".", ",", true},
      {"-1,234,567.89", ".", ",", true},
      {"52000.50", ".", ",", true},
      {"62500,50", ".", ",", false},  // a decimal comma
      {"1,5", ".", ",", false},
      {"1.234,56", ".", ",", false},  // grouped the other way
      {"1234,567", ".", ",", false},  // a first group of four
      {",500", ".", ",", false},
      {"1,234.5,6", ".", ",", false},  // grouping among the decimals
      {"1.2.3", ".", ",", false},
      {"52000.50", ".", "", true},
      {"52,000.50", ".", "", false},  // a comma no separator: no number
      {"1,5", ".", "", false},
      {"1" + nbsp + "234,56", ",", nbsp, true},
      {"1234,56", ",", nbsp, true},
      {"12" + nbsp + "34,5", ",", nbsp, false},
      {"1.234,56", ",", ".", true},
      {"62.500", ",", ".", true},
      {"1.5", ",", ".", false},
      {"1,234.56", ",", ".", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(separatorsFit(c.text, c.decimal, c.group), c.fits) << c.text << " (" << c.decimal << c.group << ")";
}

}  // namespace
}  // namespace qbl
