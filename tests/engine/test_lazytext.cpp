// A number's display or a result's "%f" value made on its first read: known
// empty or not before, a display shown by the separators of its store,
// replaced by a text given directly.
#include <gtest/gtest.h>

#include <string>

#include "engine/lazytext.h"
#include "engine/numtext.h"
#include "fixture.h"

namespace qbl {
namespace {

using testing::FixtureEngine;

TEST(LazyText, EmptinessNeedsNoText) {
  const NumberFormatter fmt;
  LazyText d;
  d.setNumber(1234.5, 2, false, fmt);
  EXPECT_FALSE(d.empty());
  EXPECT_TRUE(d.pending());
  EXPECT_NE(d, "");
  EXPECT_TRUE(d.pending());
  EXPECT_EQ(d, "1,234.50");
  EXPECT_FALSE(d.pending());
}

// A display stored before the separators change keeps those of its store,
// through any number of changes.
TEST(LazyText, ShowsTheSeparatorsOfItsStore) {
  NumberFormatter fmt(",", ".");
  LazyText first, second, third, percent;
  first.setNumber(1234567.891, 2, false, fmt);
  percent.setNumber(12.5, 1, true, fmt);
  fmt.setSeparators(" ", ",");
  second.setNumber(1234567.891, 2, false, fmt);
  fmt.setSeparators(".", ",");
  third.setNumber(1234567.891, 0, false, fmt);
  EXPECT_EQ(first, "1,234,567.89");
  EXPECT_EQ(percent, "12.5%");
  EXPECT_EQ(second, "1 234 567,89");
  EXPECT_EQ(third, "1.234.568");
  // A copy made before the change keeps them too.
  LazyText copied;
  copied.setNumber(-2500, 2, false, fmt);
  const LazyText kept = copied;
  fmt.setSeparators("'", ".");
  EXPECT_EQ(kept, "-2.500,00");
  EXPECT_EQ(copied, "-2.500,00");
}

TEST(LazyText, DirectChangesDropTheNumber) {
  const NumberFormatter fmt;
  LazyText d;
  d.setNumber(1000, 2, false, fmt);
  d = "Marc";
  EXPECT_EQ(d, "Marc");
  d.setNumber(1000, 2, false, fmt);
  d = std::string("restored");
  EXPECT_EQ(d, "restored");
  d.setNumber(1000, 2, false, fmt);
  d.clear();
  EXPECT_TRUE(d.empty());
  EXPECT_EQ(d, "");
  d.setNumber(1000, 2, false, fmt);
  d += " CAD";
  EXPECT_EQ(d, "1,000.00 CAD");
}

// A result's "%f" value: never empty, compared with another result without
// being made, copied still unmade, dropped by a text given directly.
TEST(LazyText, AResultsValueIsMadeFromItsMillionths) {
  LazyText v;
  v.setFixed(FixedUnits{61234560000, false});
  EXPECT_FALSE(v.empty());
  EXPECT_TRUE(v.holdsFixed(FixedUnits{61234560000, false}));
  EXPECT_FALSE(v.holdsFixed(FixedUnits{61234560000, true}));
  EXPECT_FALSE(v.holdsFixed(FixedUnits{61234560001, false}));
  const LazyText copy = v;
  EXPECT_TRUE(copy.pending());
  EXPECT_EQ(v, "61234.560000");
  EXPECT_FALSE(v.pending());
  EXPECT_TRUE(v.holdsFixed(FixedUnits{61234560000, false})) << "made, compared by its text";
  EXPECT_EQ(copy, v);
  v.setFixed(FixedUnits{12500000, true});
  EXPECT_EQ(v, "-12.500000");
  v.setFixed(FixedUnits{0, false});
  v = "restored";
  EXPECT_EQ(v, "restored");
}

// Through the engine: a computed line stored before the program sets its
// locale's separators shows those of its store; the next store the new ones.
TEST(LazyText, AComputedLineKeepsItsSeparatorsUntilStoredAgain) {
  FixtureEngine fx;
  fx.enter("T4", "box14", "1234.5");
  FieldData& line101 = fx.field("T1", "line101");
  ASSERT_TRUE(line101.dispValue.pending()) << "the test needs a display not yet made";
  fx->setSeparators(" ", ",");
  EXPECT_EQ(line101.dispValue, "1,234.50");
  fx.enter("T4", "box14", "2000");
  EXPECT_EQ(line101.dispValue, "2 000,00");
  // Restored as a guard restores a field: the text given, not the number.
  line101.dispValue = std::string("1,234.50");
  EXPECT_EQ(line101.dispValue, "1,234.50");
}

}  // namespace
}  // namespace qbl
