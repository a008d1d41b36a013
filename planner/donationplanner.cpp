// The donation planner: how the family claims its donations and gifts this
// year. Two inputs: the claim level (half the family's claim) and the split
// (the current return claims level - split, the other level + split). Each
// pair becomes carry-forwards and transfers of form "DONATION" in both
// returns; the chart holds 21 claim levels of 21 splits.
#include "planner/donationplanner.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "engine/bigstack.h"
#include "engine/engine.h"
#include "engine/numtext.h"
#include "engine/validate.h"
#include "planner/planner.h"
#include "planner/plannerkinds.h"

namespace qbl::planner {
namespace donation {

// The family can claim U.S. gifts up to the smaller of the total and the joint limit; what lies
// above is spread over the returns by their U.S. transfers. Limits of 300 and 200 with a total of
// 800 allow 500; with transfers of 600 and 200 the excess of 300 becomes 225 and 75. Without U.S.
// transfers there is nothing to share by, and both excesses stay 0.
void usLimits(Setup& s, double usTotal) {
  const double lim = s.r[0].usLimit + s.r[1].usLimit;
  s.maxValueUS = lim > usTotal ? usTotal : lim;
  s.r[0].usOverLimit = s.r[1].usOverLimit = 0;
  const double gifts = s.r[0].transfer[kUS] + s.r[1].transfer[kUS];
  if (usTotal > lim && gifts != 0)
    for (ReturnAmounts& r : s.r) r.usOverLimit = (usTotal - lim) * r.transfer[kUS] / gifts;
}

// Twenty equal steps from half of `nonCarry` to `top`. With 200 and 1100 the levels run 100, 150,
// 200 up to 1100. A `top` below the base makes them run downwards, which the users of the levels
// must allow for.
std::array<double, kPoints> claimLevels(double nonCarry, double top) {
  top = std::max(top, 0.0);
  std::array<double, kPoints> out{};
  for (int k = 0; k < kPoints; ++k) out[static_cast<std::size_t>(k)] = nonCarry / 2 + (top - nonCarry / 2) / 20 * k;
  return out;
}

namespace {

// A return's transfers once its claim c is met: from its U.S. gifts first, then
// from the second kind, then from regular gifts; the rest goes to the spouse.
void transfers(const ReturnAmounts& r, const std::array<double, 2>& carry, double c, std::array<double, 3>& to) {
  // What is left of the regular and second kinds after the regular carry-forward. If the regular
  // part would fall below `nonCarry`, it is held there and the second kind gives way: 500 regular,
  // 300 second, 400 carried and 200 `nonCarry` leave a pool of 400, split 200 and 200.
  const double pool = r.transfer[kRegular] + r.transfer[kSecond] - carry[kRegular];
  double second, regular;
  if (r.transfer[kSecond] > pool - r.nonCarry) {
    second = pool - r.nonCarry;
    regular = r.nonCarry;
  } else {
    second = r.transfer[kSecond];
    regular = r.transfer[kRegular] - carry[kRegular];
  }
  const double us = r.transfer[kUS] - carry[kUS];
  // The U.S. gifts alone exceed the claim, so their surplus and the whole of the other two kinds
  // are transferred. The order in `to` is regular, U.S., second, the same as in the fields written
  // later.
  if (us > c) {
    to = {regular, us - c, second};
    return;
  }
  // The rest of the claim uses up the second kind before touching the regular one. With 400
  // regular, 300 second, 100 U.S. and a claim of 500, the rest is 400: the second kind is spent
  // and 300 regular is transferred.
  const double rem = c - us;
  if (rem > pool) to = {0, 0, 0};
  else if (rem > second) to = {regular - (rem - second), 0, 0};
  else to = {regular, 0, second - rem};
}

}  // namespace

// Turns a split `x` and a claim level `a` into the amounts of both returns without writing them.
// The steps build on each other: U.S. shares, carry-forwards, then transfers. The current return
// claims a - x and the other a + x; with one return x is -a, so the first claims 2a and the second
// nothing. Callers bring the pair into range first.
Allocation allocate(const Setup& s, double x, double a) {
  const ReturnAmounts& r1 = s.r[0];
  const ReturnAmounts& r2 = s.r[1];
  Allocation out;
  auto& vc1 = out.carry[0];
  auto& vc2 = out.carry[1];

  // The U.S. claim, shared in proportion to the limits.
  const double u = s.maxValueUS > 2 * a ? 2 * a : s.maxValueUS;
  // A claim level of 200 with a U.S. maximum of 500 gives a U.S. claim of 400; limits of 300 and
  // 200 share it as 240 and 160. Without any limit both shares are 0 and the division is skipped.
  const double lim = r1.usLimit + r2.usLimit;
  const double s1 = lim == 0 ? 0 : u * r1.usLimit / lim;
  const double s2 = lim == 0 ? 0 : u * r2.usLimit / lim;
  const double t1 = r1.transfer[kUS], t2 = r2.transfer[kUS];
  const double ol1 = r1.usOverLimit, ol2 = r2.usOverLimit;
  if ((t1 - ol1) + (t2 + ol2) > u) {
    if (s1 > t1 - ol1) {
      vc1[kUS] = ol1;
      vc2[kUS] = ol2 + s2 - (s1 - t1) - t2;
    } else if (s2 > t2 - ol2) {
      vc1[kUS] = ol1 + s1 - (s2 - t2) - t1;
      vc2[kUS] = ol2;
    } else {
      vc1[kUS] = r1.carry[kUS] - s1;
      vc2[kUS] = r2.carry[kUS] - s2;
    }
  } else {
    vc1[kUS] = ol1;
    vc2[kUS] = ol2;
  }

  // What the family does not claim is carried forward, regular gifts first.
  const double excess = (s.top - a) * 2;
  const double regular = r1.carry[kRegular] + (s.two ? r2.carry[kRegular] : 0);
  const double carryRegular = r1.carry[kRegular] + r2.carry[kRegular];
  if (carryRegular == 0) {
    vc1[kRegular] = vc2[kRegular] = 0;
  } else {
    // The carry-forward is shared by what each return has available. With 300 and 100 regular and
    // 600 unclaimed, all 400 is carried as 300 and 100, and the remaining 200 falls to the U.S.
    // gifts below.
    vc1[kRegular] = std::min(regular, excess) * r1.carry[kRegular] / carryRegular;
    if (s.two) vc2[kRegular] = std::min(regular, excess) * r2.carry[kRegular] / carryRegular;
  }
  const double carryUS = r1.carry[kUS] + r2.carry[kUS];
  if (carryUS == 0) {
    vc1[kUS] = vc2[kUS] = 0;
  } else {
    const double rest = regular > excess ? 0 : excess - regular;
    vc1[kUS] += rest * r1.carry[kUS] / carryUS;
    if (s.two) vc2[kUS] += rest * r2.carry[kUS] / carryUS;
  }

  // The transfers read the carry-forwards worked out so far.
  transfers(r1, vc1, a - x, out.to[0]);
  transfers(r2, vc2, a + x, out.to[1]);

  // One return: the U.S. gifts above its limit are carried forward.
  if (!s.two && t1 - r1.carry[kUS] - r1.to[kUS] + r1.from[kUS] > r1.usLimit)
    vc1[kUS] = t1 - r1.to[kUS] + r1.from[kUS] - r1.usLimit;

  // A claim above what may be carried forward leaves nothing to carry, never
  // a negative amount.
  for (auto& c : out.carry)
    for (double& v : c) v = std::max(v, 0.0);
  return out;
}

// Finds the level just before the wanted one and the weight it gets in `blend`. With levels from
// 100 in steps of 50, a level of 180 gives stage 1 and rate 0.4: 0.4 * 150 + 0.6 * 200 = 180.
// Downward levels work too, as the step and the distance are then both negative. The clamp keeps a
// rounding error from pointing outside the rows.
Stage stageOf(std::span<const double> levels, double level, double nonCarry) {
  Stage st;
  const double base = nonCarry / 2;
  const double step = (levels[kPoints - 1] - base) / 20;
  // All 21 levels the same: any curve is the level's.
  if (step == 0 || level == base) return st;
  st.stage = static_cast<int>(std::clamp<std::int64_t>(truncate((level - base) / step), 0, kPoints - 1));
  st.rate = 1 - (level - base - st.stage * step) / step;
  return st;
}

// The grid holds one row of 21 splits per level, so point j of level i stands at i * 21 + j. The
// inputs may be mixed like the balances because point j lies at the same fraction of the claim in
// every row. The last row has no successor to mix with and is copied.
std::array<ChartPoint, kPoints> blend(std::span<const ChartPoint> grid, Stage st) {
  std::array<ChartPoint, kPoints> out{};
  const auto row = [&](int i, int j) -> const ChartPoint& {
    return grid[static_cast<std::size_t>(i * kPoints + j)];
  };
  for (int j = 0; j < kPoints; ++j) {
    ChartPoint& p = out[static_cast<std::size_t>(j)];
    if (st.stage >= kPoints - 1) {
      p = row(kPoints - 1, j);
      continue;
    }
    const ChartPoint& a = row(st.stage, j);
    const ChartPoint& b = row(st.stage + 1, j);
    const double w = st.rate;
    p.input = a.input * w + b.input * (1 - w);
    p.family = a.family * w + b.family * (1 - w);
    p.current = a.current * w + b.current * (1 - w);
    p.other = a.other * w + b.other * (1 - w);
  }
  return out;
}

// Walks to the last point whose input is not above `v`, so the inputs must not fall along the
// curve. A `v` before the first point extends the first segment; from the last point on, its
// balance holds. The tests for zero differences keep points that share one input from causing a
// division by zero.
double balanceAt(std::span<const ChartPoint> curve, double v) {
  int c = 0;
  while (c + 1 < kPoints && curve[static_cast<std::size_t>(c + 1)].input <= v) ++c;
  if (c >= kPoints - 1) return curve[kPoints - 1].family;
  const ChartPoint& a = curve[static_cast<std::size_t>(c)];
  const ChartPoint& b = curve[static_cast<std::size_t>(c + 1)];
  const double dy = b.family - a.family, dx = b.input - a.input;
  if (dy == 0) return a.family;
  if (dx == 0) return a.family + dy;
  return a.family + dy * (v - a.input) / dx;
}

// The refining search: each level tries up to 21 rows (claim levels) of 21
// splits around the best so far, then searches again around its best in finer
// steps; it ends in a scan by cents, or after `depth` levels.
std::optional<Found> search(Window w, const Range& range, int depth, const std::function<double(double, double)>& family,
                            const std::function<bool()>& step) {
  enum class Mode { Lower, Upper, Middle };
  Found best;
  // Asks `step` before each try, so a cancelled search stops without another evaluation. The pair
  // is brought into range before it is evaluated and stored, and of equal balances the smaller
  // claim wins.
  const auto consider = [&](double x, double m) {
    if (!step()) return false;
    std::tie(x, m) = range.clamp(x, m);
    const double f = family(x, m);
    if (f < best.family || (f == best.family && m < best.level)) best = {x, m, f};
    return true;
  };
  for (int level = 0; level < std::max(depth, 1); ++level) {
    Mode mode;
    double ls, first;
    // The rows cover one `ms` inwards when the best level sits on an edge of the window, and one
    // `ms` to either side otherwise. With levels 100 to 1100 and `ms` 200, a best level of 500 is
    // searched from 300 to 700 in steps of 20, and one of 1100 from 900 to 1100 in steps of 10.
    if (sameToFourPlaces(w.mb, w.m0)) {
      mode = Mode::Lower;
      ls = w.ms / 20;
      first = w.m0;
    } else if (sameToFourPlaces(w.mb, w.m1)) {
      mode = Mode::Upper;
      ls = w.ms / 20;
      first = w.m1 - w.ms;
    } else {
      mode = Mode::Middle;
      ls = w.ms / 10;
      first = w.mb - w.ms;
    }
    double ss, fs;
    // The splits are treated like the levels: a best one on an edge is searched inwards only, in
    // twentieths instead of tenths.
    if (w.xb == w.x0) {
      ss = w.xs / 20;
      fs = w.x0;
    } else if (w.xb == w.x1) {
      ss = w.xs / 20;
      fs = w.x1 - w.xs;
    } else {
      ss = w.xs / 10;
      fs = w.xb - w.xs;
    }
    // The best so far, tried again without a progress step.
    std::tie(best.split, best.level) = range.clamp(w.xb, w.mb);
    best.family = family(best.split, best.level);
    int n = 20;
    if (ls < 0.01) {
      n = static_cast<int>(truncate(20 * ls + 1));
      ls = 0.01;
    }
    const double half = n / 2.0;
    double s = 0, t = 0;
    for (int i = 0; i <= n; ++i) {
      const double m = std::min(first + ls * i, w.m1);
      // In each mode the start of the row moves down by `ls` per row, while its end, s + 20 * t,
      // stays put. In the lower mode with `fs` 0, `ss` 10 and `ls` 20, row 0 runs from 0 to 200;
      // row 5 starts at -100 with `t` 15 and still ends at 200.
      switch (mode) {
        case Mode::Lower:
          s = fs - ls * i;
          t = ss + ls * i / 20;
          break;
        case Mode::Upper:
          s = fs + ls * (n - i);
          t = ss + ls - ls * (n - i) / 20;
          break;
        case Mode::Middle:
          s = fs + ls * (half - i);
          t = ss + ls / 2 - ls * (half - i) / 20;
          break;
      }
      // No return can claim a negative amount, so the splits must lie within -m and m. A row
      // reaching past m is shifted down whole, keeping its step; should its start then fall below
      // -m, the clamp in `consider` catches it.
      if (s < -m) s = -m;
      if (s + 20 * t > m) s = m - 20 * t;
      if (t < 0.01) {
        // By cents to the row's end; the end itself is the last candidate.
        for (int j = 0; j <= 20; ++j) {
          // With `t` below a cent the row is shorter than 0.20, so 21 candidates are enough to
          // reach its end. A `t` of 0.004 means a row of 0.08.
          const double x = s + 0.01 * j;
          if (!consider(x, m)) return std::nullopt;
          if (x >= s + 20 * t) {
            if (!consider(s + 20 * t, m)) return std::nullopt;
            break;
          }
        }
        return best;
      }
      for (int j = 0; j <= 20; ++j)
        if (!consider(s + t * j, m)) return std::nullopt;
    }
    // The next window takes its split range and step from the last row tried and its level range
    // from all rows, centred on the best pair. The step just used becomes the reach of the next
    // level, which divides it by 10 or 20 again.
    w = {s, s + 20 * t, best.split, t, first, first + 20 * ls, best.level, ls};
  }
  return best;
}

// Counts how often the top, in cents, can be divided by 20 before it is no more than 1, and adds
// one. A top of 1100 runs 110000, 5500, 275, 13.75, 0.6875 and gives 5; a top of 0 gives 1.
int searchLevels(double top) {
  int n = 0;
  for (double v = 100 * top; v > 1; v /= 20) ++n;
  return n + 1;
}

// The level is settled first because the split's range depends on it. The two ends are sorted
// since levels may run downwards and `std::clamp` needs them in order. With one return the split
// is not free: it is always -m.
std::pair<double, double> Range::clamp(double x, double m) const {
  m = std::clamp(m, std::min(low, high), std::max(low, high));
  x = two ? std::clamp(x, -std::fabs(m), std::fabs(m)) : -m;
  return {x, m};
}

}  // namespace donation

namespace {

using namespace donation;

// The order must match the values listed in `writeReturn`: both carry-forwards, then the three
// transfers.
constexpr const char* kFields[] = {"chart04_carry", "chart04_carry_1", "transferTo1", "transferTo1_1", "transferTo2"};

// Keeps a grid of real balances and shows values read off it while the sliders move, so a slider
// step writes nothing to the returns. `genList` fills the grid, `changeClaim` blends it into the
// curve of one claim level, and `changeSplit` reads that curve at the split. Only `evaluate`, and
// `best` and `apply` through it, leave the shown choice in the returns.
class DonationPlanner final : public Planner {
 public:
  explicit DonationPlanner(Engine& e) : Planner(e, PlannerKind::Donation) {}

