// The donation planner: the allocation of a claim level and a split into
// DONATION's carry-forwards and transfers, the blended curves between claim
// levels, the best-value search's range and bound, and the planner on real
// returns through the driver (one return, a couple, Evaluate, Best value,
// Apply and Close).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/taxpayer.h"
#include "platform/headless.h"
#include "planner/donationplanner.h"
#include "planner/planner.h"
#include "planner_session.h"

namespace qbl {
namespace {

using namespace planner;

// ---- the arithmetic

TEST(DonationRule, ClaimLevelsRunFromHalfTheOldestGiftsToEverything) {
  const auto levels = donation::claimLevels(1000, 3000);
  EXPECT_EQ(levels[0], 500);  // the oldest year's gifts are claimed or lost
  EXPECT_EQ(levels[4], 1000);
  EXPECT_EQ(levels[20], 3000);
  // Less available than the oldest gifts: the levels run down to 0.
  const auto down = donation::claimLevels(1000, -50);
  EXPECT_EQ(down[0], 500);
  EXPECT_EQ(down[20], 0);
}

// A couple with regular gifts only: 3,000 on the current return, 1,000 on the
// other, all of it may be carried forward; the highest level claims all 4,000.
donation::Setup regularCouple() {
  donation::Setup s;
  s.two = true;
  s.r[0].transfer = {3000, 0, 0};
  s.r[0].carry = {3000, 0};
  s.r[1].transfer = {1000, 0, 0};
  s.r[1].carry = {1000, 0};
  s.top = 2000;
  return s;
}

TEST(DonationRule, TheClaimsBecomeCarryForwardsAndTransfers) {
  struct Case {
    const char* name;
    double split, level;
    double carry1, carry2;  // regular carry-forwards
    double to1, to2;        // regular transfers to the other return
  };
  const Case cases[] = {
      // Everything claimed, 2,000 each: the current return hands 1,000 over.
      {"all claimed, halved", 0, 2000, 0, 0, 1000, 0},
      // Everything claimed by the current return: the other hands over its 1,000.
      {"all claimed, current return", -2000, 2000, 0, 0, 0, 1000},
      // Half claimed (2,000), all of it by the current return: the 2,000 not
      // claimed go forward 3:1, the other return hands over what it keeps.
      {"half claimed, current return", -1000, 1000, 1500, 500, 0, 500},
      // Half claimed, all by the other return: the current return hands over
      // what it does not carry forward.
      {"half claimed, other return", 1000, 1000, 1500, 500, 1500, 0},
  };
  const donation::Setup s = regularCouple();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const donation::Allocation a = donation::allocate(s, c.split, c.level);
    EXPECT_DOUBLE_EQ(a.carry[0][donation::kRegular], c.carry1);
    EXPECT_DOUBLE_EQ(a.carry[1][donation::kRegular], c.carry2);
    EXPECT_DOUBLE_EQ(a.to[0][donation::kRegular], c.to1);
    EXPECT_DOUBLE_EQ(a.to[1][donation::kRegular], c.to2);
    // What each return keeps and receives is its claim.
    const double kept1 = 3000 - a.carry[0][0] - a.to[0][0] + a.to[1][0];
    const double kept2 = 1000 - a.carry[1][0] - a.to[1][0] + a.to[0][0];
    EXPECT_DOUBLE_EQ(kept1, c.level - c.split);
    EXPECT_DOUBLE_EQ(kept2, c.level + c.split);
  }
}

TEST(DonationRule, TheUSGiftsAboveTheLimitsAreSharedByTheGifts) {
  donation::Setup s;
  s.two = true;
  s.r[0].usLimit = 600;
  s.r[0].transfer = {0, 900, 0};
  s.r[1].usLimit = 300;
  s.r[1].transfer = {0, 300, 0};
  donation::usLimits(s, 1200);
  EXPECT_EQ(s.maxValueUS, 900);  // the sum of the limits
  EXPECT_DOUBLE_EQ(s.r[0].usOverLimit, 225);  // 300 over, three quarters of the gifts
  EXPECT_DOUBLE_EQ(s.r[1].usOverLimit, 75);
  donation::usLimits(s, 800);  // within the limits
  EXPECT_EQ(s.maxValueUS, 800);
  EXPECT_EQ(s.r[0].usOverLimit, 0);
  EXPECT_EQ(s.r[1].usOverLimit, 0);
  // No U.S. gifts at all: nothing divides by them.
  donation::Setup none;
  donation::usLimits(none, 0);
  EXPECT_EQ(none.maxValueUS, 0);
  EXPECT_EQ(none.r[0].usOverLimit, 0);
}

TEST(DonationRule, ACarryForwardNeverComesOutNegative) {
  // One return, 100 of U.S. gifts of which 20 may go forward; claiming 80 of
  // them would carry forward 20 - 80 + 20 = -40 by the shares alone.
  donation::Setup s;
  s.r[0].transfer = {0, 100, 0};
  s.r[0].carry = {0, 20};
  s.r[0].usLimit = 1000;
  s.maxValueUS = 100;
  s.top = 50;
  const donation::Allocation a = donation::allocate(s, -40, 40);
  EXPECT_EQ(a.carry[0][donation::kUS], 0);
  EXPECT_EQ(a.carry[0][donation::kRegular], 0);
}

TEST(DonationRule, OneReturnTransfersBeforeItsUSGiftsAboveTheLimitGoForward) {
  // One return: 1,000 of U.S. gifts, 900 of them may go forward, 600 the limit,
  // 600 received from the spouse. Claim level 250 (the return claims 500): the
  // shares leave 900 - 500 = 400 to carry, so 1,000 - 400 - 500 = 100 is
  // transferred; only then the gifts above the limit, 1,000 + 600 - 600, go
  // forward.
  donation::Setup s;
  s.r[0].transfer = {0, 1000, 0};
  s.r[0].carry = {0, 900};
  s.r[0].from = {0, 600, 0};
  s.r[0].usLimit = 600;
  donation::usLimits(s, 1000);
  s.top = 250;
  ASSERT_EQ(s.maxValueUS, 600);
  const donation::Allocation a = donation::allocate(s, -250, 250);
  EXPECT_DOUBLE_EQ(a.to[0][donation::kUS], 100);
  EXPECT_DOUBLE_EQ(a.carry[0][donation::kUS], 1000);
}

TEST(DonationCurves, TheClaimLevelBlendsTheTwoNeighbouringCurves) {
  // Levels 0, 100, ..., 2,000; curve i has balance 100 * i + j at point j.
  const auto levels = donation::claimLevels(0, 2000);
  std::vector<ChartPoint> grid;
  for (int i = 0; i < kPoints; ++i)
    for (int j = 0; j < kPoints; ++j) grid.push_back({j * 10.0 - 100, 100.0 * i + j, 0, 0});
  struct Case {
    double level;
    int stage;
    double rate, balance3;  // point 3 of the blended curve
  };
  for (const Case& c : {Case{0, 0, 1, 3}, Case{250, 2, 0.5, 253}, Case{300, 3, 1, 303}, Case{1975, 19, 0.25, 1978},
                        Case{2000, 20, 1, 2003}}) {
    SCOPED_TRACE(c.level);
    const donation::Stage st = donation::stageOf(levels, c.level, 0);
    EXPECT_EQ(st.stage, c.stage);
    EXPECT_DOUBLE_EQ(st.rate, c.rate);
    EXPECT_DOUBLE_EQ(donation::blend(grid, st)[3].family, c.balance3);
  }
  // All levels one amount: any curve is the level's, nothing past the last read.
  const auto flat = donation::claimLevels(1000, 500);
  EXPECT_EQ(donation::stageOf(flat, 500, 1000).stage, 0);
}

TEST(DonationCurves, TheBalanceAtASplit) {
  // Splits -100, -90, ..., 100; balances 50 down by 5, flat between points 4 and 5.
  std::vector<ChartPoint> curve;
  for (int j = 0; j < kPoints; ++j) curve.push_back({j * 10.0 - 100, 50 - 5.0 * j, 0, 0});
  curve[5].family = curve[4].family;
  struct Case {
    double split, balance;
  };
  // Below the first point the first segment goes on; from point 20 on, its balance.
  for (const Case& c : {Case{-100, 50}, Case{-95, 47.5}, Case{-120, 60}, Case{-58, 30}, Case{99, -49.5},
                        Case{100, -50}, Case{150, -50}}) {
    SCOPED_TRACE(c.split);
    EXPECT_DOUBLE_EQ(donation::balanceAt(curve, c.split), c.balance);
  }
}

// ---- the best-value search

struct Try {
  double split, level;
};

TEST(DonationSearch, EveryTryStaysWithinTheLevelsAndTheClaim) {
  // Levels 100 to 1,100; the lowest balance at level 150, split -40. The first
  // search level reaches four grid levels below the best, under the lowest.
  const donation::Range range{100, 1100, true};
  std::vector<Try> tries;
  const auto family = [&](double x, double m) {
    tries.push_back({x, m});
    return std::fabs(m - 150) * 10 + std::fabs(x + 40);
  };
  const auto found = donation::search({-150, 150, -45, 15, 100, 1100, 150, 200}, range, donation::searchLevels(1100),
                                      family, [] { return true; });
  ASSERT_TRUE(found);
  // The last scan runs by cents over one row: a few cents from the lowest.
  EXPECT_NEAR(found->level, 150, 0.05);
  EXPECT_NEAR(found->split, -40, 0.05);
  for (const Try& t : tries) {
    EXPECT_GE(t.level, 100);
    EXPECT_LE(t.level, 1100);
    EXPECT_LE(std::fabs(t.split), t.level);
  }
}

TEST(DonationSearch, OneReturnTriesOnlyMinusTheLevel) {
  std::vector<Try> tries;
  const auto family = [&](double x, double m) {
    tries.push_back({x, m});
    return std::fabs(m - 330);
  };
  const auto found = donation::search({-300, 300, -300, 30, 0, 1000, 300, 200}, {0, 1000, false},
                                      donation::searchLevels(1000), family, [] { return true; });
  ASSERT_TRUE(found);
  EXPECT_NEAR(found->level, 330, 0.01);
  for (const Try& t : tries) EXPECT_EQ(t.split, -t.level);
}

TEST(DonationSearch, TheLevelsAreBoundedAndCancelStops) {
  // Every try better than the last: the search never settles by itself early.
  struct Case {
    int depth;
  };
  for (const Case& c : {Case{1}, Case{2}, Case{donation::searchLevels(5000)}}) {
    SCOPED_TRACE(c.depth);
    int calls = 0, steps = 0;
    const auto found = donation::search(
        {-5000, 5000, 5000, 500, 0, 5000, 5000, 1000}, {0, 5000, true}, c.depth,
        [&](double, double) { return -static_cast<double>(++calls); },
        [&] {
          ++steps;
          return true;
        });
    ASSERT_TRUE(found);
    EXPECT_LE(steps, 441 * c.depth);
  }
  EXPECT_EQ(donation::searchLevels(1000), 5);  // 100,000 over 20 four times, plus one
  EXPECT_EQ(donation::searchLevels(5000), 6);
  int steps = 0;
  const auto cancelled = donation::search({-5000, 5000, 0, 500, 0, 5000, 2500, 1000}, {0, 5000, true}, 6,
                                          [](double x, double m) { return std::fabs(x) + m; }, [&] { return ++steps < 10; });
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(steps, 10);
}

// ---- on real returns

using namespace plannertest;

// The tab-separated fields of a line after its first.
std::vector<double> numbers(const std::string& line) {
  std::vector<double> out;
  std::istringstream in(line.substr(line.find('\t') + 1));
  for (std::string f; std::getline(in, f, '\t');) out.push_back(std::stod(f));
  return out;
}

std::string textOf(const std::string& out, const std::string& name) {
  const auto lines = linesWith(out, name + "\t");
  return lines.empty() ? "" : lines.back().substr(name.size() + 1);
}

double money(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c != ',') digits += c;
  return std::stod(digits);
}

