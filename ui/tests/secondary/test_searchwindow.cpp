// The form search sheet over a real return: typing filters the list, a
// double-click opens the form once form "ID" is complete.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include "engine/engine.h"
#include "platform/headless.h"
#include "ui/searchwindow.h"

namespace qbl {
namespace {

// Runs the search sheet against an engine started on the source data folder over a headless
// platform. The tests open the sheet, type into its text field and choose a row by double-click or
// Enter. completeID() fills in the identification that choosing a form depends on; without it the
// choice ends in an alert. The openForm callback only records names in opened, so no form window
// is needed. Declaration order matters: config() hands the engine the address of platform, and
// sheet is built on e and main.
struct SearchSheet : ::testing::Test {
  HeadlessPlatform platform;
  Engine e{config()};
  QWidget main;
  SearchWindow sheet{e, &main};
  std::vector<std::string> opened;

  EngineConfig config() {
    EngineConfig c;
    c.dataDir = QBL_SOURCE_DATA_DIR;
    c.platform = &platform;
    return c;
  }
  SearchSheet() {
    e.startUp();
    e.initDone = true;
    main.resize(800, 600);
    main.show();
    sheet.openForm = [this](const std::string& form) { opened.push_back(form); };
  }
  void completeID() {
    // setFieldValue() takes the value first, then the field, then the form. Once dec31_province is
    // set, e.currProvince reads "ON".
    e.setFieldValue("X", "married", "ID");
    e.setFieldValue("1970", "DOB_year", "ID");
    e.setFieldValue("5", "DOB_month", "ID");
    e.setFieldValue("12", "DOB_day", "ID");
    e.setFieldValue("ON", "dec31_province", "ID");
  }
  QStringList column(int c) {
    QStringList out;
    for (int i = 0; i < sheet.list()->topLevelItemCount(); ++i) out << sheet.list()->topLevelItem(i)->text(c);
    return out;
  }
  void doubleClickRow(const QString& form) {
    const QList<QTreeWidgetItem*> found = sheet.list()->findItems(form, Qt::MatchExactly, 0);
    // A failed ASSERT leaves only this helper, not the test that called it. It also keeps first()
    // from being called on an empty list.
    ASSERT_EQ(found.size(), 1) << form.toStdString();
    const QRect r = sheet.list()->visualItemRect(found.first());
    // An item view takes a double-click only on the item pressed first.
    QTest::mouseClick(sheet.list()->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(sheet.list()->viewport(), Qt::LeftButton, {}, r.center());
  }
};

TEST_F(SearchSheet, TypingFiltersAndTitlesShowBlanks) {
  completeID();
  ASSERT_EQ(e.currProvince, "ON");
  // Text is put in before the sheet opens to show that openSheet() starts with an empty search.
  sheet.textField()->setText(QStringLiteral("leftover"));
  sheet.openSheet();
  ASSERT_TRUE(sheet.isVisible());
  EXPECT_TRUE(sheet.textField()->text().isEmpty());
  // The list depends on the province: with ON set, ON428 is offered and BC428 is not.
  EXPECT_TRUE(column(0).contains(QStringLiteral("ON428")));
  EXPECT_FALSE(column(0).contains(QStringLiteral("BC428")));

  QTest::keyClicks(sheet.textField(), QStringLiteral("t4"));
  const QStringList forms = column(0);
  ASSERT_FALSE(forms.isEmpty());
  EXPECT_TRUE(forms.contains(QStringLiteral("T4")));
  for (int i = 0; i < forms.size(); ++i) {
    // A row may match by its name or its title, without regard to case: "t4" typed must find "T4".
    // Both columns are therefore joined and upper-cased before the check.
    const QString haystack = (forms[i] + " " + column(1)[i]).toUpper();
    EXPECT_TRUE(haystack.contains(QStringLiteral("T4"))) << haystack.toStdString();
  }
  EXPECT_FALSE(column(1).join(QString()).contains(QLatin1Char('_')));
}

TEST_F(SearchSheet, DoubleClickOpensTheFormAndCloses) {
  completeID();
  sheet.openSheet();
  QTest::keyClicks(sheet.textField(), QStringLiteral("T2125"));
  doubleClickRow(QStringLiteral("T2125"));
  EXPECT_EQ(opened, std::vector<std::string>{"T2125"});
  EXPECT_FALSE(sheet.isVisible());
  // 1 is QDialog::Accepted, so the sheet reports a choice rather than a cancel.
  EXPECT_EQ(sheet.result(), 1);
}

// completeID() is left out here, so the double-click meets an empty marital status. The sheet
// still closes, and the alert says what is needed.
TEST_F(SearchSheet, IncompleteIdentificationClosesWithoutOpening) {
  sheet.openSheet();
  QTest::keyClicks(sheet.textField(), QStringLiteral("T2125"));
  doubleClickRow(QStringLiteral("T2125"));
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(sheet.isVisible());
  ASSERT_FALSE(platform.alerts.empty());
  EXPECT_EQ(platform.alerts.back(), "Please select your marital status on Dec. 31.");
}

// Enter opens what is chosen, from the text field or the list; with several
// rows and none selected it waits for more typing.
TEST_F(SearchSheet, EnterOpensTheSelectedOrOnlyRow) {
  const struct {
    const char* text;
    const char* select;  // the row clicked first; none when empty
    const char* opens;   // none when empty
  } cases[] = {
      {"T2125", "", "T2125"},
      {"t4", "", ""},
      {"t4", "T4A", "T4A"},
      {"zzz", "", ""},
  };
  completeID();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.select);
    opened.clear();
    sheet.openSheet();
    QTest::keyClicks(sheet.textField(), QString::fromLatin1(c.text));
    // Enter goes to the text field unless the case clicks a row first; then it goes to the list,
    // as the focus would after a click.
    QWidget* keys = sheet.textField();
    if (*c.select) {
      const QList<QTreeWidgetItem*> found = sheet.list()->findItems(QString::fromLatin1(c.select), Qt::MatchExactly, 0);
      ASSERT_EQ(found.size(), 1);
      QTest::mouseClick(sheet.list()->viewport(), Qt::LeftButton, {}, sheet.list()->visualItemRect(found.first()).center());
      keys = sheet.list();
    }
    QTest::keyClick(keys, Qt::Key_Return);
    if (*c.opens) {
      EXPECT_EQ(opened, std::vector<std::string>{c.opens});
      EXPECT_FALSE(sheet.isVisible());
    } else {
      EXPECT_TRUE(opened.empty());
      EXPECT_TRUE(sheet.isVisible()) << "Enter closed the sheet with nothing opened";
      // Enter left the sheet open in this case, so it is closed by hand before the next case opens
      // it again.
      sheet.done(1);
    }
  }
}

TEST_F(SearchSheet, DoubleClickBelowTheRowsDoesNothing) {
  completeID();
  sheet.openSheet();
  QTest::keyClicks(sheet.textField(), QStringLiteral("T2125"));
  ASSERT_EQ(sheet.list()->topLevelItemCount(), 1);
  QWidget* viewport = sheet.list()->viewport();
  // With one row left, a point 5 pixels above the bottom edge lies under that row, where there is
  // no item to open.
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(10, viewport->height() - 5));
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(sheet.isVisible());
}

}  // namespace
}  // namespace qbl
