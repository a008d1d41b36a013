// The review window as Tax Return > Review Tax Return opens it over the real
// pages: ticks, the changed notice, Refresh, Done and the jump to a field.
#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "editor/harness.h"
#include "editor/navigation.h"
#include "ui/reviewwindow.h"

namespace qbl {
namespace {

using uitest::Alerts;
using uitest::Window;
using uitest::waitUntil;

constexpr const char* kSin09 = "First two digits of SIN are 09 (form ID).";
constexpr const char* kInstalment = "Instalments are periodic income tax payments";

// The row whose type is `type` and whose description starts with `start`; -1 for none.
int rowOf(const ReviewWindow& w, const QString& type, const QString& start) {
  const QTableWidget* list = w.list();
  for (int i = 0; i < list->rowCount(); ++i)
    if (list->item(i, ReviewWindow::TypeColumn)->text() == type &&
        list->item(i, ReviewWindow::DescColumn)->text().startsWith(start))
      return i;
  return -1;
}

bool ticked(const ReviewWindow& w, int row) {
  return w.list()->item(row, ReviewWindow::TickColumn)->checkState() == Qt::Checked;
}

// What a click on the row's Reviewed box does to it.
void clickTick(ReviewWindow& w, int row) {
  QTableWidgetItem* tick = w.list()->item(row, ReviewWindow::TickColumn);
  tick->setCheckState(tick->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// An item view takes a double-click only on the item pressed first.
void doubleClickRow(ReviewWindow& w, int row) {
  QTableWidget* list = w.list();
  const QRect r = list->visualItemRect(list->item(row, ReviewWindow::DescColumn));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

ReviewWindow& review(Window& t) {
  QAction* menu = t.w().action(QStringLiteral("Review Tax Return"));
  EXPECT_TRUE(menu && menu->isEnabled());
  menu->trigger();
  EXPECT_NE(t.w().reviewWindow(), nullptr);
  return *t.w().reviewWindow();
}

TEST(ReviewWindowTest, ErrorTickRefusedAndReviewTickKeptUntilAChange) {
  Window t;
  ASSERT_TRUE(t.start());
  t.fillIdentification();
  t.e().setFieldValue("090000001", "SIN", "ID", 0, 0);

  ReviewWindow& w = review(t);
  ASSERT_TRUE(w.isVisible());
  EXPECT_TRUE(w.message()->toPlainText().startsWith(QStringLiteral("Error:  ")));
  EXPECT_FALSE(w.refreshButton()->isEnabled());
  const int error = rowOf(w, QStringLiteral("Error"), QString::fromLatin1(kSin09));
  int instalment = rowOf(w, QStringLiteral("Review"), QString::fromLatin1(kInstalment));
  ASSERT_GE(error, 0);
  ASSERT_GT(instalment, error) << "Errors come first";

  // Clicking a row shows its whole text; the row itself shows the first line.
  QTableWidget* list = w.list();
  const QRect r = list->visualItemRect(list->item(instalment, ReviewWindow::DescColumn));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_TRUE(w.message()->toPlainText().endsWith(
      QStringLiteral("\n\nPlease review this item. Tick box Reviewed if it is correct.")));

  {
    Alerts alerts;
    clickTick(w, error);
    ASSERT_TRUE(waitUntil([&] { return !alerts.texts.isEmpty(); }));
    EXPECT_EQ(alerts.texts.value(0),
              QStringLiteral("You can't tick box for \"Error\" item. Please fix the error in tax return."));
  }
  EXPECT_FALSE(ticked(w, error));

  clickTick(w, instalment);
  EXPECT_TRUE(ticked(w, instalment));

  // No change: the tick comes back with the rerun.
  review(t);
  instalment = rowOf(w, QStringLiteral("Review"), QString::fromLatin1(kInstalment));
  ASSERT_GE(instalment, 0);
  EXPECT_TRUE(ticked(w, instalment));

  // A change: the window says so in blue and Refresh reruns without the tick.
  t.e().setFieldValue("Maria", "first_name", "ID", 0, 0);
  w.becameActive();
  EXPECT_EQ(w.message()->toPlainText(),
            QStringLiteral("Tax return has been changed. All reviewed items need to be checked again.\n"
                           "Please refresh the list."));
  EXPECT_EQ(w.message()->palette().color(QPalette::Text), QColor(Qt::blue));
  ASSERT_TRUE(w.refreshButton()->isEnabled());
  QTest::mouseClick(w.refreshButton(), Qt::LeftButton);
  instalment = rowOf(w, QStringLiteral("Review"), QString::fromLatin1(kInstalment));
  ASSERT_GE(instalment, 0);
  EXPECT_FALSE(ticked(w, instalment));
  EXPECT_FALSE(w.refreshButton()->isEnabled());
  EXPECT_EQ(w.message()->palette().color(QPalette::Text), QColor(Qt::black));

  // Done with rows unticked closes the window and leaves the return not ready.
  QTest::mouseClick(w.doneButton(), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(t.e().current().returnReviewed);
  EXPECT_FALSE(t.e().current().reviewDone);
  EXPECT_FALSE(t.e().current().barcodeReviewDone);

  // A command that commits the field being edited closes the window.
  review(t);
  ASSERT_TRUE(w.isVisible());
  ASSERT_TRUE(t.w().validateField());
  EXPECT_FALSE(w.isVisible());
}

TEST(ReviewWindowTest, DoubleClickOpensTheSecondCopyWithItsFieldMarked) {
  Window t;
  ASSERT_TRUE(t.start());
  t.fillIdentification();
  switchFormOn(t.e(), "T4A(P)");
  t.e().current().addForm("T4A(P)");
  ASSERT_EQ(t.e().current().form("T4A(P)")->copyCount(), 2);
  t.e().setFieldValue("7", "box21", "T4A(P)", 1, 0);
  // A finding on the second copy, as the export reports one.
  t.w().reviewBook().exportInReview = [](review::ReviewBook& b, int method) {
    if (method == 1) b.add_review_list1("Box 21 of the <b>second</b> slip needs a look.", true, "box21", "T4A(P)", 2);
  };

  ReviewWindow& w = review(t);
  const int row = rowOf(w, QStringLiteral("Error"), QStringLiteral("Box 21 of the <b>second</b> slip"));
  ASSERT_GE(row, 0);
  // Messages are shown as they are written, markup and all.
  QTest::mouseClick(w.list()->viewport(), Qt::LeftButton, {},
                    w.list()->visualItemRect(w.list()->item(row, ReviewWindow::DescColumn)).center());
  EXPECT_EQ(w.message()->toPlainText(), QStringLiteral("Box 21 of the <b>second</b> slip needs a look."));
  ASSERT_TRUE(t.showing([&] { doubleClickRow(w, row); }));
  EXPECT_EQ(t.e().currForm, "T4A(P)");
  EXPECT_EQ(t.e().currFormIndex, 1);
  EXPECT_EQ(t.w().pageLabel()->text(), QStringLiteral("T4A(P) (2)"));
  EXPECT_EQ(t.inputValue(QStringLiteral("box21")), QStringLiteral("7"));
  const auto background = [&] {
    return t.js(QStringLiteral("getComputedStyle(document.getElementsByName('box21')[0]).backgroundColor")).toString();
  };
  EXPECT_TRUE(waitUntil([&] { return background() == QStringLiteral("rgb(255, 255, 153)"); })) << background().toStdString();

  // On the page shown, the mark is made at once; a mark elsewhere goes.
  t.js(QStringLiteral("window.clearMarks()"));
  ASSERT_NE(background(), QStringLiteral("rgb(255, 255, 153)"));
  doubleClickRow(w, row);
  EXPECT_TRUE(waitUntil([&] { return background() == QStringLiteral("rgb(255, 255, 153)"); }));
  EXPECT_EQ(t.e().currFormIndex, 1);
}

// Rows of one text differ by the form and field they point at, and the
// window names whose return it lists; the description stays the row's key.
TEST(ReviewWindowTest, RowsShowTheirFormAndFieldAndTheWindowNamesTheReturn) {
  Window t;
  ASSERT_TRUE(t.start());
  t.fillIdentification();
  t.e().setFieldValue("Roy", "last_name", "ID", 0, 0);
  switchFormOn(t.e(), "T4A(P)");
  t.e().current().addForm("T4A(P)");
  constexpr const char* kSame = "You entered field 135 as self-employment income.";
  t.w().reviewBook().exportInReview = [](review::ReviewBook& b, int method) {
    if (method != 1) return;
    b.add_review_list1(kSame, false, "box21", "T4A(P)", 1);
    b.add_review_list1(kSame, false, "box21", "T4A(P)", 2);
    b.add_review_list1(kSame, false, "line135", "T1", 1);
  };
  ReviewWindow& w = review(t);
  EXPECT_EQ(w.returnLabel()->text(), QStringLiteral("Return of Marie Roy"));
  EXPECT_TRUE(w.windowTitle().contains(QStringLiteral("Marie Roy"))) << w.windowTitle().toStdString();
  QStringList places;
  for (int i = 0; i < w.list()->rowCount(); ++i) {
    if (!w.list()->item(i, ReviewWindow::DescColumn)->text().startsWith(QString::fromLatin1(kSame))) continue;
    EXPECT_EQ(w.list()->item(i, ReviewWindow::DescColumn)->text(), QString::fromLatin1(kSame));
    places << w.list()->item(i, ReviewWindow::FormColumn)->text() + QLatin1Char('/') +
                  w.list()->item(i, ReviewWindow::FieldColumn)->text();
  }
  places.sort();
  EXPECT_EQ(places, (QStringList{QStringLiteral("T1/line135"), QStringLiteral("T4A(P) (1)/box21"),
                                 QStringLiteral("T4A(P) (2)/box21")}));
}

// A jump to a check box: its cell shows the mark, and the box has the focus,
// so Space ticks it.
TEST(ReviewWindowTest, AJumpToACheckBoxMarksItAndGivesItTheFocus) {
  Window t;
  ASSERT_TRUE(t.start());
  t.fillIdentification();
  t.w().reviewBook().exportInReview = [](review::ReviewBook& b, int method) {
    if (method == 1) b.add_review_list1("Say whether foreign property was held.", true, "foreign_property_yes", "T1", 1);
  };
  Alerts alerts;  // the T1135 notice of the tick
  ReviewWindow& w = review(t);
  const int row = rowOf(w, QStringLiteral("Error"), QStringLiteral("Say whether foreign property"));
  ASSERT_GE(row, 0);
  ASSERT_TRUE(t.showing([&] { doubleClickRow(w, row); }));
  EXPECT_EQ(t.e().currForm, "T1");
  const auto cellColour = [&] {
    return t.js(QStringLiteral("getComputedStyle(document.getElementsByName('foreign_property_yes')[0]"
                               ".closest('td')).backgroundColor"))
        .toString();
  };
  EXPECT_TRUE(waitUntil([&] { return cellColour() == QStringLiteral("rgb(255, 255, 153)"); }))
      << cellColour().toStdString();
  EXPECT_TRUE(waitUntil([&] { return t.focusedName() == QLatin1String("foreign_property_yes"); }));
  EXPECT_TRUE(waitUntil([&] { return t.w().isActiveWindow() && t.keys()->hasFocus(); }));
  QTest::keyClick(t.keys(), Qt::Key_Space);
  EXPECT_TRUE(waitUntil([&] { return t.e().getText("foreign_property_yes", "T1", 0, 0) == "X"; }));
  // The return answers the tick as it answers a click.
  EXPECT_TRUE(waitUntil([&] { return alerts.texts.join('|').contains(QStringLiteral("T1135")); }));
}

// A jump to a field the preparer types in gives it the keys: "QC" typed next
// goes into the slip's province. A computed field is marked and takes none.
TEST(ReviewWindowTest, AJumpToAnEntryGivesItTheKeysAndAComputedFieldIsOnlyMarked) {
  struct Case {
    const char* form;
    const char* field;
    const char* row;
    bool takesKeys;
  } const cases[] = {
      {"T4", "province", "T4 (1) province is missing.", true},
      {"T1", "line150", "Line 150 needs a look.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    Window t;
    ASSERT_TRUE(t.start());
    t.fillIdentification();
    switchFormOn(t.e(), "T4");
    if (!t.e().current().form("T4")->copyCount()) t.e().current().addForm("T4");
    t.e().setFieldValue("52000", "box14", "T4", 0, 0);
    t.w().reviewBook().exportInReview = [&c](review::ReviewBook& b, int method) {
      if (method == 1) b.add_review_list1(c.row, true, c.field, c.form, 1);
    };
    ReviewWindow& w = review(t);
    const int row = rowOf(w, QStringLiteral("Error"), QString::fromLatin1(c.row));
    ASSERT_GE(row, 0);
    ASSERT_TRUE(t.showing([&] { doubleClickRow(w, row); }));
    ASSERT_EQ(t.e().currForm, c.form);
    const QString field = QString::fromLatin1(c.field);
    const auto marked = [&] {
      return t.js(QStringLiteral("document.getElementsByName('%1')[0].className").arg(field)).toString();
    };
    ASSERT_TRUE(waitUntil([&] { return marked().contains(QStringLiteral("mark-")); })) << marked().toStdString();
    if (!c.takesKeys) {
      // The page has run the jump's every step by the time it answers this.
      EXPECT_NE(t.focusedName(), field);
      continue;
    }
    ASSERT_TRUE(waitUntil([&] { return t.focusedName() == field; })) << t.focusedName().toStdString();
    ASSERT_TRUE(waitUntil([&] { return t.w().isActiveWindow() && t.keys()->hasFocus(); }));
    t.type(QStringLiteral("QC"));
    ASSERT_TRUE(t.tabOut(field));
    EXPECT_EQ(t.e().getText("province", "T4", 0, 0), "QC");
    EXPECT_EQ(t.inputValue(field), QStringLiteral("QC"));
  }
}

// The window's own review walks the EFILE document: a business statement
// without its fiscal period is caught there, not only by the driver.
TEST(ReviewWindowTest, TheReviewListsWhatTheEfileDocumentLacks) {
  Window t;
  ASSERT_TRUE(t.start());
  t.fillIdentification();
  t.e().current().addForm("T2125");
  t.e().setFieldValue("X", "part1", "T2125", 0, 0);
  t.e().setFieldValue("30000", "line_A", "T2125", 0, 0);

  ReviewWindow& w = review(t);
  EXPECT_GE(rowOf(w, QStringLiteral("Error"),
                  QStringLiteral("Mandatory field is missing: Fiscal period start date on form T2125")),
            0);
}

TEST(ReviewWindowTest, AJumpToTheOtherReturnSwitchesBackAndLoadsThePage) {
  Window t;
  ASSERT_TRUE(t.start());
  t.fillIdentification();
  t.e().setFieldValue("090000001", "SIN", "ID", 0, 0);
  t.e().setFieldValue("046454286", "spouse_SIN", "ID", 0, 0);
  t.e().setFieldValue("Paul", "spouse_first_name", "ID", 0, 0);
  {
    Alerts alerts;
    alerts.answer(QMessageBox::Yes);
    ASSERT_TRUE(t.showing([&] { t.choose(t.w().returnChooser(), QStringLiteral("Add spouse return")); }));
  }
  ASSERT_TRUE(t.showing([&] { t.choose(t.w().returnChooser(), QStringLiteral("Taxpayer 1")); }));
  ReviewWindow& w = review(t);
  const int row = rowOf(w, QStringLiteral("Error"), QString::fromLatin1(kSin09));
  ASSERT_GE(row, 0);

  // The spouse's form ID is shown: same form, copy and page, other return.
  ASSERT_TRUE(t.showing([&] { t.choose(t.w().returnChooser(), QStringLiteral("Taxpayer 2")); }));
  EXPECT_FALSE(w.isVisible()) << "switching returns closes the window";
  ASSERT_TRUE(t.showing([&] { w.jumpFromRow(row); }));
  EXPECT_EQ(t.e().currTaxpayer, 0);
  EXPECT_EQ(t.w().returnChooser()->currentIndex(), 1);
  EXPECT_EQ(t.e().currForm, "ID");
  EXPECT_EQ(t.inputValue(QStringLiteral("first_name")), QStringLiteral("Marie"));
  EXPECT_TRUE(waitUntil([&] {
    return t.js(QStringLiteral("document.getElementsByName('SIN')[0].classList.contains('mark-yellow')")).toBool();
  }));
}

}  // namespace
}  // namespace qbl