// One return: 1,200 given this year and 400 of the oldest year not yet claimed.
void single(Session& run) {
  run(std::string(kPersonId) + "add T4\nset T4 box14 40000\nadd DONATION\nset DONATION chart01_amount2 1200\n" +
      "set DONATION chart03_amount1 400\n");
}

// A couple: 1,500 given by the current return, 500 by the other; the highest
// claim level is then 1,000 and the slider moves a dollar a step.
void couple(Session& run) {
  run(std::string(kPersonId) + kSpouseId +
      "add T4\nset T4 box14 25000\nadd DONATION\nset DONATION chart01_amount2 500\nperson 0\n"
      "add T4\nset T4 box14 70000\nadd DONATION\nset DONATION chart01_amount2 1500\n");
}

TEST(DonationPlanner, OneReturnChartsEverySplitAtMinusTheLevelAndCloseLeavesNoTrace) {
  Session run;
  single(run);
  const std::string before = run.dump();
  const std::string opened = run("plan open donation\n");
  const auto slider = linesWith(opened, "slider: ");
  const auto claim = linesWith(opened, "claim: ");
  ASSERT_EQ(slider.size(), 1u);
  ASSERT_EQ(claim.size(), 1u);
  // One return: the split slider cannot move.
  const auto s = numbers(slider[0]);
  EXPECT_EQ(s[0], s[1]);
  // Levels from 200 (half the oldest year's 400) to 800 (half of all 1,600).
  EXPECT_EQ(claim[0], "claim: 199\t801\t801\t1");
  const auto points = linesWith(run("plan points\n"), "point ");
  ASSERT_EQ(points.size(), 441u);
  for (int i = 0; i < kPoints; ++i)
    for (int j = 0; j < kPoints; ++j) {
      const std::string& p = points[static_cast<std::size_t>(i * kPoints + j)];
      SCOPED_TRACE(p);
      EXPECT_EQ(p.rfind("point " + std::to_string(i) + " " + std::to_string(j) + "\t", 0), 0u);
      EXPECT_DOUBLE_EQ(numbers(p)[0], -(200 + 30.0 * i));
      EXPECT_EQ(numbers(p)[3], 0);  // no other return
    }
  // The current return claims twice the level.
  const std::string at = run("plan claim 500\n");
  EXPECT_EQ(textOf(at, "donationText7"), "1,000.00");
  EXPECT_EQ(textOf(at, "donationText8"), "0.00");
  run("plan evaluate\n");
  EXPECT_EQ(run.num("DONATION", "chart04_carry", 0), 600);  // 1,600 available, 1,000 claimed
  EXPECT_EQ(run("set T4 box14 1\n"), "refused: a planner is open\n");
  run("plan close\n");
  EXPECT_EQ(run.dump(), before);
}

