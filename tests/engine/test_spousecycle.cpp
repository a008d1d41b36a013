// Spouse cycles: an amount passed between the two returns a cent at a time
// settles however many rounds it takes, without nesting one round in the
// last; a cycle that never settles still stops with the alert.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/fixture.h"
#include "engine/formdata.h"

namespace qbl {
namespace {

using testing::TestForm;

// "S10": keeps its claim, but never more than a cent above what the other
// return passed on. "endless" drops the claim: the amount then rises forever.
class CentKeeper : public FormData {
 public:
  using FormData::FormData;
  static constexpr bool kLazy = false;
  static constexpr FieldDef kFields[] = {
      {"claim", FT_MONEY, "Claim", "", 1},
      {"endless", FT_TEXT, "No ceiling", "", 1, ST_MARK},
      {"from_spouse", FT_MONEY, "Passed on by the spouse", "", 1, 0, -1, nullptr, FF_SPOUSE},
      {"kept", FT_MONEY, "Kept", "", 1},
  };
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override {
    static const CalcTable t = {CALC(CentKeeper, from_spouse), CALC(CentKeeper, kept)};
    return t;
  }
  static void declareLinks(FormBase& f) {
    f.links("from_spouse", {"T1135+passed"});
    f.links("kept", {"claim", "endless", "from_spouse"});
  }
  void from_spouse_cal() { result(fv("passed", "T1135")); }
  void kept_cal() {
    const double raised = fv("from_spouse") + 0.01;
    result(ftext("endless").empty() ? std::min(fv("claim"), raised) : raised);
  }
};

// "T1135": passes on what "S10" kept.
class CentPasser : public FormData {
 public:
  using FormData::FormData;
  static constexpr bool kLazy = false;
  static constexpr FieldDef kFields[] = {{"passed", FT_MONEY, "Passed on", "", 1}};
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override {
    static const CalcTable t = {CALC(CentPasser, passed)};
    return t;
  }
  static void declareLinks(FormBase& f) { f.links("passed", {"S10+kept"}); }
  void passed_cal() { result(fv("kept", "S10")); }
};

std::unique_ptr<FormBase> makeCycleForm(Taxpayer& t, std::string_view name) {
  if (name == "S10") return std::make_unique<TestForm<CentKeeper>>(t, std::string(name));
  if (name == "T1135") return std::make_unique<TestForm<CentPasser>>(t, std::string(name));
  return testing::makeFixtureForm(t, name);
}

struct CycleEngine {
  HeadlessPlatform platform;
  Engine e{testing::configOf(QBL_TEST_DATA_DIR, platform, makeCycleForm)};
  CycleEngine() {
    e.startUp();
    e.initDone = true;
    e.addSpouseReturn();
  }
  void enter(int ret, const std::string& field, const std::string& text) {
    e.enterValue(*e.findField(field, "S10", 0, ret), text);
  }
  double kept(int ret) { return e.getNum("kept", "S10", 0, ret); }
};

TEST(SpouseCycle, ACentARoundSettlesAtTheDirectFigureInEitherOrder) {
  // Each return keeps its claim but at most a cent above the other's: the
  // smaller claim is kept whole and the other return keeps a cent more,
  // reached one cent per round from nothing (100,000 rounds to 1,000.00).
  const struct {
    const char* claim0;
    const char* claim1;
    double kept0, kept1;
  } cases[] = {
      {"1000.00", "1200.00", 1000.00, 1000.01},
      {"1200.00", "1000.00", 1000.01, 1000.00},
      {"1000.00", "1000.00", 1000.00, 1000.00},
  };
  for (const auto& c : cases) {
    for (const bool taxpayerFirst : {true, false}) {
      SCOPED_TRACE(std::string(c.claim0) + " / " + c.claim1 + (taxpayerFirst ? ", taxpayer first" : ", spouse first"));
      CycleEngine ce;
      if (taxpayerFirst) {
        ce.enter(0, "claim", c.claim0);
        ce.enter(1, "claim", c.claim1);
      } else {
        ce.enter(1, "claim", c.claim1);
        ce.enter(0, "claim", c.claim0);
      }
      EXPECT_DOUBLE_EQ(ce.kept(0), c.kept0);
      EXPECT_DOUBLE_EQ(ce.kept(1), c.kept1);
      EXPECT_DOUBLE_EQ(ce.e.getNum("from_spouse", "S10", 0, 0), c.kept1);
      EXPECT_DOUBLE_EQ(ce.e.getNum("from_spouse", "S10", 0, 1), c.kept0);
      EXPECT_TRUE(ce.platform.alerts.empty());
      EXPECT_FALSE(ce.e.propagationStopped());
      EXPECT_FALSE(ce.e.calculationUnsettled());
      EXPECT_EQ(ce.e.counter, 0);
    }
  }
}

TEST(SpouseCycle, TheOtherReturnIsRecomputedOnceThisReturnsChainHasRun) {
  testing::FixtureEngine fx;
  fx->addSpouseReturn();
  fx.enter("ID", "dec31_province", "ON", 0, 1);
  testing::calcLog.clear();
  fx.enter("T4", "box14", "30000", 0, 1);
  // Depth first within the spouse's return, down to Ontario's line 1; then
  // the taxpayer's fields that read the spouse's net income.
  const std::vector<std::string> expected = {"T4#0@1.box14_1",   "T1#0@1.line101", "ON428#0@1.line1",
                                             "ON-WSA#0@1.line1", "T4#0@1.total",   "ID#0.spouse_net_income",
                                             "T1#0.line116"};
  EXPECT_EQ(testing::calcLog, expected);
  EXPECT_DOUBLE_EQ(fx.num("ID", "spouse_net_income", 0, 0), 30000);
  EXPECT_DOUBLE_EQ(fx.num("T1", "line116", 0, 0), 30000);
}

TEST(SpouseCycle, LoweringAClaimSettlesBackDown) {
  CycleEngine ce;
  ce.enter(0, "claim", "500");
  ce.enter(1, "claim", "800");
  EXPECT_DOUBLE_EQ(ce.kept(0), 500);
  EXPECT_DOUBLE_EQ(ce.kept(1), 500.01);
  // Dropping the taxpayer's claim pulls the spouse down with it at once.
  ce.enter(0, "claim", "120.50");
  EXPECT_DOUBLE_EQ(ce.kept(0), 120.50);
  EXPECT_DOUBLE_EQ(ce.kept(1), 120.51);
  EXPECT_TRUE(ce.platform.alerts.empty());
}

TEST(SpouseCycle, ACycleBetweenTheReturnsThatNeverSettlesStopsWithTheAlert) {
  CycleEngine ce;
  ce.enter(1, "endless", "X");  // settles: the taxpayer still keeps to a claim of 0
  EXPECT_DOUBLE_EQ(ce.kept(1), 0.01);
  EXPECT_TRUE(ce.platform.alerts.empty());
  ::testing::internal::CaptureStderr();
  ce.enter(0, "endless", "X");
  const std::string trace = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(trace.find("rounds between the returns"), std::string::npos) << trace;
  EXPECT_TRUE(ce.e.propagationStopped());
  EXPECT_EQ(ce.e.counter, 0);
  ASSERT_EQ(ce.platform.alerts.size(), 1u);
  EXPECT_EQ(ce.platform.alerts[0].rfind("Calculation did not settle at S10 from_spouse of the ", 0), 0u)
      << ce.platform.alerts[0];
  // The amount rose a cent a round, in one return and then the other.
  EXPECT_NEAR(std::max(ce.kept(0), ce.kept(1)), Engine::kMaxRounds * 0.01, 0.05);

  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(ce.e.calculationUnsettled());
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(ce.platform.alerts.size(), 1u);

  // Taking the mark off lets it settle at the claims again.
  ce.enter(0, "endless", "");
  ce.enter(1, "endless", "");
  ce.enter(0, "claim", "20");
  ce.enter(1, "claim", "30");
  EXPECT_EQ(ce.platform.alerts.size(), 1u);
  EXPECT_FALSE(ce.e.calculationUnsettled());
  EXPECT_DOUBLE_EQ(ce.kept(0), 20);
  EXPECT_DOUBLE_EQ(ce.kept(1), 20.01);
}

}  // namespace
}  // namespace qbl