  const char* formShown() const override { return "DONATION"; }
  const char* helpPage() const override { return "donation.htm"; }
  const char* title() const override { return "Donation and Gift Planner"; }
  bool hasBest() const override { return true; }
  bool hasApply() const override { return true; }
  bool hasClaimSlider() const override { return true; }
  std::span<const ChartPoint> gridPoints() const override { return grid_; }
  std::span<const double> claimLevels() const override { return levels_; }
  const char* bestQuestion() const override {
    return "Searching for best value could take a few minutes.\nDo you want to continue?";
  }
  // One step per split and row for each search level: a top of 1100 has 5 levels and plans 441 * 5
  // = 2205 steps.
  int bestStepsPlanned() const override { return kPoints * kPoints * searchLevels(top()); }

  // The slider's width follows the share of the top that is claimed. At a width of 1000 and half
  // the top, two returns get a slider of 600 starting at 200; one return gets only the left half
  // of it, 200 to 500, as its split is never positive.
  SliderFrame splitSliderFrame(double left, double width) const override {
    const double q = top() != 0 ? claimValue_ / top() : 0;
    if (!s_.two) {
      const double w = (0.8 * width * q + 0.1 * width * 2) / 2;
      return {left + width / 2 - w, w};
    }
    const double w = 0.8 * width * q + 0.2 * width;
    return {left + width / 2 - w / 2, w};
  }