TEST(DonationPlanner, EvaluateOnAGridPointGivesThatPointsBalances) {
  Session run;
  couple(run);
  const std::string before = run.dump();
  run("plan open donation\n");
  const auto points = linesWith(run("plan points\n"), "point ");
  ASSERT_EQ(points.size(), 441u);
  // Levels 0, 50, ..., 1,000; at level i the splits run by a tenth of the level.
  struct Case {
    int level, point;
  };
  for (const Case& c : {Case{20, 0}, Case{20, 20}, Case{10, 2}, Case{10, 10}, Case{4, 15}, Case{20, 7}}) {
    const std::string& p = points[static_cast<std::size_t>(c.level * kPoints + c.point)];
    SCOPED_TRACE(p);
    const auto v = numbers(p);
    const int level = 50 * c.level;
    EXPECT_EQ(v[0], c.point * level / 10 - level);
    run("plan claim " + std::to_string(level) + "\n");
    const std::string at = run("plan slider " + std::to_string(static_cast<int>(v[0])) + "\n");
    // The slider on the point reads the point off the chart...
    EXPECT_EQ(money(textOf(at, "donationText1")), v[1]);
    // ...and Evaluate writes it and computes the same balances.
    const std::string evaluated = run("plan evaluate\n");
    EXPECT_EQ(money(textOf(evaluated, "donationText4")), v[1]);
    EXPECT_EQ(money(textOf(evaluated, "donationText5")), v[2]);
    EXPECT_EQ(money(textOf(evaluated, "donationText6")), v[3]);
    EXPECT_EQ(run.num("T1", "line484_485", 0), v[2]);
  }
  run("plan close\n");
  EXPECT_EQ(run.dump(), before);
}

