/*
 * Turns seven totals of the return into the geometry of a bar chart. The amounts come from form T1
 * of the current taxpayer, and setValues keeps them and reports whether one changed. From the kept
 * values calUnit chooses the grid step and the gridlines, and layout calls it to place lines and
 * bars in view coordinates. Before the first setValues all amounts are 0 and the scale runs from 0
 * to 1.
 */
#include "editor/chart.h"

#include <cmath>

#include "engine/engine.h"

namespace qbl {

namespace {

// Gives 10^(d-1), and 1 for a d of 1 or less, so calUnit can divide by it even when getDigit
// returned 0.
double power(int d) {
  double p = 1;
  for (int i = 1; i < d; ++i) p *= 10;
  return p;
}

double roundUp(double x) {
  const double whole = std::floor(x);
  return whole == x ? x : whole + 1;
}

// The step factor s in tenths (1, 2, 5, 10, 20), so c / s is exact.
int stepTenths(int c) {
  if (c <= 1) return 1;
  if (c <= 3) return 2;
  if (c <= 7) return 5;
  if (c <= 15) return 10;
  return 20;
}

double finite(double v) { return std::isfinite(v) ? v : 0; }

}  // namespace

std::array<double, kChartBars> ChartValues::read(const Engine& e) {
  const int r = e.currTaxpayer;
  auto num = [&](const char* field) { return finite(e.getNum(field, "T1", 0, r)); };
  std::array<double, kChartBars> v{};
  v[0] = num("line150");
  v[1] = num("line236");
  v[2] = num("line260");
  v[3] = num("line420");
  v[4] = num("line428") + (e.currProvince == "YT" ? num("line432") : 0.0) - num("line479");
  v[5] = e.currProvince == "QC" ? num("line437_QC") + num("line476_QC") : num("line437") + num("line476");
  v[6] = num("line484_485");
  return v;
}

bool ChartValues::setValues(const Engine& e) { return setValues(read(e)); }

bool ChartValues::setValues(const std::array<double, kChartBars>& values) {
  bool changed = false;
  for (std::size_t i = 0; i < value_.size(); ++i) {
    // NaN must become 0 before the comparison: it differs from itself and would report a change on
    // every call.
    const double v = finite(values[i]);
    if (value_[i] != v) {
      value_[i] = v;
      changed = true;
    }
  }
  return changed;
}

double ChartValues::findMaxPositive() const {
  double m = 1;
  for (double v : value_)
    if (v > m) m = v;
  return m;
}

double ChartValues::findMinNegative() const {
  double m = 0;
  for (double v : value_)
    if (v < m) m = v;
  return -m;
}

int ChartValues::getDigit(double x) {
  int d = 0;
  double p = 1;
  // The test on p ends the loop for an infinite x. An x of 100 passes at p = 1, 10 and 100 and
  // gives 3.
  while (std::isfinite(p) && x / p >= 1) {
    ++d;
    p *= 10;
  }
  return d;
}

ChartScale ChartValues::calUnit() const {
  const double M = findMaxPositive();
  const double N = findMinNegative();
  const int dP = getDigit(M);
  const double pP = power(dP);
  const double cP = roundUp(M / pP);
  const int dN = getDigit(N);
  const double pN = power(dN);
  const double cN = roundUp(N / pN);

  ChartScale s;
  double c = 0;
  if (pP > pN) {
    c = cP;
    s.digits = dP;
  } else if (pP < pN) {
    c = cN;
    s.digits = dN;
  } else {
    // Both sides share one power, so the grid must hold the steps of both: 4500 and -2300 give 5 +
    // 3 = 8, with a grid step of 1000.
    c = cP + cN;
    s.digits = dP;
  }
  s.c = static_cast<int>(c);
  s.power = power(s.digits);
  const int tenths = stepTenths(s.c);
  s.step = tenths / 10.0;
  const double gridStep = s.power * tenths / 10.0;

  // The fewest whole steps that reach the most negative value.
  s.below = N > 0 ? static_cast<int>(std::ceil(N / gridStep)) : 0;
  while (s.below > 0 && (s.below - 1) * gridStep >= N) --s.below;
  while (s.below * gridStep < N) ++s.below;

  double L = (s.c * 10) / tenths + 1;  // M is at least 1
  // Adds lines for the smaller, negative side. With 45000 and -1200 the grid step is 5000, the
  // upper side needs 11 lines, and floor(11 + 1 + 0.24) gives 12, from -5000 to 50000.
  if (N > 0 && pP > pN) L = std::floor(L + 1 + N / (s.step * pP));
  if (M > 0 && pN > pP) L = std::floor(L + M / (s.step * pN));
  s.lines = static_cast<int>(L);

  s.bottom = std::trunc(-s.below * gridStep);
  s.top = s.bottom + (s.lines - 1) * gridStep;
  return s;
}

ChartLayout ChartValues::layout(double width, double height) const {
  const ChartScale s = calUnit();
  ChartLayout out;
  const double gridStep = s.power * s.step;
  out.gap = s.lines > 1 ? static_cast<int>(height / (s.lines - 1)) : 0;
  for (int i = 0; i < s.lines; ++i) out.gridY.push_back(static_cast<double>(i) * out.gap);
  out.zeroY = static_cast<double>(s.below) * out.gap;
  for (int i = 0; i < kChartBars; ++i) {
    const double a = value_[static_cast<std::size_t>(i)];
    const double length = std::floor(std::fabs(a) * out.gap / gridStep);
    ChartBar& b = out.bars[static_cast<std::size_t>(i)];
    // The view is cut into eighths for seven bars: the first eighth stays empty and the bars
    // touch.
    b.x = width / 8 * (i + 1);
    b.width = width / 8;
    b.y0 = out.zeroY;
    b.y1 = a >= 0 ? out.zeroY + length : out.zeroY - length;
  }
  out.scaleAbove = s.top != 0;
  out.scaleValue = out.scaleAbove ? s.top : s.bottom;
  return out;
}

std::string chartAmountText(const Engine& e, double v) { return e.fmt.format(v, 2); }

std::string chartScaleText(double v) { return formatFixed(v, 2); }

}  // namespace qbl
