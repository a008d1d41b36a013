// The arithmetic every planner chart shares: the 21 evaluation points, the
// slider's steps, the values read off the curves at the slider, and the
// view's scales. No GUI: the window only paints what chartdraw.h lays out.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "planner/chartdraw.h"

namespace qbl::planner {

inline constexpr int kPoints = 21;

// One evaluation: the input written and the balances read back (family the
// sum of both returns; a single-return planner keeps only `family`).
struct ChartPoint {
  double input = 0;
  double family = 0;
  double current = 0;
  double other = 0;
};

// Halves away from zero, as the planners round.
std::int64_t roundAway(double v);
// Toward zero.
std::int64_t truncate(double v);

// Dollars of input per slider step: 1 up to 1000, else maxValue / 1000
// rounded (the RRSP chart) or truncated (the others).
std::int64_t scrollRateFor(double maxValue, bool rounded);

struct SliderRange {
  std::int64_t min = 0;
  std::int64_t max = 0;
  std::int64_t value = 0;
  std::int64_t rate = 1;
  std::int64_t clamp(std::int64_t v) const { return v < min ? min : v > max ? max : v; }
};

// The values at an input read off the curves. `shown` is false when the input
// lies past the last point (nothing is shown then) or the grid is empty.
struct AtInput {
  bool shown = false;
  int k = 0;  // the nearest point
  double family = 0;
  double current = 0;
  double other = 0;
  // RRSP: the first point's balance and the marginal rate of the segment used.
  double first = 0;
  double marginal = 0;
};

// Nearest point k = round(value / step) + offset, then the segment from point k
// to point k + 1 (point 20 alone at the end). A zero step (a range of 0) reads
// point `offset` and never anything outside the 21 points.
AtInput valuesAt(std::span<const ChartPoint> points, double value, double step, int offset = 0);

// The combined curve at x: the first point not below x and the line through it
// and the next; point 20's value from there on.
double yValue(std::span<const ChartPoint> points, double x);

// View scales of a chart of width W and height H.
struct Scales {
  std::int64_t xbase = 0;
  std::int64_t ybase = 0;
  double xrate = 0;
  double yrate = 0;
  std::int64_t x(double v) const { return truncate(static_cast<double>(xbase) + v * xrate); }
  std::int64_t y(double v) const { return truncate(static_cast<double>(ybase) + v * yrate); }
};

// The largest absolute result of the three curves (the vertical range of the
// two-return charts).
double largestResult(std::span<const ChartPoint> points);

// The point with the lowest family balance; the first of equal ones wins.
int bestPoint(std::span<const ChartPoint> points);

// Two amounts are one when they agree to four decimals (the searches' window
// edges).
bool sameToFourPlaces(double a, double b);

// The two axes through the scales' origin.
void drawAxes(ChartDrawing& d, const Scales& s, double w, double h);
// The family (red), current (blue) and other (green) curves of the two-return charts.
void drawCurves(ChartDrawing& d, const Scales& s, std::span<const ChartPoint> points);
// The parts of a symmetric chart's view outside the points' span.
void drawOutsideBands(ChartDrawing& d, double w, double h);

}  // namespace qbl::planner
