// Typing through form pages with the keyboard alone: Tab passes over the
// computed lines, Enter commits and moves on, Escape takes the entry back,
// Ctrl+PageDown/PageUp turn the form's pages; check boxes store their mark.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>

#include "editor/harness.h"

namespace qbl {
namespace {

using uitest::Window;

// A T4 of 40,000.00 employment income, its page shown.
void showT4(Window& t) {
  ASSERT_TRUE(t.start());
  t.fillIdentification();
  ASSERT_TRUE(t.showing([&] { t.choose(t.w().slipChooser(), QStringLiteral("T4")); }));
  t.e().setFieldValue("40000", "box14", "T4");
  ASSERT_TRUE(t.redrawn([&] { t.w().restoreValue(); }));
}

bool readOnlyOnPage(Window& t, const QString& name) {
  return t.js(QStringLiteral("document.getElementsByName('%1')[0].readOnly").arg(name)).toBool();
}

TEST(Keys, EnterInTheFormListOpensTheEntryChosenWithTheArrows) {
  Window t;
  ASSERT_TRUE(t.start());
  t.fillIdentification();
  QListWidget* list = t.w().formList();
  const auto id = list->findItems(QStringLiteral("ID"), Qt::MatchExactly);
  ASSERT_FALSE(id.isEmpty());
  list->setFocus();
  list->setCurrentItem(id.first());
  QTest::keyClick(list, Qt::Key_Down);  // the T1 follows ID
  ASSERT_EQ(list->currentItem()->text().trimmed(), QStringLiteral("T1"));
  ASSERT_TRUE(t.showing([&] { QTest::keyClick(list, Qt::Key_Return); }));
  EXPECT_EQ(t.e().currForm, "T1");
  // The form's pages turn from the list as from the page, and the list stays put.
  ASSERT_TRUE(t.showing([&] { QTest::keyClick(list, Qt::Key_PageDown, Qt::ControlModifier); }));
  EXPECT_EQ(t.w().selectedPageTab(), QStringLiteral("Page2"));
  EXPECT_EQ(list->currentItem()->text().trimmed(), QStringLiteral("T1"));
}

TEST(Keys, TabFromLine266PassesOverTheComputedLinesAndShiftTabComesBack) {
  Window t;
  ASSERT_TRUE(t.start());
  t.fillIdentification();
  ASSERT_TRUE(t.openEntry(QStringLiteral("T1")));
  ASSERT_TRUE(t.showing([&] { t.w().clickPageTab(1); }));
  ASSERT_EQ(t.w().selectedPageTab(), QStringLiteral("Page2"));
  // Lines 101 to 115 come from the slips; 116 is the first one typed.
  ASSERT_TRUE(readOnlyOnPage(t, QStringLiteral("line101")));
  ASSERT_TRUE(readOnlyOnPage(t, QStringLiteral("line115")));

  ASSERT_TRUE(t.focus(QStringLiteral("foreign_property_no")));
  QTest::keyClick(t.keys(), Qt::Key_Tab);
  ASSERT_TRUE(uitest::waitUntil([&] { return t.focusedName() != QLatin1String("foreign_property_no"); }));
  EXPECT_EQ(t.focusedName(), QStringLiteral("line116"));
  // Computed lines are out of the tab order but still take a double-click.
  EXPECT_EQ(t.js(QStringLiteral("document.getElementsByName('line101')[0].tabIndex")).toInt(), -1);

  QTest::keyClick(t.keys(), Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_TRUE(uitest::waitUntil([&] { return t.focusedName() == QLatin1String("foreign_property_no"); }));
}

TEST(Keys, EnterInBox44CommitsTheDuesToTheReturnAndMovesOn) {
  Window t;
  showT4(t);
  const double net = t.e().getNum("line236", "T1");
  ASSERT_EQ(net, 40000);

  ASSERT_TRUE(t.focus(QStringLiteral("box44")));
  t.type(QStringLiteral("500"));
  QSignalSpy edited(&t.w(), &MainWindow::fieldEdited);
  QTest::keyClick(t.keys(), Qt::Key_Return);
  ASSERT_TRUE(uitest::waitUntil([&] {
    for (const auto& args : edited)
      if (args.value(0).toString() == QLatin1String("box44")) return true;
    return false;
  }));
  EXPECT_EQ(t.e().getNum("box44", "T4"), 500);
  EXPECT_EQ(t.e().getNum("line212", "T1"), 500);
  EXPECT_EQ(t.e().getNum("line236", "T1"), 39500);
  // On to the box after it (the charitable donations), ready to be typed over.
  EXPECT_TRUE(uitest::waitUntil([&] { return t.focusedName() == QLatin1String("box46"); }));
}

TEST(Keys, EscapeBringsBackTheAmountAndNothingIsCommitted) {
  Window t;
  showT4(t);
  t.e().setFieldValue("8000", "box22", "T4");
  ASSERT_TRUE(t.redrawn([&] { t.w().restoreValue(); }));
  t.e().saved = true;

  ASSERT_TRUE(t.focus(QStringLiteral("box22")));
  t.type(QStringLiteral("9999"));
  ASSERT_TRUE(uitest::waitUntil([&] { return t.inputValue(QStringLiteral("box22")) == QLatin1String("9999"); }));
  QTest::keyClick(t.keys(), Qt::Key_Escape);
  ASSERT_TRUE(uitest::waitUntil([&] { return t.inputValue(QStringLiteral("box22")) == QLatin1String("8,000.00"); }));
  EXPECT_EQ(t.focusedName(), QStringLiteral("box22"));

  // Leaving the field now hands the editor the old amount: no change.
  ASSERT_TRUE(t.tabOut(QStringLiteral("box22")));
  EXPECT_EQ(t.e().getNum("box22", "T4"), 8000);
  EXPECT_EQ(t.e().getDisp("box22", "T4"), "8,000.00");
  EXPECT_TRUE(t.e().saved);
}

TEST(Keys, CtrlPageDownAndUpTurnThePagesOfTheForm) {
  Window t;
  uitest::Alerts alerts;
  ASSERT_TRUE(t.start());
  t.fillIdentification();
  ASSERT_TRUE(t.openEntry(QStringLiteral("T1")));
  ASSERT_EQ(t.w().selectedPageTab(), QStringLiteral("Page1"));
  // The page has the keyboard, no field of it the caret.
  t.w().activateWindow();
  t.w().formView()->setFocus();
  ASSERT_TRUE(uitest::waitUntil([&] { return t.js(QStringLiteral("document.hasFocus()")).toBool(); }));

  ASSERT_TRUE(t.showing([&] { QTest::keyClick(t.keys(), Qt::Key_PageDown, Qt::ControlModifier); }));
  EXPECT_EQ(t.w().selectedPageTab(), QStringLiteral("Page2"));
  EXPECT_EQ(t.e().currPageIndex, 2);

  // An amount being typed is committed before the page turns back.
  ASSERT_TRUE(t.focus(QStringLiteral("line128")));
  t.type(QStringLiteral("1200"));
  ASSERT_TRUE(t.showing([&] { QTest::keyClick(t.keys(), Qt::Key_PageUp, Qt::ControlModifier); }));
  EXPECT_EQ(t.w().selectedPageTab(), QStringLiteral("Page1"));
  EXPECT_EQ(t.e().getNum("line128", "T1"), 1200);
  EXPECT_TRUE(alerts.texts.isEmpty()) << alerts.texts.join(QLatin1Char('|')).toStdString();

  // Before the first page there is none to turn to.
  QSignalSpy shown(&t.w(), &MainWindow::pageShown);
  t.w().turnPage(-1);
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_EQ(t.e().currPageIndex, 1);
}

bool isChecked(Window& t, const QString& id) {
  return t.js(QStringLiteral("document.getElementById('%1').checked").arg(id)).toBool();
}

// Clicks a box where it is drawn and waits for the editor to have stored it.
bool clickBox(Window& t, const QString& id) {
  const QVariantList r =
      t.js(QStringLiteral("(function(){var e=document.getElementById('%1');e.scrollIntoView({block:'center'});"
                          "var b=e.getBoundingClientRect();return [b.left+b.width/2,b.top+b.height/2];})()")
               .arg(id))
          .toList();
  if (r.size() != 2) return false;
  QSignalSpy edited(&t.w(), &MainWindow::fieldEdited);
  QTest::mouseClick(t.keys(), Qt::LeftButton, {}, QPoint(r[0].toInt(), r[1].toInt()));
  return uitest::waitUntil([&] {
    for (const auto& args : edited)
      if (args.value(0).toString() == id) return true;
    return false;
  });
}

// The real ID page: a click on "single" unticks "married" on the page at
// once, and the return then holds single alone.
TEST(Keys, ClickingSingleOnTheIdPageUnticksMarried) {
  Window t;
  uitest::Alerts alerts;
  ASSERT_TRUE(t.start());
  t.fillIdentification();
  ASSERT_TRUE(t.showing([&] { t.w().loadID(); }));
  ASSERT_EQ(t.w().formView()->url().fileName(), QStringLiteral("ID-ON.htm"));
  ASSERT_TRUE(isChecked(t, QStringLiteral("married")));
  ASSERT_EQ(t.js(QStringLiteral("document.getElementById('single').getAttribute('data-group')")).toString(),
            QStringLiteral("marital"));

  ASSERT_TRUE(t.redrawn([&] { ASSERT_TRUE(clickBox(t, QStringLiteral("single"))); }));
  EXPECT_TRUE(isChecked(t, QStringLiteral("single")));
  EXPECT_FALSE(isChecked(t, QStringLiteral("married")));
  EXPECT_EQ(t.e().getText("single", "ID"), "X");
  EXPECT_EQ(t.e().getText("married", "ID"), "");
  EXPECT_TRUE(alerts.texts.isEmpty()) << alerts.texts.join(QLatin1Char('|')).toStdString();
}

// The marital status as check boxes of one choice, on a hand-written ID page.
struct MarkBoxes : ::testing::Test {
  QTemporaryDir forms;
  std::unique_ptr<Window> t;
  void SetUp() override {
    const QDir source(QStringLiteral(QBL_UI_TEST_PAGES "/marks"));
    for (const QString& name : source.entryList(QDir::Files))
      QFile::copy(source.filePath(name), forms.filePath(name));
    QFile::copy(QStringLiteral(QBL_BUILD_DATA_DIR "/config/Forms/forms.js"), forms.filePath(QStringLiteral("forms.js")));
    MainWindow::Options options;
    options.formDir = forms.path();
    t = std::make_unique<Window>(QStringLiteral(QBL_BUILD_DATA_DIR), options);
    ASSERT_TRUE(t->start());
  }
  bool checked(const QString& id) { return isChecked(*t, id); }
  bool click(const QString& id) { return clickBox(*t, id); }
};

TEST_F(MarkBoxes, ATickStoresXAndAnotherBoxOfTheGroupTakesItsPlace) {
  uitest::Alerts alerts;
  ASSERT_TRUE(click(QStringLiteral("married")));
  EXPECT_EQ(t->e().getText("married", "ID"), "X");
  EXPECT_TRUE(checked(QStringLiteral("married")));

  ASSERT_TRUE(t->redrawn([&] { ASSERT_TRUE(click(QStringLiteral("single"))); }));
  EXPECT_EQ(t->e().getText("single", "ID"), "X");
  EXPECT_EQ(t->e().getText("married", "ID"), "");
  EXPECT_TRUE(checked(QStringLiteral("single")));
  EXPECT_FALSE(checked(QStringLiteral("married")));

  // Unticking stores nothing.
  ASSERT_TRUE(click(QStringLiteral("single")));
  EXPECT_EQ(t->e().getText("single", "ID"), "");
  EXPECT_FALSE(checked(QStringLiteral("single")));
}

TEST_F(MarkBoxes, TheRedrawTicksTheBoxOfTheStoredValue) {
  t->e().setFieldValue("X", "widowed", "ID");
  ASSERT_TRUE(t->redrawn([&] { t->w().restoreValue(); }));
  EXPECT_TRUE(checked(QStringLiteral("widowed")));
  EXPECT_FALSE(checked(QStringLiteral("married")));
  t->e().setFieldValue("", "widowed", "ID");
  t->e().setFieldValue("X", "divorced", "ID");
  ASSERT_TRUE(t->redrawn([&] { t->w().restoreValue(); }));
  EXPECT_FALSE(checked(QStringLiteral("widowed")));
  EXPECT_TRUE(checked(QStringLiteral("divorced")));
}

}  // namespace
}  // namespace qbl
