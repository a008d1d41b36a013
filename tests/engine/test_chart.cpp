// The summary chart: the seven amounts of the return shown and the scale that
// fits them.
#include <gtest/gtest.h>

#include "editor/chart.h"
#include "engine/fixture.h"
#include "engine/formbase.h"

namespace qbl {
namespace {

using Values = std::array<double, kChartBars>;

// Lines stand step times a power of ten apart, the power coming from the digits of the largest
// amount by size. Bottom lies below gaps under zero, and top lies lines - 1 gaps above bottom. For
// 85,000 and -3,000 the gap is 10,000: one gap under zero gives -10,000, and ten gaps up from
// there give 90,000.
TEST(ChartScaleTest, GridFitsLargestAndMostNegative) {
  struct Case {
    const char* what;
    Values values;
    int c;
    double step;
    int below, lines;
    double bottom, top;
  };
  const Case cases[] = {
      {"a new return", {0, 0, 0, 0, 0, 0, 0}, 1, 0.1, 0, 11, 0, 1},
      {"refund", {85000, 80000, 78000, 10000, 5000, 16000, 1000}, 9, 1, 0, 10, 0, 90000},
      {"balance owing", {85000, 80000, 78000, 10000, 5000, 16000, -3000}, 9, 1, 1, 11, -10000, 90000},
      {"only a balance owing", {0, 0, 0, 0, 0, 0, -5000}, 5, 0.5, 10, 11, -5000, 0},
      {"both sides of one power", {99999, 0, 0, 0, 0, 0, -99999}, 20, 2, 5, 11, -100000, 100000},
      {"three steps of 200", {250, 0, 0, 0, 0, 0, 0}, 3, 0.2, 0, 16, 0, 300},
      {"step of 500", {4200, 0, 0, 0, 0, 0, 0}, 5, 0.5, 0, 11, 0, 5000},
  };
  for (const Case& k : cases) {
    ChartValues chart;
    chart.setValues(k.values);
    const ChartScale s = chart.calUnit();
    EXPECT_EQ(s.c, k.c) << k.what;
    EXPECT_DOUBLE_EQ(s.step, k.step) << k.what;
    EXPECT_EQ(s.below, k.below) << k.what;
    EXPECT_EQ(s.lines, k.lines) << k.what;
    EXPECT_DOUBLE_EQ(s.bottom, k.bottom) << k.what;
    EXPECT_DOUBLE_EQ(s.top, k.top) << k.what;
  }
}

// Digits are counted before the decimal point, so 0.99 has none and 1 has one. The count moves
// exactly at a power of ten: 5 at 99,999, 6 at 100,000.
TEST(ChartScaleTest, DigitsOfIntegerPart) {
  const std::pair<double, int> cases[] = {{0, 0}, {0.99, 0}, {1, 1}, {9.5, 1}, {10, 2}, {99999, 5}, {100000, 6}};
  for (const auto& [x, d] : cases) EXPECT_EQ(ChartValues::getDigit(x), d) << x;
}

TEST(ChartLayoutTest, BarsStandOnTheZeroLine) {
  ChartValues chart;
  chart.setValues(Values{85000, 80000, 78000, 10000, 5000, 16000, -3000});
  // L = 11 lines, 10 gaps of 20 points in a 200-point view; zero is line 1.
  const ChartLayout l = chart.layout(160, 200);
  EXPECT_EQ(l.gap, 20);
  ASSERT_EQ(l.gridY.size(), 11u);
  EXPECT_DOUBLE_EQ(l.gridY.back(), 200);
  // y grows upward from the bottom of the view: one gap below zero puts the zero line at 1 x 20.
  EXPECT_DOUBLE_EQ(l.zeroY, 20);
  // 85,000 is 8.5 steps of 10,000: 170 points up from zero.
  EXPECT_DOUBLE_EQ(l.bars[0].y0, 20);
  EXPECT_DOUBLE_EQ(l.bars[0].y1, 190);
  EXPECT_DOUBLE_EQ(l.bars[0].x, 20);
  // The 160 points hold eight widths of 20: one left blank, then seven bars side by side, so bar 6
  // starts at 20 + 6 x 20 = 140.
  EXPECT_DOUBLE_EQ(l.bars[0].width, 20);
  // -3,000 hangs 6 points below.
  EXPECT_DOUBLE_EQ(l.bars[6].y1, 14);
  EXPECT_DOUBLE_EQ(l.bars[6].x, 140);
  EXPECT_TRUE(l.scaleAbove);
  EXPECT_EQ(chartScaleText(l.scaleValue), "90000.00");

  chart.setValues(Values{0, 0, 0, 0, 0, 0, -5000});
  const ChartLayout under = chart.layout(160, 200);
  // With no amount above zero, the label shows the low end of the scale instead of the top.
  EXPECT_FALSE(under.scaleAbove);
  EXPECT_EQ(chartScaleText(under.scaleValue), "-5000.00");
}

// A "T1" holding just the seven totals as plain amounts.
class ChartT1 : public FormData {
 public:
  using FormData::FormData;
  static constexpr FieldDef kFields[] = {
      {"line150", FT_MONEY, "Total income", "150", 1},       {"line236", FT_MONEY, "Net income", "236", 1},
      {"line260", FT_MONEY, "Taxable income", "260", 1},     {"line420", FT_MONEY, "Net federal tax", "420", 1},
      {"line428", FT_MONEY, "Provincial tax", "428", 1},     {"line432", FT_MONEY, "Yukon credit", "432", 1},
      {"line479", FT_MONEY, "Provincial credits", "479", 1}, {"line437", FT_MONEY, "Tax deducted", "437", 1},
      {"line476", FT_MONEY, "Tax paid", "476", 1},           {"line437_QC", FT_MONEY, "Tax deducted (QC)", "437", 1},
      {"line476_QC", FT_MONEY, "Tax paid (QC)", "476", 1},   {"line484_485", FT_MONEY, "Refund", "484", 1, ST_NEGATIVE},
  };
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class ChartT1s : public FormBase {
 public:
  using FormBase::FormBase;
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<ChartT1>(*this); }
};

struct ChartEngine : ::testing::Test {
  // Declared before the engine, which is given its address: members are destroyed in reverse
  // order, so the engine goes first.
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;
  ChartEngine() {
    EngineConfig config;
    config.dataDir = QBL_TEST_DATA_DIR;
    config.platform = &platform;
    config.formFactory = [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
      if (name == "T1") return std::make_unique<ChartT1s>(t, std::string(name));
      return testing::makeFixtureForm(t, name);
    };
    e = std::make_unique<Engine>(std::move(config));
    e->startUp();
    e->initDone = true;
  }
  // Each pair is field first, text second, the reverse of the order setFieldValue takes.
  void set(int ret, std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const auto& [field, text] : values) e->setFieldValue(text, field, "T1", 0, ret);
  }
};

// The fifth amount is line428 less line479, with line432 added for YT only: 2,500 - 200 = 2,300,
// but 2,500 + 300 - 200 = 2,600. The sixth is line437 plus line476, 9,000 + 400 = 9,400; QC takes
// the _QC pair instead, 7,000 + 100 = 7,100.
TEST_F(ChartEngine, ReadsTheReturnShownByProvince) {
  set(0, {{"line150", "52000"},
          {"line236", "48000"},
          {"line260", "47000"},
          {"line420", "5600"},
          {"line428", "2500"},
          {"line432", "300"},
          {"line479", "200"},
          {"line437", "9000"},
          {"line476", "400"},
          {"line437_QC", "7000"},
          {"line476_QC", "100"},
          {"line484_485", "-1300"}});
  set(1, {{"line150", "31000"}});
  struct Case {
    const char* province;
    int shown;
    Values expected;
  };
  const Case cases[] = {
      {"ON", 0, {52000, 48000, 47000, 5600, 2300, 9400, -1300}},
      {"YT", 0, {52000, 48000, 47000, 5600, 2600, 9400, -1300}},
      {"QC", 0, {52000, 48000, 47000, 5600, 2300, 7100, -1300}},
      {"ON", 1, {31000, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // read takes the province and the return from the engine's current state, so both are set
    // before the call. Return 1 holds only line150; its zeros show that nothing comes over from
    // return 0.
    e->currProvince = c.province;
    e->currTaxpayer = c.shown;
    EXPECT_EQ(ChartValues::read(*e), c.expected) << c.province << " return " << c.shown;
  }
}

// The answer compares the amounts read now with those kept from the call before, so repeating the
// call with no entry between gives false. Moving to return 1 counts as a change: its line150 is 0
// against 1,000.
TEST_F(ChartEngine, SetValuesTellsWhetherAnythingChanged) {
  e->currProvince = "ON";
  ChartValues chart;
  EXPECT_FALSE(chart.setValues(*e));  // a new return: all zero, as at creation
  set(0, {{"line150", "1000"}});
  EXPECT_TRUE(chart.setValues(*e));
  EXPECT_DOUBLE_EQ(chart.values()[0], 1000);
  EXPECT_FALSE(chart.setValues(*e));
  e->currTaxpayer = 1;
  EXPECT_TRUE(chart.setValues(*e));
  EXPECT_DOUBLE_EQ(chart.values()[0], 0);
}

TEST(ChartText, AmountsUseTheDisplaySeparators) {
  Engine e;
  EXPECT_EQ(chartAmountText(e, -1234.5), "-1,234.50");
  // Group separator first, decimal separator second.
  e.setSeparators(" ", ",");
  EXPECT_EQ(chartAmountText(e, 85000), "85 000,00");
}

}  // namespace
}  // namespace qbl
