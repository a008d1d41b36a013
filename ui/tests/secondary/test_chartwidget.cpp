// The summary chart widget: values read from the return shown, the tint for
// the spouse's return, and bars drawn where the layout puts them.
#include <gtest/gtest.h>

#include <QImage>

#include "engine/fixture.h"
#include "ui/chartwidget.h"

namespace qbl {
namespace {

struct ChartBox : ::testing::Test {
  testing::FixtureEngine fx;
  ChartWidget chart{*fx};
  ChartBox() {
    chart.resize(240, 360);
    chart.show();
  }
};

TEST_F(ChartBox, ValuesOfTheReturnShown) {
  EXPECT_FALSE(chart.setValues());  // a new return: all zero
  fx->setFieldValue("52000", "line150", "T1", 0, 0);
  fx->setFieldValue("-1300.5", "line236", "T1", 0, 0);
  EXPECT_TRUE(chart.setValues());
  EXPECT_FALSE(chart.setValues());
  const QStringList texts = chart.amountTexts();
  EXPECT_EQ(texts[0], QStringLiteral("52,000.00"));
  EXPECT_EQ(texts[1], QStringLiteral("-1,300.50"));
  EXPECT_EQ(texts[6], QStringLiteral("0.00"));
}

TEST_F(ChartBox, SpouseReturnTintsTheBox) {
  fx->addSpouseReturn();
  fx->currTaxpayer = 1;
  chart.refresh();
  EXPECT_EQ(chart.boxColor(), QColor(255, 255, 192));
  EXPECT_EQ(chart.grab().toImage().pixelColor(2, 2), QColor(255, 255, 192));

  fx->currTaxpayer = 0;
  chart.refresh();
  EXPECT_EQ(chart.boxColor().alpha(), 0);
  EXPECT_NE(chart.grab().toImage().pixelColor(2, 2), QColor(255, 255, 192));
}

TEST_F(ChartBox, BarsAreDrawnInTheirColours) {
  fx->setFieldValue("85000", "line150", "T1", 0, 0);
  fx->setFieldValue("-3000", "line236", "T1", 0, 0);
  chart.refresh();
  const QImage image = chart.grab().toImage();
  const QRect area = chart.chartRect();
  const ChartLayout l = chart.chart().layout(area.width(), area.height());
  auto pixel = [&](int bar, double y) {
    const ChartBar& b = l.bars[static_cast<std::size_t>(bar)];
    return image.pixelColor(static_cast<int>(area.left() + b.x), static_cast<int>(area.bottom() + 1 - y));
  };
  const ChartBar& up = l.bars[0];
  EXPECT_EQ(pixel(0, (up.y0 + up.y1) / 2), ChartWidget::barColor(0));
  const ChartBar& down = l.bars[1];
  ASSERT_LT(down.y1, down.y0);  // hangs below the zero line
  EXPECT_EQ(pixel(1, (down.y0 + down.y1) / 2), ChartWidget::barColor(1));
  // Above the short bar the grid shows through.
  EXPECT_NE(pixel(1, down.y0 + 20), ChartWidget::barColor(1));
}

}  // namespace
}  // namespace qbl
