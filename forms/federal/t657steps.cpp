#include "forms/federal/t657steps.h"

#include <algorithm>
#include <cmath>

#include "engine/numtext.h"

namespace qbl::t657 {

namespace {

// A line holds its amount as the "%f" text it stores.
double stored(double v) {
  double readBack = 0;
  formatF(v, readBack);
  return readBack;
}
double lesser(double a, double b) { return b < a ? b : a; }

constexpr int kStepG = 6, kStepH = 7;
constexpr Mask kSteps2017 = stepBit(kStepG) | stepBit(kStepH);

// The earlier periods a reserve of T2017 can come from, each with the step
// whose own half of the reserves tells that the period has one: before 2014
// (a), 2014 (b), 2015 (c, and d for farm or fishing property disposed of
// after April 20, 2015), 2016 (e, and f for farm or fishing property).
struct Period {
  Mask steps;
  int reads;
};
constexpr Period kPeriods[] = {
    {stepBit(0), 0}, {stepBit(1), 1}, {stepBit(2), 2}, {stepBit(2) | stepBit(3), 3},
    {stepBit(4), 4}, {stepBit(4) | stepBit(5), 5},
};

}  // namespace

StepLines runSteps(const Amounts& a, Mask on) {
  StepLines lines;
  for (int i = 0; i < kStepCount; ++i) {
    const Step& s = kSteps[i];
    const bool isOn = (on & stepBit(i)) != 0;
    // What the step takes off its ceiling and carries (d, f, h: the step before).
    double carried = 0;
    double first = 0;
    switch (s.start) {
      case Start::Whole:
        first = isOn ? s.ceiling : 0;
        break;
      case Start::LessEarlier:
        for (int j = 0; j < i; ++j)
          if (on & stepBit(j)) carried += lines.result[j];
        first = isOn ? stored(s.ceiling - carried) : 0;
        carried = stored(carried);
        break;
      case Start::LessLatest:
        for (int j = 0; j < i; ++j)
          if (on & stepBit(j)) carried = lines.result[j];
        first = isOn ? stored(s.ceiling - carried) : 0;
        break;
      case Start::AtLeast: {
        const double room = lines.room[i - 1];
        carried = lines.result[i - 1];
        const bool reaches = a.annualLimit >= room && a.cumulativeLimit >= room && carried >= room;
        first = isOn && reaches ? stored(s.ceiling - carried) : 0;
        break;
      }
    }
    lines.first[i] = first;
    lines.room[i] = stored(std::max(0.0, first - a.chart2));
    const double within = lesser(lines.room[i], a.gains[i]);
    double amount = within;
    if (s.start != Start::Whole)
      amount = s.lesser ? lesser(a.gains[i], stored(within + carried)) : stored(within + carried);
    if (isOn && a.claims[i]) amount = lesser(amount, *a.claims[i]);
    lines.result[i] = isOn ? amount : 0;
  }
  return lines;
}

double deduction(const Amounts& a, Mask on) {
  const StepLines lines = runSteps(a, on);
  double v = 0;
  for (int i = kStepCount - 1; i >= 0; --i)
    if (on & stepBit(i)) {
      v = lines.result[i];
      break;
    }
  return std::min({v, a.annualLimit, a.cumulativeLimit});
}

Reading startingReading(const Amounts& a) {
  Reading r;
  bool any = false, same = true;
  double least = 0, firstFound = 0;
  Mask asked = 0;
  for (const Period& p : kPeriods) {
    if (a.gains[p.reads] <= 0) continue;
    const Mask on = p.steps | kSteps2017;
    const double d = deduction(a, on);
    asked |= p.steps;
    if (!any) {
      any = true;
      least = firstFound = d;
      r.on = on;
      continue;
    }
    if (std::abs(d - firstFound) >= 0.005) same = false;
    if (d < least) {
      least = d;
      r.on = on;
    }
  }
  if (any && !same) r.asked = asked;
  return r;
}

}  // namespace qbl::t657