  // The steps depend on their order: the user's transfers and carry-forwards are read, the
  // transfers cleared, the carry-forwards read again and cleared, and only then are the available
  // amounts read. Each stage finishes in both returns before the next begins. The levels, the grid
  // and the sliders follow from those amounts.
  void genList() override {
    e_.info("Generating Donations and Gifts Chart...");
    s_.two = e_.taxpayerNumber == 2;
    for (int i = 1; i <= 8; ++i) clearText(name(i));
    // The user's own choices, for Apply's message and for Close.
    for (int k = 0; k < 2; ++k) {
      if (!isPrepared(k)) continue;
      returnTotal_[k] = balance(ret(k));
      carryC_[k] = readD(k, "chart04_carry");
      carryU_[k] = readD(k, "chart04_carry_1");
      s_.r[static_cast<std::size_t>(k)].to = {readD(k, "transferTo1"), readD(k, "transferTo1_1"),
                                              readD(k, "transferTo2")};
    }
    for (int k = 0; k < 2; ++k)
      if (isPrepared(k))
        for (const char* f : {"transferTo1", "transferTo1_1", "transferTo2"}) write(ret(k), "DONATION", f, 0);
    for (int k = 0; k < 2; ++k) {
      if (!isPrepared(k)) continue;
      ReturnAmounts& r = s_.r[static_cast<std::size_t>(k)];
      r.from = {readD(k, "transferFrom1"), readD(k, "transferFrom1_1"), readD(k, "transferFrom2")};
      // Read after the transfers were cleared, unlike the amounts kept above for Apply's message.
      // This is the value `writeApplied` writes until a choice has been applied.
      carry_[k] = {readD(k, "chart04_carry"), readD(k, "chart04_carry_1")};
    }
    for (int k = 0; k < 2; ++k)
      if (isPrepared(k))
        for (const char* f : {"chart04_carry", "chart04_carry_1"}) write(ret(k), "DONATION", f, 0);
    double usTotal = 0, nonCarry = 0;
    for (int k = 0; k < 2; ++k) {
      if (!isPrepared(k)) continue;
      ReturnAmounts& r = s_.r[static_cast<std::size_t>(k)];
      r.transfer = {readD(k, "transfer1_available"), readD(k, "transfer1_available_1"),
                    readD(k, "transfer2_available")};
      r.carry = {readD(k, "chart04_available"), readD(k, "chart04_available_1")};
      r.usLimit = readD(k, "US_donation_limit");
      r.nonCarry = readD(k, "chart03_amount1");
      usTotal += readD(k, "chart01_total_1") + readD(k, "chart03_total_1");
      nonCarry += readD(k, "chart03_amount1") + readD(k, "chart03_amount1_1");
    }
    usLimits(s_, usTotal);
    nonCarry_ = nonCarry;
    double avail = 0;
    for (const ReturnAmounts& r : s_.r) avail += r.transfer[kRegular] + r.transfer[kSecond];
    // Half of everything the family could claim, as a level is half its claim: 1700 of regular and
    // second gifts with 500 of U.S. gifts give a top of 1100.
    s_.top = std::max(0.0, (avail + s_.maxValueUS) / 2);
    const auto levels = donation::claimLevels(nonCarry_, s_.top);
    std::copy(levels.begin(), levels.end(), levels_.begin());
    // Taken back from the last level, so the allocation and the grid use the very same number
    // despite rounding.
    s_.top = levels_[kPoints - 1];
    // The state at opening, against which `appliedReturns` later tells which returns were changed.
    opening_ = restoreState();

    grid_.assign(kPoints * kPoints, {});
    // All 441 evaluations on the calculation's stack, not each store apart.
    runOnBigStack([&] { grid(); });
    largest_ = largestResult(grid_);
    // The sheet opens on the returns as they were; only Evaluate writes.
    putBack();
    maxValue_ = top();

    const double sr = static_cast<double>(slider_.rate = claimSlider_.rate = scrollRateFor(top(), false));
    // Entry 420 of the grid is the first split of the highest level and entry 440 its last. One
    // extra step at either end makes the full range reachable after truncation: a top of 2500 at a
    // rate of 2 gives -1251 to 1251, and `changeSplit` cuts the resulting 2502 back to 2500.
    slider_.min = truncate(grid_[(kPoints - 1) * kPoints].input / sr) - 1;
    slider_.max = truncate(grid_[kPoints * kPoints - 1].input / sr) + 1;
    // Opens at the lowest split and, below, the highest claim: the current return claims
    // everything.
    slider_.value = slider_.min;
    claimSlider_.min = std::max<std::int64_t>(0, truncate(nonCarry_ / 2 / sr - 1));
    claimSlider_.max = truncate(top() / sr + 1);
    // Less available than the oldest year's gifts: the levels run downwards.
    claimSlider_.min = std::min(claimSlider_.min, claimSlider_.max);
    claimSlider_.value = claimSlider_.max;
    changeClaim();
    e_.info("");
  }

