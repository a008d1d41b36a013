// A planner's chart: paints what the planner lays out for the widget's size.
// The drawing's origin is the bottom left with y upwards; Qt's is the top
// left, so every y is flipped. No labels: the numbers are in the sheet's texts.
#pragma once

#include <QColor>
#include <QWidget>

#include "planner/chartdraw.h"

namespace qbl::planner {
class Planner;
}

namespace qbl {

class PlannerChart : public QWidget {
  Q_OBJECT
 public:
  explicit PlannerChart(QWidget* parent = nullptr);

  // The planner drawn; none draws a blank view.
  void setPlanner(const planner::Planner* p);

  static QColor colorOf(planner::Ink ink);

  QSize sizeHint() const override { return {520, 280}; }
  QSize minimumSizeHint() const override { return {260, 140}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const planner::Planner* planner_ = nullptr;
};

}  // namespace qbl
