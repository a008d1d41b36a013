// Named blocks in the window: the identification check and a review row that
// name a block mark its cells on the real page and bring them into view.
#include <gtest/gtest.h>

#include <QTableWidget>

#include "editor/harness.h"
#include "editor/navigation.h"
#include "ui/reviewwindow.h"

namespace qbl {
namespace {

using uitest::Alerts;
using uitest::Window;
using uitest::waitUntil;

// The fields in the marked cells, in page order.
QString markedFields(Window& t) {
  return t
      .js(QStringLiteral("Array.from(document.querySelectorAll('td.block-mark input'))"
                         ".map(function (e) { return e.name; }).join(' ')"))
      .toString();
}

int markedCells(Window& t) { return t.js(QStringLiteral("document.querySelectorAll('td.block-mark').length")).toInt(); }

// The first marked cell lies wholly inside the window.
bool firstMarkInView(Window& t) {
  return t
      .js(QStringLiteral("(function () { var c = document.querySelector('td.block-mark'); if (!c) return false;"
                         " var r = c.getBoundingClientRect(); return r.top >= 0 && r.bottom <= innerHeight; })()"))
      .toBool();
}

// The field's box lies wholly inside the window.
bool fieldInView(Window& t, const QString& name) {
  return t
      .js(QStringLiteral("(function () { var r = document.getElementsByName('%1')[0].getBoundingClientRect();"
                         " return r.top >= 0 && r.bottom <= innerHeight; })()")
              .arg(name))
      .toBool();
}

// Double-clicking T1 on a return whose ID has a gap: the check's alert, then
// the ID page stays with the gap's block marked and moved into view.
TEST(BlockMarks, TheIdentificationCheckMarksTheGapOnTheIdPage) {
  const struct {
    const char* filled;  // the ID entries made before the double-click
    const char* alert;
    const char* fields;  // in the marked cells
    int cells;
    bool belowFirstScreen;  // the page must move to show the block's last field
  } cases[] = {
      {"", "Please select your marital status on Dec. 31.", "married common_law widowed divorced separated single",
       12, true},
      {"married", "Please enter your date of birth.", "DOB_year DOB_month DOB_day", 2, false},
      {"married DOB", "Please enter your province of residence on Dec. 31.", "dec31_province", 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alert);
    Window t;
    ASSERT_TRUE(t.start());
    ASSERT_EQ(t.e().currForm, "ID");
    const std::string filled = c.filled;
    if (filled.find("married") != std::string::npos) t.e().setFieldValue("X", "married", "ID", 0, 0);
    if (filled.find("DOB") != std::string::npos) t.e().setFieldValue("1980", "DOB_year", "ID", 0, 0);
    t.w().restoreValue();
    const QString fields = QString::fromLatin1(c.fields);
    const QString last = fields.section(QLatin1Char(' '), -1);
    if (c.belowFirstScreen) ASSERT_FALSE(fieldInView(t, last));

    Alerts alerts;
    ASSERT_TRUE(t.doubleClickEntry(QStringLiteral("T1")));
    ASSERT_TRUE(waitUntil([&] { return !alerts.texts.isEmpty() && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(alerts.texts, QStringList{QString::fromLatin1(c.alert)});
    t.settle();

    EXPECT_EQ(t.e().currForm, "ID");
    EXPECT_TRUE(waitUntil([&] { return markedCells(t) == c.cells; })) << markedCells(t);
    EXPECT_EQ(markedFields(t).toStdString(), c.fields);
    EXPECT_EQ(t.js(QStringLiteral("getComputedStyle(document.querySelector('td.block-mark')).backgroundColor"))
                  .toString(),
              QStringLiteral("rgb(240, 194, 210)"));
    EXPECT_TRUE(waitUntil([&] { return firstMarkInView(t) && fieldInView(t, last); }));
  }
}

// A review row about the choice of notice delivery marks the four boxes of
// T183: after loading the form, and at once when it is shown.
TEST(BlockMarks, AReviewJumpToABlockMarksIt) {
  Window t;
  ASSERT_TRUE(t.start());
  t.fillIdentification();
  switchFormOn(t.e(), "T183");
  QAction* menu = t.w().action(QStringLiteral("Review Tax Return"));
  ASSERT_TRUE(menu && menu->isEnabled());
  menu->trigger();
  ReviewWindow* w = t.w().reviewWindow();
  ASSERT_NE(w, nullptr);
  const QString text =
      QStringLiteral("A selection(s) must be made to indicate client preference for NOA delivery on form T183.");
  QTableWidget* list = w->list();
  int row = -1;
  for (int i = 0; i < list->rowCount() && row < 0; ++i)
    if (list->item(i, ReviewWindow::DescColumn)->text() == text) row = i;
  ASSERT_GE(row, 0);
  const auto doubleClick = [&] {
    const QRect r = list->visualItemRect(list->item(row, ReviewWindow::DescColumn));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
  };

  ASSERT_TRUE(t.showing(doubleClick));
  EXPECT_EQ(t.e().currForm, "T183");
  const QString boxes = QStringLiteral("SignedUp SignUp ENOA NOA_paper");
  EXPECT_TRUE(waitUntil([&] { return markedFields(t) == boxes; })) << markedFields(t).toStdString();
  EXPECT_EQ(markedCells(t), 8);
  EXPECT_TRUE(waitUntil([&] { return firstMarkInView(t); }));

  t.js(QStringLiteral("window.clearHighlight()"));
  ASSERT_EQ(markedCells(t), 0);
  doubleClick();
  EXPECT_TRUE(waitUntil([&] { return markedFields(t) == boxes; })) << markedFields(t).toStdString();
}

}  // namespace
}  // namespace qbl