  // Each row runs from -a to a in steps of a / 10; a level of 500 gives -500, 0 and 500 at j = 0,
  // 10 and 20. With one return the 21 points of a row are the same pair, so `balancesAt`
  // calculates it once and takes the others from its cache.
  void grid() {
    for (int i = 0; i < kPoints; ++i) {
      const double a = levels_[static_cast<std::size_t>(i)];
      for (int j = 0; j < kPoints; ++j) {
        ChartPoint& p = grid_[static_cast<std::size_t>(i * kPoints + j)];
        p.input = s_.two ? j * a / 10 - a : -a;
        const auto [mine, theirs] = balancesAt(p.input, a);
        p.current = mine;
        p.other = theirs;
        p.family = mine + theirs;
      }
    }
  }

  void setClaimSlider(std::int64_t v) override {
    claimSlider_.value = claimSlider_.clamp(v);
    changeClaim();
  }

  void setSlider(std::int64_t v) override {
    slider_.value = slider_.clamp(v);
    changeSplit();
  }

  // Writes the choice into the returns and shows the balances calculated from it, next to the
  // interpolated ones. The pair is remembered so that a cancelled search can write it again.
  void evaluate() override {
    writeAt(currValue_, claimValue_);
    evaluated_ = {currValue_, claimValue_};
    const double a = balance(current()), b = s_.two ? balance(spouse()) : 0;
    setMoney(name(4), a + b);
    setMoney(name(5), a);
    setMoney(name(6), b);
  }

