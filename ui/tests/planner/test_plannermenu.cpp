// The planners from the main window: the Planner menu and the interview's
// links reach the same sheet, only one sheet opens at a time, and quitting
// with a sheet open closes it first, leaving both returns as they were.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include <QAction>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "editor/chart.h"
#include "editor/harness.h"
#include "planner/plannercouple.h"
#include "platform/headless.h"
#include "tools/qbl/driver.h"
#include "ui/chartwidget.h"
#include "ui/interviewpanel.h"
#include "ui/plannersheet.h"

namespace qbl {
namespace {

// The main window over the pension couple, saved: `before` is every field of
// both returns, which closing a planner must leave as it was.
struct PlannerMenu : ::testing::Test {
  uitest::Window win;
  // The driver only enters the returns; the window's alerts stay the window's.
  HeadlessPlatform scriptAnswers;
  std::ostringstream out, err;
  std::unique_ptr<Driver> driver;
  std::string before;

  void SetUp() override {
    ASSERT_TRUE(win.start());
    driver = std::make_unique<Driver>(win.e(), scriptAnswers, out, err);
    run(plannertest::kPensionCouple);
    win.settle();
    win.e().saved = true;
    before = run("dump all\n");
  }
  std::string run(const std::string& script) {
    out.str("");
    std::istringstream in(script);
    EXPECT_EQ(driver->run(in), 0) << err.str();
    return out.str();
  }
};

TEST_F(PlannerMenu, LinksAndMenuReachOneSheetAndQuittingClosesIt) {
  for (const char* title :
       {"RRSP Planner...", "Pension Splitter...", "Medical Expenses Planner...", "Donation and Gift Planner..."}) {
    SCOPED_TRACE(title);
    QAction* item = win.w().action(QString::fromLatin1(title));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isEnabled());
  }

  // The interview's link runs the menu item.
  win.w().interview()->menuAction("mnuPension_Click:");
  PlannerSheet* sheet = win.w().plannerSheet();
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(sheet->isVisible());
  EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
  EXPECT_EQ(sheet->planner().kind(), planner::PlannerKind::Pension);
  EXPECT_EQ(win.e().currForm, "T1032");  // the planner's form behind the sheet

  // Nothing else opens while it is open, from the menu or a link.
  win.w().action(QStringLiteral("Pension Splitter..."))->trigger();
  win.w().interview()->menuAction("mnuMedical_Click:");
  EXPECT_EQ(win.w().plannerSheet(), sheet);

  sheet->slider()->setValue(500);  // 10,000
  QTest::mouseClick(sheet->button(QStringLiteral("evaluate")), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(win.e().getNum("lineG", "T1032", 0, 0), 10000);

  // Quitting closes the sheet first (as its Close button), then the window.
  win.w().close();
  EXPECT_EQ(win.w().plannerSheet(), nullptr);
  EXPECT_EQ(run("dump all\n"), before);
  EXPECT_FALSE(win.w().isVisible());
}

// Evaluate shows the amount on the form behind the sheet and in the summary
// chart; Close shows the form and the chart as they were.
TEST_F(PlannerMenu, FormAndChartFollowEvaluateAndClose) {
  auto netIncome = [&] { return win.w().chart()->chart().values()[1]; };
  win.w().chart()->refresh();  // the script entered the returns behind the window's back
  ASSERT_DOUBLE_EQ(netIncome(), 40000);
  ASSERT_TRUE(win.showing([&] { win.w().action(QStringLiteral("Pension Splitter..."))->trigger(); }));
  PlannerSheet* sheet = win.w().plannerSheet();
  ASSERT_TRUE(sheet);
  sheet->slider()->setValue(500);  // 10,000
  QSignalSpy restored(&win.w(), &MainWindow::valuesRestored);
  QTest::mouseClick(sheet->button(QStringLiteral("evaluate")), Qt::LeftButton);
  ASSERT_TRUE(!restored.isEmpty() || restored.wait(10000));
  EXPECT_EQ(win.inputValue(QStringLiteral("lineG")), QStringLiteral("10,000.00"));
  EXPECT_DOUBLE_EQ(netIncome(), 30000);

  ASSERT_TRUE(win.showing([&] { QTest::mouseClick(sheet->button(QStringLiteral("close")), Qt::LeftButton); }));
  EXPECT_EQ(win.w().plannerSheet(), nullptr);
  EXPECT_EQ(win.e().currForm, "T1032");
  EXPECT_EQ(win.inputValue(QStringLiteral("lineG")), QString());
  EXPECT_DOUBLE_EQ(netIncome(), 40000);
  EXPECT_EQ(run("dump all\n"), before);
}

// Quitting while Best value searches: the search stops, the sheet closes as
// Close would, and the window then closes.
TEST_F(PlannerMenu, QuittingDuringASearchWaitsForItToStop) {
  win.w().action(QStringLiteral("Pension Splitter..."))->trigger();
  PlannerSheet* sheet = win.w().plannerSheet();
  ASSERT_TRUE(sheet);
  bool closedDuring = true;
  QObject::connect(
      sheet, &PlannerSheet::searchStarted, sheet,
      [&] {
        QTimer::singleShot(0, &win.w(), [&] {
          win.w().close();
          closedDuring = !win.w().isVisible();
        });
      },
      Qt::SingleShotConnection);
  QTest::mouseClick(sheet->button(QStringLiteral("best")), Qt::LeftButton);
  EXPECT_FALSE(closedDuring) << "the window stays while the search stops";
  ASSERT_TRUE(uitest::waitUntil([&] { return !win.w().isVisible(); }));
  EXPECT_EQ(win.w().plannerSheet(), nullptr);
  EXPECT_EQ(run("dump all\n"), before);
}

}  // namespace
}  // namespace qbl
