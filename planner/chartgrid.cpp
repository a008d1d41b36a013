/*
 * Holds the stateless arithmetic and drawing steps of the charts: reading curves between evaluated
 * points, finding extremes, and turning amounts into strokes and fills. A chart fills its points
 * first, derives slider rate and scales from them, then reads values and appends to a drawing. The
 * drawing functions only append, so the caller's order decides what covers what within each list.
 */
#include "planner/chartgrid.h"

#include <algorithm>
#include <cmath>

namespace qbl::planner {

std::int64_t roundAway(double v) { return static_cast<std::int64_t>(std::round(v)); }

std::int64_t truncate(double v) { return static_cast<std::int64_t>(std::trunc(v)); }

// A maximum of 2500 gives a rate of 3 when rounded and 2 when truncated.
std::int64_t scrollRateFor(double maxValue, bool rounded) {
  if (maxValue <= 1000) return 1;
  return rounded ? roundAway(maxValue / 1000) : truncate(maxValue / 1000);
}

AtInput valuesAt(std::span<const ChartPoint> points, double value, double step, int offset) {
  AtInput at;
  if (points.size() < static_cast<std::size_t>(kPoints)) return at;
  const int last = kPoints - 1;
  // A range of 0 has no grid step: its points all stand at one input.
  int k = step != 0 ? static_cast<int>(roundAway(value / step)) + offset : offset;
  if (k > last) return at;
  k = std::max(k, 0);
  at.shown = true;
  at.k = k;
  at.first = points[0].family;
  if (k == last || step == 0) {
    at.family = points[static_cast<std::size_t>(k)].family;
    at.current = points[static_cast<std::size_t>(k)].current;
    at.other = points[static_cast<std::size_t>(k)].other;
    if (step != 0) at.marginal = (points[last - 1].family - points[last].family) / step;
  } else {
    const ChartPoint& a = points[static_cast<std::size_t>(k)];
    const ChartPoint& b = points[static_cast<std::size_t>(k + 1)];
    // `k` is the nearest point, so `t` can be negative. With a step of 100 and a value of 260, `k`
    // is 3 and `t` is -0.4: the line through points 3 and 4 is extended backwards.
    const double t = (value - a.input) / step;
    at.family = a.family + (b.family - a.family) * t;
    at.current = a.current + (b.current - a.current) * t;
    at.other = a.other + (b.other - a.other) * t;
    // The fall of the family balance per dollar of input; a rising balance is shown as 0 further
    // down.
    at.marginal = (a.family - b.family) / step;
  }
  at.marginal = std::max(at.marginal, 0.0);
  return at;
}

// The points must stand in rising order of input, since the walk stops at the first one not below
// x.
double yValue(std::span<const ChartPoint> points, double x) {
  if (points.size() < static_cast<std::size_t>(kPoints)) return 0;
  std::size_t i = 0;
  while (i < points.size() && points[i].input < x) ++i;
  if (i >= kPoints - 1) return points[kPoints - 1].family;
  const ChartPoint& a = points[i];
  const ChartPoint& b = points[i + 1];
  if (a.family == b.family || a.input == b.input) return a.family;
  return a.family + (b.family - a.family) * (x - a.input) / (b.input - a.input);
}

double largestResult(std::span<const ChartPoint> points) {
  double m = 0;
  for (const ChartPoint& p : points)
    m = std::max({m, std::fabs(p.family), std::fabs(p.current), std::fabs(p.other)});
  return m;
}

// An empty span also gives 0, so the caller must know that there are points before using the
// index.
int bestPoint(std::span<const ChartPoint> points) {
  int best = 0;
  for (std::size_t i = 1; i < points.size(); ++i)
    if (points[i].family < points[static_cast<std::size_t>(best)].family) best = static_cast<int>(i);
  return best;
}

// Both sides are rounded before they are compared: 0.00006 and 0.00014 agree, while 0.00004 and
// 0.00006 do not.
bool sameToFourPlaces(double a, double b) { return roundAway(a * 10000) == roundAway(b * 10000); }

void drawAxes(ChartDrawing& d, const Scales& s, double w, double h) {
  const auto xb = static_cast<double>(s.xbase), yb = static_cast<double>(s.ybase);
  d.strokes.push_back({xb, 0.05 * h, xb, 0.9 * h, Ink::Black, 0});
  d.strokes.push_back({0.05 * w, yb, 0.95 * w, yb, Ink::Black, 0});
}

void drawCurves(ChartDrawing& d, const Scales& s, std::span<const ChartPoint> points) {
  auto curve = [&](double ChartPoint::*result, Ink ink) {
    for (std::size_t i = 1; i < points.size(); ++i) {
      const ChartPoint& a = points[i - 1];
      const ChartPoint& b = points[i];
      d.strokes.push_back({static_cast<double>(s.x(a.input)), static_cast<double>(s.y(a.*result)),
                           static_cast<double>(s.x(b.input)), static_cast<double>(s.y(b.*result)), ink, 0});
    }
  };
  curve(&ChartPoint::family, Ink::Red);
  curve(&ChartPoint::current, Ink::Blue);
  curve(&ChartPoint::other, Ink::Green);
}

// On a view 1000 wide the bands cover 0 to 272.5 and 727.5 to 1000, just outside a span of 225 to
// either side of the middle.
void drawOutsideBands(ChartDrawing& d, double w, double h) {
  const double band = w / 4 + 0.0225 * w;
  d.fills.push_back({0, 0, band, h, Ink::Band});
  d.fills.push_back({0.75 * w - 0.0225 * w, 0, band, h, Ink::Band});
}

}  // namespace qbl::planner
