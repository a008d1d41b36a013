#include "ui/chartwidget.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <array>

#include "engine/engine.h"

namespace qbl {

namespace {

constexpr int kMargin = 6;
constexpr int kScaleWidth = 58;  // room for the scale labels left of the bars

}  // namespace

ChartWidget::ChartWidget(Engine& engine, QWidget* parent) : QWidget(parent), engine_(engine) {
  setAutoFillBackground(false);
}

bool ChartWidget::setValues() {
  const bool changed = chart_.setValues(engine_);
  if (changed) update();
  return changed;
}

void ChartWidget::rePaint() {
  spouseShown_ = engine_.currTaxpayer == 1;
  // Only schedules a paint; painting itself never asks for another one.
  update();
}

QColor ChartWidget::boxColor() const { return spouseShown_ ? QColor(255, 255, 192) : QColor(Qt::transparent); }

QColor ChartWidget::barColor(int bar) {
  static const std::array<QColor, kChartBars> colours = {
      QColor(0, 0, 255),     // blue
      QColor(153, 102, 51),  // brown
      QColor(255, 128, 0),   // orange
      QColor(0, 255, 255),   // cyan
      QColor(128, 0, 128),   // purple
      QColor(255, 0, 0),     // red
      QColor(0, 255, 0),     // green
  };
  return colours[static_cast<std::size_t>(bar)];
}

QString ChartWidget::barCaption(int bar) {
  static const std::array<const char*, kChartBars> captions = {"Total income",    "Net income",     "Taxable income",
                                                               "Net federal tax", "Provincial tax", "Total paid",
                                                               "Owing (-refund)"};
  return QString::fromLatin1(captions[static_cast<std::size_t>(bar)]);
}

QStringList ChartWidget::amountTexts() const {
  QStringList out;
  for (double v : chart_.values()) out << QString::fromStdString(chartAmountText(engine_, v));
  return out;
}

QRect ChartWidget::chartRect() const {
  const QFontMetrics fm(font());
  const int legend = kChartBars * (fm.height() + 2) + kMargin;
  const int top = kMargin + fm.height();               // the top scale label sits above the chart
  const int bottom = height() - legend - fm.height();  // and the bottom one under it
  return QRect(kScaleWidth, top, std::max(40, width() - kScaleWidth - kMargin), std::max(40, bottom - top));
}

void ChartWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  if (spouseShown_) p.fillRect(rect(), boxColor());

  const QRect area = chartRect();
  p.fillRect(area, QColor(211, 211, 211));  // light grey

  const ChartLayout l = chart_.layout(area.width(), area.height());
  // Chart coordinates have y upwards from the bottom of the area.
  auto toY = [&](double y) { return area.bottom() + 1 - y; };

  QPen grid(Qt::black);
  grid.setWidthF(0.1);
  grid.setCosmetic(true);
  p.setPen(grid);
  for (double y : l.gridY) p.drawLine(QPointF(area.left(), toY(y)), QPointF(area.left() + area.width() - 1, toY(y)));

  for (int i = 0; i < kChartBars; ++i) {
    const ChartBar& b = l.bars[static_cast<std::size_t>(i)];
    if (b.y0 == b.y1) continue;
    const double top = std::max(b.y0, b.y1), bottom = std::min(b.y0, b.y1);
    p.fillRect(QRectF(area.left() + b.x - b.width / 2, toY(top), b.width, top - bottom), barColor(i));
  }

  const QFontMetrics fm(font());
  p.setPen(palette().color(QPalette::WindowText));
  const QRect zeroLabel(0, static_cast<int>(toY(l.zeroY)) - fm.height() / 2, kScaleWidth - 4, fm.height());
  p.drawText(zeroLabel, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
  const QString scale = QString::fromStdString(chartScaleText(l.scaleValue));
  const int scaleY = l.scaleAbove ? area.top() - fm.height() : area.bottom() + 1;
  p.drawText(QRect(0, scaleY, kScaleWidth + 80, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, scale);

  // The legend: a swatch, the caption and the amount (red below zero).
  const QStringList amounts = amountTexts();
  int y = area.bottom() + 1 + fm.height() + kMargin;
  for (int i = 0; i < kChartBars; ++i) {
    const QRect row(kMargin, y, width() - 2 * kMargin, fm.height());
    p.fillRect(QRect(row.left(), row.top() + 2, fm.height() - 4, fm.height() - 4), barColor(i));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(row.adjusted(fm.height(), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, barCaption(i));
    p.setPen(chart_.values()[static_cast<std::size_t>(i)] < 0 ? QColor(Qt::red) : QColor(Qt::blue));
    p.drawText(row, Qt::AlignRight | Qt::AlignVCenter, amounts[i]);
    y += fm.height() + 2;
  }
}

}  // namespace qbl
