// The summary chart beside the form page: seven bars of the return shown
// (total income, net income, taxable income, net federal tax, provincial tax,
// tax paid, refund or balance owing) on a grid that fits them, with their
// amounts below. The box is tinted while the spouse's return is shown.
#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

#include "editor/chart.h"

namespace qbl {

class Engine;

class ChartWidget : public QWidget {
  Q_OBJECT
 public:
  explicit ChartWidget(Engine& engine, QWidget* parent = nullptr);

  // Reads the amounts of the return shown; true when any changed.
  bool setValues();
  // Redraws from the stored amounts and tints the box for the return shown.
  void rePaint();
  // Both, as every caller after a change of the return's values does.
  void refresh() {
    setValues();
    rePaint();
  }

  const ChartValues& chart() const { return chart_; }
  // The box's fill: pale yellow while the spouse's return is shown, else none.
  QColor boxColor() const;
  // The amounts as the labels show them.
  QStringList amountTexts() const;
  // The area the bars are drawn in, in widget coordinates.
  QRect chartRect() const;

  static QColor barColor(int bar);
  static QString barCaption(int bar);

  QSize sizeHint() const override { return {220, 320}; }
  QSize minimumSizeHint() const override { return {160, 240}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Engine& engine_;
  ChartValues chart_;
  bool spouseShown_ = false;
};

}  // namespace qbl