  std::optional<BestValue> best(const SearchControl& control) override {
    if (!control.confirmed && e_.getMsgBox(bestQuestion()) != 1) return std::nullopt;
    // The grid's lowest family balance; of equal ones the smaller claim.
    std::size_t b = 0;
    for (std::size_t k = 1; k < grid_.size(); ++k)
      if (grid_[k].family < grid_[b].family ||
          (grid_[k].family == grid_[b].family && levels_[k / kPoints] < levels_[b / kPoints]))
        b = k;
    // The search starts at the grid's best pair. Its first split step is the grid's own, a tenth
    // of the level, while the first level reach is a fifth of the whole range, which is four grid
    // steps.
    const double xs = grid_[b].input, ms = levels_[b / kPoints];
    // The difference afterwards counts only pairs that were really calculated; those found in the
    // cache add nothing.
    const int before = evaluations_;
    int steps = 0;
    std::optional<Found> result;
    runOnBigStack([&] {
      result = donation::search({-ms, ms, xs, ms / 10, levels_[0], top(), ms, (top() - levels_[0]) / 5},
                                {levels_[0], top(), s_.two}, searchLevels(top()),
                                [this](double x, double a) { return familyAt(x, a); },
                                [&] {
                                  if (control.cancelled()) return false;
                                  if (control.progress) control.progress(++steps);
                                  return true;
                                });
    });
    std::optional<BestValue> found;
    if (result) found = BestValue{result->split, result->family, evaluations_ - before, result->level};
    if (!found) {
      // Cancelled: the returns go back to what Evaluate last left in them.
      putBack();
      if (evaluated_) writeAt(evaluated_->first, evaluated_->second);
      return std::nullopt;
    }
    const double sr = static_cast<double>(slider_.rate);
    // The claim goes first because moving it rescales the split slider's range and value.
    setClaimSlider(roundAway(found->claim / sr));
    setSlider(roundAway(found->input / sr));
    setMoney(name(7), found->claim - found->input);
    setMoney(name(8), found->input + found->claim);
    for (int i = 1; i <= 3; ++i) clearText(name(i));
    // The sliders only hold whole steps: at a rate of 2 a claim of 1234.56 becomes step 617, or
    // 1234. The exact pair is put back here so that `evaluate` writes what the search found. The
    // interpolated texts were cleared because they belong to the rounded position.
    currValue_ = valueBuff_ = found->input;
    claimValue_ = found->claim;
    evaluate();
    return found;
  }

