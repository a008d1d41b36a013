#include "ui/plannerchart.h"

#include <QPainter>
#include <QPen>

#include "planner/planner.h"

namespace qbl {

using planner::Ink;

PlannerChart::PlannerChart(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PlannerChart::setPlanner(const planner::Planner* p) {
  planner_ = p;
  update();
}

QColor PlannerChart::colorOf(Ink ink) {
  switch (ink) {
    case Ink::Black:
      return Qt::black;
    case Ink::White:
      return Qt::white;
    case Ink::Red:
      return Qt::red;
    case Ink::Blue:
      return Qt::blue;
    case Ink::Green:
      return Qt::green;
    case Ink::Cyan:
      return Qt::cyan;
    case Ink::Band:
      // A light grey, half see-through: the parts of the view outside the points.
      return QColor::fromRgbF(0.9f, 0.9f, 0.9f, 0.5f);
  }
  return Qt::black;
}

void PlannerChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (!planner_) return;
  const double w = width(), h = height();
  const planner::ChartDrawing d = planner_->draw(w, h);
  auto flip = [h](double y) { return h - y; };
  for (const planner::Fill& f : d.fills)
    p.fillRect(QRectF(f.x, flip(f.y + f.h), f.w, f.h), colorOf(f.ink));
  p.setRenderHint(QPainter::Antialiasing, false);
  for (const planner::Stroke& s : d.strokes) {
    QPen pen(colorOf(s.ink));
    pen.setWidthF(s.width);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawLine(QPointF(s.x1, flip(s.y1)), QPointF(s.x2, flip(s.y2)));
  }
  p.setBrush(Qt::NoBrush);
  for (const planner::Ring& r : d.rings) {
    QPen pen(colorOf(r.ink));
    pen.setWidthF(r.width);
    p.setPen(pen);
    const double radius = r.diameter / 2;
    p.drawEllipse(QPointF(r.cx, flip(r.cy)), radius, radius);
  }
}

}  // namespace qbl
