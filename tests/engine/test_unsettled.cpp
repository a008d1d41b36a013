// A chain stopped by the nesting cap: the alert naming where it looped, the
// unsettled mark that print asks, how a later change settles it, the lower cap
// without the big stack, and the driver's refusal of computed fields.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/bigstack.h"
#include "engine/fixture.h"
#include "print/printcommands.h"
#include "tools/qbl/driver.h"

namespace qbl {
namespace {

using testing::FixtureEngine;

const std::string kLoopAlert =
    "Calculation did not settle at LOSS loop of the taxpayer's return: its amounts kept changing one another and "
    "the calculation was stopped.\n\nCheck the amounts entered and change one to settle the return. Until it "
    "settles, the return cannot be printed.";

// "LOSS" loop adds "start" to itself on every round: any start but 0 never settles.
struct LoopEngine {
  FixtureEngine fx;
  LoopEngine() {
    ::testing::internal::CaptureStderr();  // the trace of each stop
    fx.enter("LOSS", "start", "1");
    fx.platform.alerts.clear();
    fx.platform.statuses.clear();
  }
  ~LoopEngine() { ::testing::internal::GetCapturedStderr(); }
};

TEST(Unsettled, AStoppedChainAlertsOnceNamingWhereItLoops) {
  FixtureEngine fx;
  ::testing::internal::CaptureStderr();
  fx.enter("LOSS", "start", "1");
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(fx.platform.alerts, std::vector<std::string>{kLoopAlert});
  // Asking runs the held-back loop to the cap again, without a second alert.
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(fx->calculationUnsettled());
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(fx.platform.alerts.size(), 1u);
  EXPECT_EQ(fx->unsettledPlace(), "LOSS loop of the taxpayer's return");
  EXPECT_EQ(fx->counter, 0);

  // The spouse's return is named as such.
  FixtureEngine other;
  ::testing::internal::CaptureStderr();
  other.enter("LOSS", "start", "2", 0, 1);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(other->unsettledPlace(), "LOSS loop of the spouse's return");
}

TEST(Unsettled, AnUnrelatedChangeLeavesTheMarkAChangeThatSettlesClearsIt) {
  LoopEngine l;
  FixtureEngine& fx = l.fx;
  fx.enter("T4", "box14", "250");  // completes, but never reaches the loop
  EXPECT_DOUBLE_EQ(fx.num("T1", "line236"), 250);
  EXPECT_TRUE(fx.platform.alerts.empty());
  EXPECT_TRUE(fx->calculationUnsettled());

  // With start 0 the loop computes its own value again: it has settled.
  fx.platform.alerts.clear();
  fx.enter("LOSS", "start", "0");
  EXPECT_FALSE(fx->propagationStopped());
  EXPECT_TRUE(fx.platform.alerts.empty());
  EXPECT_FALSE(fx->calculationUnsettled());
  EXPECT_EQ(fx->unsettledPlace(), "");
}

TEST(Unsettled, HeldBackChangesSettleWhenAsked) {
  LoopEngine l;
  FixtureEngine& fx = l.fx;
  {
    // The start falls to 0 without the loop being recomputed.
    ValueGuard<bool> unlinked(fx->calculation_inited, false);
    fx.field("LOSS", "start").setFieldValue("0");
  }
  const double loop = fx.num("LOSS", "loop");
  // Asking carries the held-back change on: the loop is computed once more and settles.
  EXPECT_FALSE(fx->calculationUnsettled());
  EXPECT_DOUBLE_EQ(fx.num("LOSS", "loop"), loop);
  EXPECT_TRUE(fx.platform.alerts.empty());
}

// A file's values go in with the recomputation deferred to the end of the
// read: a loop among them is stopped and reported there, as an edit's is.
TEST(Unsettled, ALoopMetWhenDeferredStoresAreFlushedIsStoppedAndReported) {
  FixtureEngine fx;
  ::testing::internal::CaptureStderr();
  fx->beginDeferred();
  fx.field("LOSS", "start").setFieldValue("1");
  EXPECT_TRUE(fx.platform.alerts.empty()) << "nothing is computed before the flush";
  fx->flushDeferred();
  ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(fx->deferring());
  EXPECT_EQ(fx.platform.alerts, std::vector<std::string>{kLoopAlert});
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(fx->calculationUnsettled());
  ::testing::internal::GetCapturedStderr();
  // A start of 0 settles it, as after an edit.
  fx.enter("LOSS", "start", "0");
  EXPECT_FALSE(fx->calculationUnsettled());
}

TEST(Unsettled, NewForgetsTheMark) {
  LoopEngine l;
  l.fx->newReturn();
  EXPECT_FALSE(l.fx->calculationUnsettled());
}

TEST(Unsettled, PrintRefusesUntilTheReturnSettles) {
  LoopEngine l;
  FixtureEngine& fx = l.fx;
  fx->currForm = "T1";
  for (const auto kind : {print::PrintRequest::Shown, print::PrintRequest::ForCRA, print::PrintRequest::All}) {
    SCOPED_TRACE(static_cast<int>(kind));
    fx.platform.alerts.clear();
    EXPECT_FALSE(print::preparePrint(*fx, kind, [] { return true; }).has_value());
    EXPECT_EQ(fx.platform.alerts,
              std::vector<std::string>{"The return cannot be printed: the calculation did not settle at LOSS loop of "
                                       "the taxpayer's return.\n\nCheck the amounts entered and change one to settle "
                                       "the return, then print again."});
  }
  fx.enter("LOSS", "start", "0");
  fx.platform.alerts.clear();
  EXPECT_TRUE(print::preparePrint(*fx, print::PrintRequest::Shown, [] { return true; }).has_value());
  EXPECT_TRUE(fx.platform.alerts.empty());
}

// Without the big stack the chain runs on this thread's own stack and stops
// far sooner: still reported, never an overflow.
TEST(Unsettled, WithoutTheBigStackALowerCapStopsTheChain) {
  struct NormalStack {
    NormalStack() { forceNormalStack(true); }
    ~NormalStack() { forceNormalStack(false); }
  } normal;
  FixtureEngine fx;
  fx.enter("CARRY", "target", "500");  // a short chain still settles
  EXPECT_DOUBLE_EQ(fx.num("CARRY", "count"), 500);
  EXPECT_FALSE(fx->calculationUnsettled());

  ::testing::internal::CaptureStderr();
  fx.enter("CARRY", "target", "30000");
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(fx->propagationStopped());
  EXPECT_LE(fx.num("CARRY", "count"), Engine::kNormalStackNesting + 500);
  EXPECT_EQ(fx->counter, 0);
  ASSERT_EQ(fx.platform.alerts.size(), 1u);
  EXPECT_NE(fx.platform.alerts[0].find("at CARRY count of the taxpayer's return"), std::string::npos)
      << fx.platform.alerts[0];
  EXPECT_TRUE(fx->calculationUnsettled());
}

// ---- the driver

struct DriverRun {
  FixtureEngine fx;
  std::ostringstream out, err;
  Driver driver{*fx, fx.platform, out, err};
  int run(const std::string& script) {
    std::istringstream in(script);
    return driver.run(in);
  }
};

TEST(UnsettledDriver, AStoppedChainPrintsItsAlert) {
  DriverRun d;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(d.run("set LOSS start 1\n"), 0);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(d.out.str(), "alert: " + kLoopAlert + "\n");
}

TEST(UnsettledDriver, ReviewRefusesUntilTheReturnSettles) {
  DriverRun d;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(d.run("set LOSS start 1\nreview\n"), 0);
  ::testing::internal::GetCapturedStderr();
  const std::string refusal =
      "alert: The return cannot be reviewed: the calculation did not settle at LOSS loop of the taxpayer's "
      "return.\n\nCheck the amounts entered and change one to settle the return, then review again.\n";
  EXPECT_EQ(d.out.str(), "alert: " + kLoopAlert + "\n" + refusal);
  EXPECT_FALSE(d.fx->current().returnReviewed);
  d.out.str("");
  EXPECT_EQ(d.run("set LOSS start 0\nreview\n"), 0);
  EXPECT_EQ(d.out.str().find("cannot be reviewed"), std::string::npos);
}

TEST(UnsettledDriver, AFieldThePageShowsReadOnlyIsRefused) {
  const struct {
    const char* script;
    const char* err;  // "" when taken
  } cases[] = {
      {"set WS b 5\n", "qbl: refused: b is computed\n"},
      {"set WS entered_start 3\n", "qbl: refused: entered_start is read-only\n"},
      {"set WS a 5\n", ""},
      // A spouse field takes an entry only while the return is single.
      {"set ID spouse_net_income 100\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    DriverRun d;
    EXPECT_EQ(d.run(c.script), *c.err ? 2 : 0);
    EXPECT_EQ(d.err.str(), c.err);
  }
  DriverRun d;
  d.fx->taxpayerNumber = 2;
  EXPECT_EQ(d.run("set ID spouse_net_income 100\n"), 2);
  EXPECT_EQ(d.err.str(), "qbl: refused: spouse_net_income is computed\n");
  EXPECT_EQ(d.fx.num("ID", "spouse_net_income"), 0);
}

}  // namespace
}  // namespace qbl
