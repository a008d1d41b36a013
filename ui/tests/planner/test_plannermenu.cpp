// The planners from the main window: the Planner menu and the interview's
// links reach the same sheet, only one sheet opens at a time, and quitting
// with a sheet open closes it first, leaving both returns as they were.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <QAction>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "editor/harness.h"
#include "platform/headless.h"
#include "tools/qbl/driver.h"
#include "ui/interviewpanel.h"
#include "ui/plannersheet.h"

namespace qbl {
namespace {

const char* const kPensionCouple =
    "set ID first_name Ann\nset ID last_name Lee\nset ID married X\nset ID DOB_year 1950\nset ID DOB_month 1\n"
    "set ID DOB_day 5\nset ID dec31_province ON\n"
    "joint\nperson 1\nset ID first_name Bob\nset ID last_name Lee\nset ID married X\nset ID DOB_year 1962\n"
    "set ID DOB_month 2\nset ID DOB_day 6\nset ID dec31_province ON\n"
    "add T4\nset T4 box14 10000\nperson 0\nadd T4A\nset T4A box016 40000\nadd T1032\n";

TEST(PlannerMenu, LinksAndMenuReachOneSheetAndQuittingClosesIt) {
  uitest::Window win;
  ASSERT_TRUE(win.start());
  std::ostringstream out, err;
  // The driver only enters the returns; the window's alerts stay the window's.
  HeadlessPlatform scriptAnswers;
  Driver driver(win.e(), scriptAnswers, out, err);
  auto run = [&](const std::string& script) {
    out.str("");
    std::istringstream in(script);
    EXPECT_EQ(driver.run(in), 0) << err.str();
    return out.str();
  };
  run(kPensionCouple);
  win.e().saved = true;
  const std::string before = run("dump all\n");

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

// Quitting while Best value searches: the search stops, the sheet closes as
// Close would, and the window then closes.
TEST(PlannerMenu, QuittingDuringASearchWaitsForItToStop) {
  uitest::Window win;
  ASSERT_TRUE(win.start());
  std::ostringstream out, err;
  HeadlessPlatform scriptAnswers;
  Driver driver(win.e(), scriptAnswers, out, err);
  auto run = [&](const std::string& script) {
    out.str("");
    std::istringstream in(script);
    EXPECT_EQ(driver.run(in), 0) << err.str();
    return out.str();
  };
  run(kPensionCouple);
  win.e().saved = true;
  const std::string before = run("dump all\n");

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