  // The choice is written first, since the question quotes differences between the returns as they
  // now stand and the totals kept earlier. Without consent the kept values stay as they were. With
  // it they become the new baseline, so a second Apply reports only its own change.
  bool apply() override {
    evaluate();
    const double a1 = balance(current()), a2 = s_.two ? balance(spouse()) : 0;
    const double c1 = readD(0, "chart04_carry"), u1 = readD(0, "chart04_carry_1");
    const double c2 = s_.two ? readD(1, "chart04_carry") : 0, u2 = s_.two ? readD(1, "chart04_carry_1") : 0;
    // Locale-free: the GUI's C locale would print a decimal comma.
    const std::string question =
        "Do you want to apply current Donations and Gifts (shown in the planner) to the tax "
        "returns?\n\n(It will reduce your tax owing / increase your tax refund by: " +
        formatFixed(returnTotal_[0] + returnTotal_[1] - a1 - a2, 2) +
        "\n It will also increase your donation and gift carry forward by: CAD " +
        formatFixed(c1 + c2 - carryC_[0] - carryC_[1], 2) + "  USD " +
        formatFixed(u1 + u2 - carryU_[0] - carryU_[1], 2) + ")";
    if (!askApply(question)) return false;
    const auto [x, a] = clamped(currValue_, claimValue_);
    // Worked out for both returns before the loop replaces the kept transfers, because with one
    // return `allocate` reads them.
    const Allocation v = allocate(s_, x, a);
    for (int k = 0; k < (s_.two ? 2 : 1); ++k) {
      s_.r[static_cast<std::size_t>(k)].to = v.to[static_cast<std::size_t>(k)];
      carry_[k] = v.carry[static_cast<std::size_t>(k)];
    }
    // The one-return U.S. carry-forward reads the transfers kept for Close.
    cache_.clear();
    returnTotal_[0] = a1;
    returnTotal_[1] = a2;
    carryC_[0] = c1;
    carryU_[0] = u1;
    carryC_[1] = c2;
    carryU_[1] = u2;
    return true;
  }

  ChartDrawing draw(double w, double h) const override {
    ChartDrawing d;
    d.fills.push_back({0, 0, w, h, Ink::White});
    drawOutsideBands(d, w, h);
    Scales s;
    s.xbase = truncate(0.5 * w);
    s.ybase = truncate(0.45 * h);
    // Four times the top fills 0.9 of the width, leaving room for a claim bar from -2 * top to 2 *
    // top. The curves, from -top to top, take 225 to either side of the middle on a width of 1000.
    // Vertically the largest balance takes 0.4 of the height; zero ranges get a scale of 0 instead
    // of a division by zero.
    s.xrate = top() > 0 ? 0.9 * w / (4 * top()) : 0;
    s.yrate = largest_ > 0 ? (h / 2) / largest_ * 0.8 : 0;
    const auto X = [&](double v) { return static_cast<double>(s.x(v)); };
    const auto Y = [&](double v) { return static_cast<double>(s.y(v)); };
    const auto yb = static_cast<double>(s.ybase);
    drawAxes(d, s, w, h);
    const double l1 = s_.r[0].usLimit, l2 = s_.r[1].usLimit;
    if (grid_.size() == static_cast<std::size_t>(kPoints * kPoints)) {
      if (!s_.two) {
        // One return: a single curve over the claim levels.
        for (int i = 1; i < kPoints; ++i) {
          const ChartPoint& a = grid_[static_cast<std::size_t>((i - 1) * kPoints)];
          const ChartPoint& b = grid_[static_cast<std::size_t>(i * kPoints)];
          d.strokes.push_back({X(a.input), Y(a.family), X(b.input), Y(b.family), Ink::Blue, 0});
        }
        if (l1 != 0) d.strokes.push_back({X(-l1), 0.05 * h, X(-l1), 0.9 * h, Ink::Cyan, 0});
      } else {
        if (l1 != 0) d.strokes.push_back({X(-l1), 0.05 * h, X(-l1), 0.9 * h, Ink::Cyan, 0});
        if (l2 != 0) d.strokes.push_back({X(l2), 0.05 * h, X(l2), 0.9 * h, Ink::Cyan, 0});
        drawCurves(d, s, points_);
      }
    }
    // The family claim as a bar around the split, its U.S. part in cyan.
    const double from = currValue_ - claimValue_, to = currValue_ + claimValue_;
    d.strokes.push_back({X(from), yb, X(to), yb, Ink::Blue, 5});
    if (l1 + l2 != 0) {
      const double us = 2 * claimValue_ > s_.maxValueUS ? s_.maxValueUS : 2 * claimValue_;
      // The U.S. part is first laid around zero by the two limits, then pushed inside the bar.
      // Limits of 300 and 200 with a U.S. claim of 400 start at -240; a bar from -100 to 300 moves
      // that start to -100.
      double start = -us * l1 / (l1 + l2);
      if (start < from) start = from;
      if (start + us > to) start = to - us;
      d.strokes.push_back({X(start), yb, X(start) + us * s.xrate, yb, Ink::Cyan, 5});
    }
    if (points_.size() == static_cast<std::size_t>(kPoints)) {
      const double v = balanceAt(points_, currValue_);
      const double xv = X(currValue_);
      if (v > 0) d.strokes.push_back({xv, Y(v), xv, yb, Ink::Blue, 0});
      else d.strokes.push_back({xv, yb, xv, Y(v), Ink::Blue, 0});
    }
    return d;
  }

