// The summary chart: seven totals of the return shown (form "T1") and the
// scale that fits the largest and the most negative of them on a grid whose
// step is 1, 2 or 5 times a power of ten. The drawing itself is the GUI's.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace qbl {

class Engine;

inline constexpr int kChartBars = 7;

struct ChartScale {
  int c = 1;          // grid steps the larger side needs
  int digits = 1;     // d: digits of the larger side's integer part
  double power = 1;   // P = 10^(d-1)
  double step = 0.1;  // s: 0.1, 0.2, 0.5, 1 or 2; the grid step is s * P
  int below = 0;      // n: grid steps below the zero line
  int lines = 11;     // L: gridlines
  double bottom = 0;  // the value at the bottom gridline
  double top = 1;     // the value at the top gridline
};

// One bar in view coordinates (origin bottom left, y upwards).
struct ChartBar {
  double x = 0;
  double y0 = 0, y1 = 0;  // from y0 to y1; y1 below y0 for a negative amount
  double width = 0;
};

// Where things go in a view of width W and height H.
struct ChartLayout {
  int gap = 0;                // points between gridlines
  std::vector<double> gridY;  // the L gridlines
  double zeroY = 0;           // the zero line (gridline n)
  std::array<ChartBar, kChartBars> bars{};
  // The scale label: the top value above the chart, or, with nothing above
  // zero, the bottom value under it.
  double scaleValue = 0;
  bool scaleAbove = true;
};

class ChartValues {
 public:
  // The seven amounts of the return shown: total income, net income, taxable
  // income, net federal tax, provincial tax, tax paid, refund or balance owing.
  static std::array<double, kChartBars> read(const Engine& e);

  // Reads the amounts; true when any of them changed (the chart needs a repaint).
  bool setValues(const Engine& e);
  // Stores amounts directly; true when any changed.
  bool setValues(const std::array<double, kChartBars>& values);
  const std::array<double, kChartBars>& values() const { return value_; }

  // The largest value of 0 or more, at least 1; the size of the most negative, 0 when none.
  double findMaxPositive() const;
  double findMinNegative() const;
  // Digits of the integer part; 0 below 1.
  static int getDigit(double x);

  ChartScale calUnit() const;
  ChartLayout layout(double width, double height) const;

 private:
  std::array<double, kChartBars> value_{};
};

// A bar's amount as its label shows it ("#,##0.00" with the given separators)
// and the scale label ("%.2f").
std::string chartAmountText(const Engine& e, double v);
std::string chartScaleText(double v);

}  // namespace qbl
