// The donation planner's arithmetic, apart from the returns: how a claim
// level and a split turn into the carry-forwards and transfers form
// "DONATION" takes, the claim levels, the blend of the two curves around a
// claim level and the balance read off it.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <utility>

#include "planner/chartgrid.h"

namespace qbl::planner::donation {

// Kinds of gift: regular, U.S., and the second kind DONATION keeps apart
// (transfer2_available, transferTo2).
inline constexpr int kRegular = 0;
inline constexpr int kUS = 1;
inline constexpr int kSecond = 2;

// One return's amounts, read when the planner opens (all 0 for a return that
// is not prepared).
struct ReturnAmounts {
  std::array<double, 3> transfer{};  // may be claimed or transferred, with transfers and carry-forwards at 0
  std::array<double, 2> carry{};     // may be carried forward
  std::array<double, 3> to{};        // transfers to the spouse Close writes back
  std::array<double, 3> from{};      // received from the spouse, transfers at 0
  double usLimit = 0;
  double usOverLimit = 0;  // this return's share of the U.S. gifts above the limits
  double nonCarry = 0;     // regular gifts of the oldest year: claimed now or lost
};

struct Setup {
  std::array<ReturnAmounts, 2> r{};  // [0] the current return, [1] the other
  bool two = false;                  // both returns prepared
  double maxValueUS = 0;             // U.S. gifts the family can claim this year
  double top = 0;                    // the highest claim level
};

struct Allocation {
  std::array<std::array<double, 3>, 2> to{};     // transfers of each return to the other
  std::array<std::array<double, 2>, 2> carry{};  // carry-forwards of each return
};

// The U.S. part of the setup: what the family may claim and each return's
// share of the excess over the limits (in proportion to its U.S. gifts).
// `usTotal` is this year's and earlier years' U.S. gifts of both returns.
void usLimits(Setup& s, double usTotal);

// The 21 claim levels from half the oldest year's gifts of both returns
// (`nonCarry`) up to `top` (raised to 0 when negative).
std::array<double, kPoints> claimLevels(double nonCarry, double top);

// The allocation at split x and claim level a: the current return claims
// a - x, the other a + x. Carry-forwards and transfers never come out below 0.
Allocation allocate(const Setup& s, double x, double a);

// Where a claim level lies between the 21 levels: the lower curve and its
// weight in the blend with the next one.
struct Stage {
  int stage = 0;
  double rate = 1;
};
Stage stageOf(std::span<const double> levels, double level, double nonCarry);

// The curve at a claim level: point j of curve `stage` times `rate` plus point
// j of the next curve times 1 - rate. `grid` holds 21 curves of 21 points.
std::array<ChartPoint, kPoints> blend(std::span<const ChartPoint> grid, Stage st);

// The family balance at split v on a curve: the last point whose split is at
// most v and the line through it and the next; point 20's from there on.
double balanceAt(std::span<const ChartPoint> curve, double v);

// The best-value search's window: the split from x0 to x1 around the best xb
// with the grid step xs, and the claim level from m0 to m1 around mb with
// the step ms.
struct Window {
  double x0, x1, xb, xs, m0, m1, mb, ms;
};

// Where a try may lie: the claim level between `low` and `high`, the split
// within the claim (exactly -level with one return).
struct Range {
  double low = 0, high = 0;
  bool two = false;
  std::pair<double, double> clamp(double x, double m) const;
};

struct Found {
  double split = 0;
  double level = 0;
  double family = 0;
};

// The levels of search a highest claim level `top` plans for: one per factor
// of 20 in a hundred times it, plus one.
int searchLevels(double top);

// The lowest family balance near the window's best, each try kept within
// `range` and judged by `family` (of equal balances the smaller claim wins).
// `step` runs before every try but the first of a level and answers false to
// cancel (null then). At most `depth` levels.
std::optional<Found> search(Window w, const Range& range, int depth,
                            const std::function<double(double, double)>& family, const std::function<bool()>& step);

}  // namespace qbl::planner::donation