 protected:
  void showAtSlider() override { changeSplit(); }

  // Writes the kept amounts, not the slider's: those read by `genList`, or the last ones applied.
  void writeApplied() override {
    for (int k = 0; k < (s_.two ? 2 : 1); ++k) {
      Allocation v;
      v.to[static_cast<std::size_t>(k)] = s_.r[static_cast<std::size_t>(k)].to;
      v.carry[static_cast<std::size_t>(k)] = carry_[k];
      writeReturn(k, v);
    }
  }

  // Exact comparison is enough here, as both sides are stored copies and an untouched value stays
  // identical.
  std::vector<int> appliedReturns() const override {
    std::vector<int> out;
    const RestoreState now = restoreState();
    for (int k = 0; k < (s_.two ? 2 : 1); ++k)
      if (now.to[static_cast<std::size_t>(k)] != opening_.to[static_cast<std::size_t>(k)] ||
          now.carry[static_cast<std::size_t>(k)] != opening_.carry[static_cast<std::size_t>(k)])
        out.push_back(ret(k));
    return out;
  }

 private:
  struct RestoreState {
    std::array<std::array<double, 3>, 2> to{};
    std::array<std::array<double, 2>, 2> carry{};
  };

  double top() const { return levels_[kPoints - 1]; }
  std::string name(int i) const { return "donationText" + std::to_string(i); }
  // Return k: 0 the current return, 1 the other.
  int ret(int k) const { return k == 0 ? current() : spouse(); }
  bool isPrepared(int k) const { return k == 0 || s_.two; }
  double readD(int k, const char* field) const { return read(ret(k), "DONATION", field); }

  RestoreState restoreState() const {
    RestoreState s;
    for (std::size_t k = 0; k < 2; ++k) {
      s.to[k] = s_.r[k].to;
      s.carry[k] = carry_[k];
    }
    return s;
  }

  // The carry-forwards first: the transfers' limits follow them.
  void writeReturn(int k, const Allocation& v) {
    const auto& carry = v.carry[static_cast<std::size_t>(k)];
    const auto& to = v.to[static_cast<std::size_t>(k)];
    const double values[] = {carry[0], carry[1], to[0], to[1], to[2]};
    for (std::size_t f = 0; f < std::size(kFields); ++f) write(ret(k), "DONATION", kFields[f], values[f]);
  }

  // A try kept within its range: the claim level between the lowest and the
  // highest level, the split within the claim (with one return exactly -level).
  std::pair<double, double> clamped(double x, double a) const { return Range{levels_[0], top(), s_.two}.clamp(x, a); }

  void writeAt(double x, double a) {
    std::tie(x, a) = clamped(x, a);
    const Allocation v = allocate(s_, x, a);
    for (int k = 0; k < (s_.two ? 2 : 1); ++k) writeReturn(k, v);
  }

  // Both balances at a split and claim level. The returns hold nothing but
  // what the allocation writes, so a pair already tried is not written again.
  std::pair<double, double> balancesAt(double x, double a) {
    std::tie(x, a) = clamped(x, a);
    const auto key = std::make_pair(x, a);
    if (const auto it = cache_.find(key); it != cache_.end()) return it->second;
    writeAt(x, a);
    ++evaluations_;
    const std::pair<double, double> out{balance(current()), s_.two ? balance(spouse()) : 0};
    cache_.emplace(key, out);
    return out;
  }

  double familyAt(double x, double a) {
    const auto [mine, theirs] = balancesAt(x, a);
    return mine + theirs;
  }

