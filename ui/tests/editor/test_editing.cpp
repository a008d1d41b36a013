// The editor over the shipped pages: typing, refusals, page tabs and the
// return chooser, with real key events.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>

#include "editor/harness.h"
#include "editor/editforward.h"

namespace qbl {
namespace {

using uitest::Alerts;
using uitest::Window;

// Searches by visible text through all tool buttons of the window and skips hidden ones, so a tab
// can be found only while it is on screen. Gives nullptr when nothing matches; check that before
// clicking.
QToolButton* pageTab(Window& t, const QString& title) {
  for (QToolButton* b : t.w().findChildren<QToolButton*>())
    if (b->text() == title && b->isVisible()) return b;
  return nullptr;
}

// Follows one amount all the way: 40000 typed into box14 is stored as a number, comes back to the
// page as 40,000.00, and then appears on line101 of T1's second page.
TEST(Editing, ASlipAmountTypedOnItsPageReachesTheReturn) {
  Window t;
  ASSERT_TRUE(t.start());
  EXPECT_EQ(t.w().pageLabel()->text(), QStringLiteral("ID"));
  // T1 is opened further down, and a gap on form ID would stop that with an alert and keep the ID
  // page up.
  t.fillIdentification();

  ASSERT_TRUE(t.showing([&] { t.choose(t.w().slipChooser(), QStringLiteral("T4")); }));
  EXPECT_EQ(t.w().pageLabel()->text(), QStringLiteral("T4 (1)"));
  EXPECT_FALSE(t.w().formList()->findItems(QStringLiteral("T4 (1)"), Qt::MatchExactly).isEmpty());

  ASSERT_TRUE(t.focus(QStringLiteral("box14")));
  t.type(QStringLiteral("40000"));
  // The redraw is watched from before the Tab key, so one that arrives while tabOut is still
  // waiting counts too. The inner ASSERT_TRUE leaves only the lambda, not the test.
  ASSERT_TRUE(t.redrawn([&] { ASSERT_TRUE(t.tabOut(QStringLiteral("box14"))); }));
  EXPECT_EQ(t.e().getNum("box14", "T4"), 40000);
  EXPECT_EQ(t.inputValue(QStringLiteral("box14")), QStringLiteral("40,000.00"));

  ASSERT_TRUE(t.openEntry(QStringLiteral("T1")));
  EXPECT_EQ(t.w().pageLabel()->text(), QStringLiteral("T1"));
  EXPECT_EQ(t.w().selectedPageTab(), QStringLiteral("Page1"));
  QToolButton* page2 = pageTab(t, QStringLiteral("Page2"));
  ASSERT_NE(page2, nullptr);
  ASSERT_TRUE(t.showing([&] { QTest::mouseClick(page2, Qt::LeftButton); }));
  EXPECT_EQ(t.w().selectedPageTab(), QStringLiteral("Page2"));
  EXPECT_EQ(t.inputValue(QStringLiteral("line101")), QStringLiteral("40,000.00"));
  // A calculated line cannot be typed into.
  EXPECT_TRUE(t.js(QStringLiteral("document.getElementsByName('line101')[0].readOnly")).toBool());
}

// Walks through a whole refusal: -500 raises an alert and stays pending, a move to another form is
// refused as well, and only a valid 500 lets T1 open.
TEST(Editing, ARefusedAmountShowsTheMessageAndKeepsTheFocusOnTheField) {
  Window t;
  ASSERT_TRUE(t.start());
  t.fillIdentification();
  ASSERT_TRUE(t.showing([&] { t.choose(t.w().slipChooser(), QStringLiteral("T4")); }));

  // Must exist before the first box opens, because its timer is what closes the box. No answer is
  // queued here, so it clicks Ok, or the first button if there is no Ok.
  Alerts alerts;
  ASSERT_TRUE(t.focus(QStringLiteral("box14")));
  t.type(QStringLiteral("-500"));
  ASSERT_TRUE(t.tabOut(QStringLiteral("box14")));
  // tabOut waits only for the fieldEdited signal, so the alert needs a wait of its own.
  ASSERT_TRUE(uitest::waitUntil([&] { return !alerts.texts.isEmpty(); }));
  EXPECT_EQ(alerts.texts.first(), QStringLiteral("Amount in this field can't be negative."));
  EXPECT_TRUE(uitest::waitUntil([&] { return t.focusedName() == QLatin1String("box14"); }));
  // The edit is still held by the editor, and the engine has no value for box14: the refused -500
  // was not stored.
  EXPECT_TRUE(t.w().editForward().pending());
  EXPECT_EQ(t.e().getDisp("box14", "T4"), "");

  // While it stands, the form list does not move: the entry is refused again.
  QListWidget* list = t.w().formList();
  const QRect r = list->visualItemRect(list->findItems(QStringLiteral("T1"), Qt::MatchExactly).first());
  // A bare double-click instead of openEntry, which would wait for a page that is not expected to
  // come.
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
  ASSERT_TRUE(uitest::waitUntil([&] { return alerts.texts.size() >= 2; }));
  EXPECT_EQ(t.w().pageLabel()->text(), QStringLiteral("T4 (1)"));
  EXPECT_EQ(t.e().currForm, "T4");

  // Correcting it ends the refusal.
  ASSERT_TRUE(uitest::waitUntil([&] { return t.focusedName() == QLatin1String("box14"); }));
  // The user clicks back into it (the offscreen window does not take the
  // keyboard back from the closed alert by itself).
  ASSERT_TRUE(t.focus(QStringLiteral("box14")));
  // Selects what the field holds, so that 500 replaces it instead of being inserted into it.
  QTest::keyClick(t.keys(), Qt::Key_A, Qt::ControlModifier);
  t.type(QStringLiteral("500"));
  ASSERT_TRUE(t.tabOut(QStringLiteral("box14")));
  EXPECT_FALSE(t.w().editForward().pending());
  EXPECT_EQ(t.e().getNum("box14", "T4"), 500);
  EXPECT_TRUE(t.openEntry(QStringLiteral("T1")));
}

// Adds a second return from the spouse entries on the first one's ID page, then switches back and
// forth to see that each return keeps its own first name.
TEST(Editing, TheSpousesReturnIsAddedAndBothReturnsAreShownInTurn) {
  Window t;
  ASSERT_TRUE(t.start());
  t.fillIdentification();
  t.e().setFieldValue("046454286", "spouse_SIN", "ID", 0, 0);
  t.e().setFieldValue("Paul", "spouse_first_name", "ID", 0, 0);
  // Splitting needs two returns: the action is off here and on once the spouse's return exists.
  EXPECT_FALSE(t.w().action(QStringLiteral("Split T3/T5/S3A between Spouses"))->isEnabled());

  Alerts alerts;
  // Queued before the choice is made, because the box is answered as soon as the timer sees it.
  alerts.answer(QMessageBox::Yes);
  ASSERT_TRUE(t.showing([&] { t.choose(t.w().returnChooser(), QStringLiteral("Add spouse return")); }));
  ASSERT_EQ(alerts.texts.size(), 1);
  EXPECT_TRUE(alerts.texts[0].startsWith(QStringLiteral("To use spouse return, you and your spouse")));
  // taxpayerNumber is a count while currTaxpayer is an index from zero, so with "Taxpayer 2" on
  // screen they read 2 and 1.
  EXPECT_EQ(t.e().taxpayerNumber, 2);
  EXPECT_EQ(t.e().currTaxpayer, 1);
  EXPECT_EQ(t.w().returnChooser()->currentText(), QStringLiteral("Taxpayer 2"));
  EXPECT_TRUE(t.w().action(QStringLiteral("Split T3/T5/S3A between Spouses"))->isEnabled());
  EXPECT_EQ(t.inputValue(QStringLiteral("first_name")), QStringLiteral("Paul"));
  // Neither value was entered for the second return; both match what fillIdentification put on the
  // first.
  EXPECT_EQ(t.e().getText("married", "ID", 0, 1), "X");
  EXPECT_EQ(t.e().getText("dec31_province", "ID", 0, 1), "ON");
  // The taxpayer's own SIN is a spouse field here: read-only and green.
  EXPECT_TRUE(t.js(QStringLiteral("document.getElementsByName('spouse_SIN')[0].readOnly")).toBool());
  EXPECT_TRUE(
      t.js(QStringLiteral("document.getElementsByName('spouse_SIN')[0].classList.contains('spouse')")).toBool());

  ASSERT_TRUE(t.showing([&] { t.choose(t.w().returnChooser(), QStringLiteral("Taxpayer 1")); }));
  EXPECT_EQ(t.e().currTaxpayer, 0);
  EXPECT_EQ(t.inputValue(QStringLiteral("first_name")), QStringLiteral("Marie"));

  ASSERT_TRUE(t.showing([&] { t.choose(t.w().returnChooser(), QStringLiteral("Taxpayer 2")); }));
  EXPECT_EQ(t.e().currTaxpayer, 1);
  EXPECT_EQ(t.inputValue(QStringLiteral("first_name")), QStringLiteral("Paul"));
}

// Runs New twice on a changed return: Cancel leaves the typed name in place, No drops it and
// starts an empty return that counts as saved.
TEST(Editing, NewAsksAboutUnsavedChangesFirst) {
  Window t;
  ASSERT_TRUE(t.start());
  EXPECT_EQ(t.w().windowTitle(), QStringLiteral("Quellbridge Lite 2017 - FilePrefix-0000.X17"));
  QAction* save = t.w().action(QStringLiteral("Save"));
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(save->isEnabled());

  ASSERT_TRUE(t.focus(QStringLiteral("first_name")));
  t.type(QStringLiteral("Marie"));
  ASSERT_TRUE(t.tabOut(QStringLiteral("first_name")));
  EXPECT_FALSE(t.e().saved);

  Alerts alerts;
  alerts.answer(QMessageBox::Cancel);
  t.w().action(QStringLiteral("New"))->trigger();
  // Can be checked straight after trigger, since the modal box runs its own event loop and is
  // answered before trigger returns.
  ASSERT_EQ(alerts.texts.size(), 1);
  EXPECT_EQ(alerts.texts[0], QStringLiteral("Do you want to save the changes you made to FilePrefix-0000.X17?\n\n"
                                            "(You will need the .X17 file to review the tax return.)"));
  EXPECT_EQ(t.e().getText("first_name", "ID"), "Marie");

  alerts.answer(QMessageBox::No);
  ASSERT_TRUE(t.showing([&] { t.w().action(QStringLiteral("New"))->trigger(); }));
  EXPECT_EQ(t.e().getText("first_name", "ID"), "");
  EXPECT_EQ(t.inputValue(QStringLiteral("first_name")), QString());
  EXPECT_TRUE(t.e().saved);
}

// The counterpart of adding a spouse with form ID filled in: on an empty ID the choice ends in an
// alert and no return is added.
TEST(Editing, TheSpousesReturnWaitsForAMaritalStatus) {
  Window t;
  ASSERT_TRUE(t.start());
  Alerts alerts;
  // Not wrapped in showing, since a refused choice brings up no new page to wait for.
  t.choose(t.w().returnChooser(), QStringLiteral("Add spouse return"));
  ASSERT_TRUE(uitest::waitUntil([&] { return !alerts.texts.isEmpty(); }));
  EXPECT_EQ(alerts.texts.first(), QStringLiteral("Enter your marital status on form ID."));
  EXPECT_EQ(t.e().taxpayerNumber, 1);
  // The refusal leaves the chooser on its second entry although the engine still counts one
  // return.
  EXPECT_EQ(t.w().returnChooser()->currentIndex(), 1);
}

}  // namespace
}  // namespace qbl
