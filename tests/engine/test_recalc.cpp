// Recomputing both returns as opening a file does: a stored result altered
// behind the engine's back is put back and counted, fields computed from it
// end as they were, and a loop that never settles is stopped and reported.
#include <gtest/gtest.h>

#include <string>

#include "engine/fixture.h"

namespace qbl {
namespace {

using testing::FixtureEngine;

// Writes a value into the field's storage without a store: nothing is recomputed.
void writeStale(FieldData& f, double amount) {
  f.value = std::to_string(amount);
  f.numValue = f.roundValue = amount;
  f.dispValue = std::to_string(amount);
}

TEST(Recalc, AStaleValueIsPutBackAndCounted) {
  // WS: b = a + 1, c = a + 2, d = b x 10; a entered as 5 gives b 6, c 7, d 60.
  const struct {
    const char* field;
    double stale;
    int changed;  // the fields whose value differs afterwards
    double a, b, c, d;
  } cases[] = {
      // b back to 6; d, computed from the stale b in the first pass, ends at 60 again.
      {"b", 0, 1, 5, 6, 7, 60},
      {"d", 999, 1, 5, 6, 7, 60},
      // An entry is not recomputed: its three dependants follow it.
      {"a", 9, 3, 9, 10, 11, 100},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.field);
    FixtureEngine fx;
    fx.enter("WS", "a", "5");
    ASSERT_DOUBLE_EQ(fx.num("WS", "d"), 60);
    // The fixture's start never runs the rules whose sources stay empty
    // (T1 line_half, MB479): the first pass computes them.
    fx->recalculateAll();
    EXPECT_EQ(fx->recalculateAll(), 0) << "a settled return stays as it is";
    writeStale(fx.field("WS", k.field), k.stale);
    EXPECT_EQ(fx->recalculateAll(), k.changed);
    EXPECT_DOUBLE_EQ(fx.num("WS", "a"), k.a);
    EXPECT_DOUBLE_EQ(fx.num("WS", "b"), k.b);
    EXPECT_DOUBLE_EQ(fx.num("WS", "c"), k.c);
    EXPECT_DOUBLE_EQ(fx.num("WS", "d"), k.d);
    EXPECT_FALSE(fx->deferring());
    EXPECT_EQ(fx->recalculateAll(), 0);
  }
}

TEST(Recalc, AStaleTextIsPutBack) {
  FixtureEngine fx;
  fx.enter("WS", "name", "Anne");
  fx->recalculateAll();
  FieldData& copy = fx.field("WS", "name_copy");
  copy.value = copy.dispValue = "Marc";
  EXPECT_EQ(fx->recalculateAll(), 1);
  EXPECT_EQ(copy.value, "Anne");
}

TEST(Recalc, ALoopThatNeverSettlesIsStoppedAndReported) {
  FixtureEngine fx;
  fx.setUsed("LOSS", true);
  ::testing::internal::CaptureStderr();
  fx.enter("LOSS", "start", "1");
  fx.platform.alerts.clear();
  fx->recalculateAll();
  ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(fx.platform.alerts.size(), 1u);
  EXPECT_NE(fx.platform.alerts[0].find("Calculation did not settle at LOSS loop of the taxpayer's return"),
            std::string::npos)
      << fx.platform.alerts[0];
  EXPECT_FALSE(fx->deferring());
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(fx->calculationUnsettled());
  ::testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace qbl