  // The claim slider moved.
  void changeClaim() {
    const double sr = static_cast<double>(slider_.rate);
    const double base = nonCarry_ / 2;
    // The slider's extra end steps are cut back to the range. Where the base lies above the top,
    // the top wins because it is checked last.
    claimValue_ = static_cast<double>(claimSlider_.value) * sr;
    if (claimValue_ < base) claimValue_ = base;
    if (claimValue_ > top()) claimValue_ = top();
    // Taken before the range below changes; the split is to keep its relative position, not its
    // amount.
    const double p = static_cast<double>(slider_.value) * sr, pmax = static_cast<double>(slider_.max) * sr;
    // The split slider spans the splits of this claim level.
    const double q = top() != 0 ? claimValue_ / top() : 0;
    // At half of a top of 2500 and a rate of 2 the range becomes -626 to 626. A slider at -500 of
    // 1251 moves to -250 of 626.
    const std::int64_t lo = truncate(grid_[(kPoints - 1) * kPoints].input / sr * q);
    const std::int64_t hi = truncate(grid_[kPoints * kPoints - 1].input / sr * q);
    if (!s_.two) {
      slider_.min = slider_.max = slider_.value = lo;
    } else {
      slider_.min = lo - 1;
      slider_.max = hi + 1;
      slider_.value = p == 0 || pmax == 0 ? 0 : truncate(p / pmax * static_cast<double>(slider_.max));
      slider_.value = slider_.clamp(slider_.value);
    }
    // The curve must be rebuilt before `changeSplit`, which reads its values from `points_`.
    const auto curve = blend(grid_, stageOf(levels_, claimValue_, nonCarry_));
    points_.assign(curve.begin(), curve.end());
    changeSplit();
  }

  // The split slider moved: the values read off the blended curves.
  void changeSplit() {
    const double sr = static_cast<double>(slider_.rate);
    currValue_ = static_cast<double>(slider_.value) * sr;
    if (currValue_ > claimValue_) currValue_ = claimValue_;
    if (currValue_ < -claimValue_) currValue_ = -claimValue_;
    valueBuff_ = currValue_;
    const double step = claimValue_ / 10;
    // The points lie a tenth of the claim apart with point 10 at a split of 0. A claim of 500 and
    // a split of 120 give a step of 50 and point 12, which stands at 100; the fraction is then
    // 0.4. Point 20 is read alone, having no next one. A claim of 0 has no step and reads point 0.
    const std::int64_t k = step == 0 ? 0 : truncate(currValue_ / step) + 10;
    setMoney(name(7), claimValue_ - currValue_);
    setMoney(name(8), currValue_ + claimValue_);
    if (k > kPoints - 1 || k < 0 || points_.size() != static_cast<std::size_t>(kPoints)) return;
    const auto at = [&](std::int64_t i) -> const ChartPoint& { return points_[static_cast<std::size_t>(i)]; };
    double family, mine, theirs;
    if (k >= kPoints - 1) {
      family = at(k).family;
      mine = at(k).current;
      theirs = at(k).other;
    } else {
      const double f = step == 0 ? 0 : (currValue_ - at(k).input) / step;
      family = at(k).family + (at(k + 1).family - at(k).family) * f;
      mine = at(k).current + (at(k + 1).current - at(k).current) * f;
      theirs = at(k).other + (at(k + 1).other - at(k).other) * f;
    }
    setMoney(name(1), family);
    setMoney(name(2), mine);
    setMoney(name(3), theirs);
    // The balances shown by `evaluate` belong to the previous position and no longer fit.
    for (int i = 4; i <= 6; ++i) clearText(name(i));
  }

  Setup s_;
  std::array<double, kPoints> levels_{};
  std::vector<ChartPoint> grid_;
  double largest_ = 0;
  double nonCarry_ = 0;
  double returnTotal_[2] = {0, 0};
  double carryC_[2] = {0, 0};
  double carryU_[2] = {0, 0};
  // Carry-forwards that `writeApplied` restores; the matching transfers are kept in `s_`.
  std::array<double, 2> carry_[2] = {};
  RestoreState opening_;
  // Balances by split and claim level. The entries hold only while the amounts in `s_` that the
  // allocation reads stay the same, so `apply` empties it.
  std::map<std::pair<double, double>, std::pair<double, double>> cache_;
  int evaluations_ = 0;
  std::optional<std::pair<double, double>> evaluated_;
};

}  // namespace

// Gives null, without a planner, when the ID check fails or when no return has anything to claim.
std::unique_ptr<Planner> openDonation(Engine& e) {
  if (!checkID(e)) return nullptr;
  showPlannerForm(e, "DONATION");
  double total = 0;
  for (int r : e.taxpayerNumber == 2 ? std::vector<int>{e.currTaxpayer, 1 - e.currTaxpayer}
                                     : std::vector<int>{e.currTaxpayer})
    for (const char* f : {"chart04_available", "chart03_amount1", "chart04_available_1", "chart03_amount1_1"})
      total += e.getNum(f, "DONATION", 0, r);
  if (total == 0) {
    e.MsgBox("Total donation and gift on tax return(s) are zero.\nPlease first enter your donation and gift before "
             "running Donation and Gift Planner.");
    showPlannerForm(e, "DONATION");
    return nullptr;
  }
  // DONATION is switched on in each prepared return before the returns are
  // taken for Close, so that a copy made now is put back too (it stays on).
  for (int r = 0; r < e.taxpayerNumber; ++r) switchOnIn(e, r, "DONATION");
  // `genList` reads and writes the form in the returns, so it must come after the form has been
  // switched on.
  auto p = std::make_unique<DonationPlanner>(e);
  p->genList();
  return p;
}

}  // namespace qbl::planner