TEST(DonationPlanner, SlidersOutsideTheirRangeReadOnlyTheGrid) {
  Session run;
  couple(run);
  run("plan open donation\n");
  struct Case {
    const char* commands;
    const char* claim1;  // the current return's claim
    const char* claim2;
  };
  for (const Case& c : {Case{"plan claim -50\n", "0.00", "0.00"}, Case{"plan claim 99999\nplan slider 99999\n",
                                                                       "0.00", "2,000.00"},
                        Case{"plan claim 800\nplan slider -99999\n", "1,600.00", "0.00"}}) {
    SCOPED_TRACE(c.commands);
    const std::string out = run(c.commands);
    EXPECT_EQ(textOf(out, "donationText7"), c.claim1);
    EXPECT_EQ(textOf(out, "donationText8"), c.claim2);
    EXPECT_FALSE(textOf(out, "donationText1").empty());
  }
  run("plan close\n");
}

// A couple whose tax is gone long before the current return's 20,000 of gifts
// are claimed: claiming more changes nothing, so the smallest claim with the
// lowest balance lies inside the claim levels (up to 10,150).
void generous(Session& run) {
  run(std::string(kPersonId) + kSpouseId +
      "add T4\nset T4 box14 16000\nadd DONATION\nset DONATION chart01_amount2 300\nperson 0\n"
      "add T4\nset T4 box14 24000\nadd DONATION\nset DONATION chart01_amount2 20000\n");
}

