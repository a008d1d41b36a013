/*
 * Opens a tax planner over the engine's returns, lets a slider try amounts on them, and settles
 * what remains when it ends. Opening takes a snapshot of the returns and starts a session, and
 * both ways of ending restore the snapshot first. `close` then writes the plan if `askApply` got a
 * yes, while `abandon` writes nothing. `searchBest` is the shared narrowing search for the input
 * with the lowest family sum.
 */
#include "planner/planner.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "planner/plannerkinds.h"

namespace qbl::planner {

// Names match exactly, in lower case; anything else gives null.
std::optional<PlannerKind> plannerKindOf(std::string_view name) {
  if (name == "rrsp") return PlannerKind::RRSP;
  if (name == "pension") return PlannerKind::Pension;
  if (name == "medical") return PlannerKind::Medical;
  if (name == "donation") return PlannerKind::Donation;
  return std::nullopt;
}

std::unique_ptr<Planner> Planner::open(Engine& e, PlannerKind kind) {
  std::unique_ptr<Planner> p;
  switch (kind) {
    case PlannerKind::RRSP:
      p = openRRSP(e);
      break;
    case PlannerKind::Pension:
      p = openPension(e);
      break;
    case PlannerKind::Medical:
      p = openMedical(e);
      break;
    case PlannerKind::Donation:
      p = openDonation(e);
      break;
  }
  return p;
}

Planner::Planner(Engine& e, PlannerKind kind)
    : e_(e),
      kind_(kind),
      current_(e.currTaxpayer),
      snapshot_(std::make_unique<ReturnsSnapshot>(e)),
      session_(std::make_unique<WholeChange>(e)) {}

Planner::~Planner() {
  // A planner dropped while open (the program quitting) leaves no trace.
  if (!closed_) abandon();
}

// `maxValue_` must not be negative, since `std::clamp` needs its bounds in order. `valueBuff_`
// follows the clamped amount, so an out-of-range request leaves no trace in it.
void Planner::setSlider(std::int64_t v) {
  slider_.value = slider_.clamp(v);
  currValue_ = static_cast<double>(slider_.value * slider_.rate);
  currValue_ = std::clamp(currValue_, -maxValue_, maxValue_);
  valueBuff_ = currValue_;
  showAtSlider();
}

// Rounds `valueBuff_` to a slider step, and `setSlider` then overwrites it: with a rate of 100,
// 1260 becomes step 13 and `valueBuff_` 1300, if the range allows.
void Planner::placeSlider() {
  setSlider(slider_.clamp(roundAway(valueBuff_ / static_cast<double>(slider_.rate))));
}

std::optional<BestValue> Planner::best(const SearchControl&) { return std::nullopt; }

bool Planner::apply() { return false; }

// Only the answer 1 counts as yes. The returns are not written here: the flag and the date wait
// for `close`, which stamps the day of the yes rather than the day of closing.
bool Planner::askApply(std::string_view question) {
  if (e_.getMsgBox(question) != 1) return false;
  applied_ = true;
  appliedDate_ = e_.todayText();
  e_.saved = false;
  return true;
}

void Planner::putBack() {
  static constexpr std::string_view kMayStayOn[] = {"APPENDIX", "DONATION"};
  snapshot_->restore(kMayStayOn);
}

void Planner::close() {
  if (closed_) return;
  // Must come before `writeApplied`: restoring afterwards would wipe out the plan just written.
  putBack();
  if (applied_) {
    writeApplied();
    e_.saved = false;
    // The current return is amended by every Apply; the other one when its
    // own input moved.
    std::vector<int> amended = appliedReturns();
    if (std::find(amended.begin(), amended.end(), current()) == amended.end()) amended.push_back(current());
    for (int r : amended)
      e_.stampAmended(r, {}, appliedDate_);
  }
  session_.reset();
  closed_ = true;
}

// Drops the plan even after a yes in `askApply`, as `applied_` is not looked at.
void Planner::abandon() {
  if (closed_) return;
  putBack();
  session_.reset();
  closed_ = true;
}

PlannerText& Planner::text(std::string_view name) {
  for (PlannerText& t : texts_)
    if (t.name == name) return t;
  return texts_.emplace_back(PlannerText{std::string(name), {}, false});
}

std::string Planner::money(double v) const { return e_.fmt.format(v, 2); }

void Planner::setMoney(std::string_view name, double v, bool red) {
  PlannerText& t = text(name);
  t.text = money(v);
  t.red = red;
}

// `v` is a fraction: 0.25 is shown as 25 percent.
void Planner::setRate(std::string_view name, double v) {
  PlannerText& t = text(name);
  t.text = e_.fmt.format(v * 100, 2) + "%";
  t.red = false;
}

void Planner::clearText(std::string_view name) {
  PlannerText& t = text(name);
  t.text.clear();
  t.red = false;
}

void Planner::write(int ret, std::string_view form, std::string_view field, double v) {
  e_.setFieldValue(formatF(v), field, form, 0, ret);
}

double Planner::read(int ret, std::string_view form, std::string_view field) const {
  return e_.getNum(field, form, 0, ret);
}

double Planner::readSum(int ret, std::string_view form, std::string_view field) const {
  return e_.getFieldSumValue(field, form, ret);
}

namespace {
// Deep enough for any range the slider spans: each level divides the step by
// ten or twenty until it is below a cent.
constexpr int kMaxLevels = 64;
}  // namespace

// `c` is the best input so far and `d` the reach around it. Cancelling gives null, even when
// earlier levels had already found a best.
std::optional<BestValue> Planner::searchBest(double lo, double hi, double c, double d,
                                             const std::function<double(double)>& tryAt,
                                             const SearchControl& control) {
  const double low = lo, high = hi;
  BestValue out;
  // Every try stays within the planner's range.
  auto attempt = [&](double x, double& bestSum, double& bestAt) -> bool {
    if (control.cancelled()) return false;
    x = std::clamp(x, low, high);
    const double sum = tryAt(x);
    ++out.tries;
    if (control.progress) control.progress(out.tries);
    // Strictly less, so of equal sums the earlier try stays, which is the smaller input.
    if (sum < bestSum) {
      bestSum = sum;
      bestAt = x;
    }
    return true;
  };
  for (int level = 0; level < kMaxLevels; ++level) {
    // Inside the window the 21 tries span `d` on both sides: c = 500 and d = 100 give 400 to 600
    // by 10. If 470 wins, the next level runs from 460 to 480 by 1. A best at an edge has only one
    // side left to search, so 400 would give 400 to 410 by 0.5.
    double h, s;
    if (sameToFourPlaces(c, lo)) {
      h = d / 20;
      s = lo;
    } else if (sameToFourPlaces(c, hi)) {
      h = d / 20;
      s = hi - d;
    } else {
      h = d / 10;
      s = c - d;
    }
    if (control.cancelled()) return std::nullopt;
    s = std::clamp(s, low, high);
    double bestAt = s;
    double bestSum = tryAt(s);
    ++out.tries;
    if (h >= 0.01) {
      for (int i = 1; i <= 20; ++i)
        if (!attempt(s + i * h, bestSum, bestAt)) return std::nullopt;
      // The window shrinks here, while `low` and `high` keep the planner's full range for
      // clamping.
      lo = s;
      hi = s + 20 * h;
      c = bestAt;
      d = h;
      out.input = bestAt;
      out.family = bestSum;
      continue;
    }
    // Steps below a cent are pointless, so the last level walks 20 whole cents up from `s`.
    double x = s;
    for (int i = 1; i <= 20; ++i) {
      x = s + i * 0.01;
      if (!attempt(x, bestSum, bestAt)) return std::nullopt;
    }
    // The window's far end may fall between two cents, so it gets a try of its own.
    if (s + 20 * h <= x && !attempt(s + 20 * h, bestSum, bestAt)) return std::nullopt;
    out.input = bestAt;
    out.family = bestSum;
    return out;
  }
  return out;
}

}  // namespace qbl::planner
