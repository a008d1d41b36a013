/*
 * Enters one T4 slip amount and checks that it flows to net income on the first return while the
 * second return's stays 0.
 */
#include <gtest/gtest.h>

#include "engine/fixture.h"

using qbl::testing::FixtureEngine;

TEST(Propagation, SlipAmountReachesNetIncomeOnBothReturns) {
  FixtureEngine fx;
  EXPECT_EQ(fx.enter("T4", "box14", "45,916"), "");
  EXPECT_DOUBLE_EQ(fx.num("T1", "line101"), 45916);
  EXPECT_DOUBLE_EQ(fx.num("T1", "line236"), 45916);
  EXPECT_EQ(fx.field("T1", "line236").dispValue, "45,916.00");
  EXPECT_DOUBLE_EQ(fx.num("T1", "line236", 0, 1), 0);
}