TEST(DonationPlanner, BestValueBeatsTheChartStaysInRangeAndEnds) {
  struct Case {
    const char* name;
    void (*fill)(Session&);
    double top;  // the highest claim level
    int levels;  // the search levels it plans
  };
  for (const Case& c : {Case{"couple", couple, 1000, 5}, Case{"generous", generous, 10150, 6}}) {
    SCOPED_TRACE(c.name);
    Session run;
    c.fill(run);
    const std::string before = run.dump();
    run("plan open donation\n");
    double lowest = 1e300;
    for (const std::string& p : linesWith(run("plan points\n"), "point ")) lowest = std::min(lowest, numbers(p)[1]);
    // Asked first: No searches nothing.
    EXPECT_TRUE(linesWith(run("answer no\nplan best\n"), "best: ").empty());
    const auto best = linesWith(run("answer yes\nplan best\n"), "best: ");
    ASSERT_EQ(best.size(), 1u);
    const auto v = numbers("x\t" + best[0].substr(6));
    const double x = v[0], level = v[1], family = v[2];
    EXPECT_LE(family, lowest);
    EXPECT_GE(level, 0);
    EXPECT_LE(level, c.top);
    EXPECT_GE(x, -level);
    EXPECT_LE(x, level);
    // The search ends within the levels its progress plans.
    EXPECT_GT(v[3], 0);
    EXPECT_LE(v[3], 441 * c.levels);
    // Best value evaluates what it found.
    EXPECT_EQ(run.num("T1", "line484_485", 0) + run.num("T1", "line484_485", 1), family);
    run("plan close\n");
    EXPECT_EQ(run.dump(), before);
  }
}

TEST(DonationPlanner, ACancelledSearchLeavesWhatEvaluateWrote) {
  Session run;
  couple(run);
  auto p = Planner::open(*run.e, PlannerKind::Donation);
  ASSERT_TRUE(p);
  p->setClaimSlider(600);
  p->setSlider(-200);
  p->evaluate();
  const std::string evaluated = run.dump();
  std::atomic<bool> cancel{false};
  SearchControl control;
  control.confirmed = true;
  control.cancel = &cancel;
  int steps = 0;
  control.progress = [&](int n) {
    steps = n;
    if (n == 100) cancel = true;
  };
  EXPECT_FALSE(p->best(control));
  EXPECT_EQ(steps, 100);
  EXPECT_EQ(run.dump(), evaluated);
  p->abandon();
}

TEST(DonationPlanner, ApplyKeepsTheAllocationAndStampsTheCurrentReturnAndEachOtherItChanges) {
  Session run;
  couple(run);
  for (int r = 0; r < 2; ++r) run.e->findField("returnNetfiled", "ID", 0, r)->setFieldValue("2018-03-01");
  run("clock 2018-04-10 09:00\nplan open donation\n");
  // Everything claimed, all of it by the current return: the other hands its 500 over.
  run("plan claim 1000\nplan slider -1000\n");
  run.platform.alerts.clear();
  run("answer yes\nplan apply\n");
  ASSERT_FALSE(run.platform.alerts.empty());
  EXPECT_EQ(run.platform.alerts.back().rfind("Do you want to apply current Donations and Gifts (shown in the planner) "
                                             "to the tax returns?\n\n(It will reduce your tax owing / increase your "
                                             "tax refund by: ",
                                             0),
            0u);
  EXPECT_NE(run.platform.alerts.back().find("carry forward by: CAD 0.00  USD 0.00)"), std::string::npos);
  run("plan close\n");
  EXPECT_EQ(run.num("DONATION", "transferTo1", 1), 500);
  EXPECT_EQ(run.num("DONATION", "transferTo1", 0), 0);
  EXPECT_EQ(run.num("DONATION", "chart04_carry", 0), 0);
  EXPECT_FALSE(run.e->saved);
  // Only the other return's amounts changed; the current return's claim moved
  // with them.
  EXPECT_EQ(run.e->getText("returnAmended", "ID", 0, 0), "2018-04-10");
  EXPECT_EQ(run.e->getText("returnAmended", "ID", 0, 1), "2018-04-10");
}

TEST(DonationPlanner, CloseAfterApplyWritesTheAppliedAmountsOverTheUsersOwn) {
  // The current return carried all its 1,500 forward. Half claimed, all by the
  // other return: the current return carries 750 forward and hands 750 over,
  // the other carries 250 forward.
  Session run;
  couple(run);
  run("set DONATION chart04_carry 1500\n");
  ASSERT_EQ(run.num("DONATION", "transfer1_available", 0), 0);
  run("plan open donation\nplan claim 500\nplan slider 500\nanswer yes\nplan apply\nplan close\n");
  EXPECT_EQ(run.num("DONATION", "chart04_carry", 0), 750);
  EXPECT_EQ(run.num("DONATION", "chart04_carry", 1), 250);
  EXPECT_EQ(run.num("DONATION", "transferTo1", 0), 750);
  EXPECT_EQ(run.num("DONATION", "transferTo1", 1), 0);
}

TEST(DonationPlanner, NothingToPlanStopsWithTheMessage) {
  Session run;
  const std::string out = run(std::string(kPersonId) + kSpouseId + "person 0\nplan open donation\n");
  EXPECT_NE(out.find("alert: Total donation and gift on tax return(s) are zero.\nPlease first enter your donation and "
                     "gift before running Donation and Gift Planner."),
            std::string::npos)
      << out;
  EXPECT_TRUE(linesWith(out, "slider:").empty());
  EXPECT_EQ(run("set ID first_name Ann\n"), "");
}

TEST(DonationPlanner, TheSplitSliderNarrowsWithTheClaim) {
  // A slider 400 wide from 100: a couple's is centred, one return's ends in
  // the middle; at the highest level a couple's spans it all.
  struct Case {
    const char* name;
    void (*fill)(Session&);
    std::int64_t claim;
    double left, width;
  };
  for (const Case& c : {Case{"couple, all", couple, 1000, 100, 400}, Case{"couple, none", couple, 0, 260, 80},
                        Case{"couple, half", couple, 500, 180, 240}, Case{"one return, all", single, 800, 100, 200}}) {
    SCOPED_TRACE(c.name);
    Session run;
    c.fill(run);
    auto p = Planner::open(*run.e, PlannerKind::Donation);
    ASSERT_TRUE(p);
    p->setClaimSlider(c.claim);
    const SliderFrame f = p->splitSliderFrame(100, 400);
    EXPECT_DOUBLE_EQ(f.left, c.left);
    EXPECT_DOUBLE_EQ(f.width, c.width);
    p->abandon();
  }
}

TEST(DonationPlanner, TheChartStaysInsideTheView) {
  struct Case {
    const char* name;
    void (*fill)(Session&);
    bool red;  // the family curve of a couple
  };
  for (const Case& c : {Case{"one return", single, false}, Case{"couple", couple, true}}) {
    SCOPED_TRACE(c.name);
    Session run;
    c.fill(run);
    auto p = Planner::open(*run.e, PlannerKind::Donation);
    ASSERT_TRUE(p);
    p->setClaimSlider(p->claimSlider().max);
    const ChartDrawing d = p->draw(400, 300);
    bool red = false, blue = false;
    for (const Stroke& s : d.strokes) {
      EXPECT_GE(std::min(s.x1, s.x2), 0);
      EXPECT_LE(std::max(s.x1, s.x2), 400);
      EXPECT_GE(std::min(s.y1, s.y2), 0);
      EXPECT_LE(std::max(s.y1, s.y2), 300);
      red = red || s.ink == Ink::Red;
      blue = blue || s.ink == Ink::Blue;
    }
    EXPECT_EQ(red, c.red);
    EXPECT_TRUE(blue);
    p->abandon();
  }
}

}  // namespace
}  // namespace qbl
