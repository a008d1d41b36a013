// The form page holds still under the user's hands: a commit redraws the
// values in place, Tab moves the page only as far as the next field needs,
// and a new province of residence does not load the page again. Real keys
// and real mouse clicks on the page, in the real web engine.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

#include "editor/harness.h"

namespace qbl {
namespace {

using uitest::waitUntil;
using uitest::Window;

struct SteadyPage : ::testing::Test {
  std::unique_ptr<Window> t;
  void SetUp() override {
    t = std::make_unique<Window>();
    // Short enough that every form page scrolls.
    t->w().resize(1100, 560);
    ASSERT_TRUE(t->start());
  }

  int scrollY() { return t->js(QStringLiteral("Math.round(window.scrollY)")).toInt(); }
  // Where the input is drawn, in the view's pixels.
  QPoint centreOf(const QString& name) {
    const QVariantList r =
        t->js(QStringLiteral("(function(){var b=document.getElementsByName('%1')[0].getBoundingClientRect();"
                             "return [b.left+b.width/2,b.top+b.height/2];})()")
                  .arg(name))
            .toList();
    const double zoom = t->w().formView()->zoomFactor();
    return {static_cast<int>(r.value(0).toDouble() * zoom), static_cast<int>(r.value(1).toDouble() * zoom)};
  }
  void clickAt(const QPoint& at) {
    t->w().activateWindow();
    t->w().formView()->setFocus();
    QTest::mouseClick(t->keys(), Qt::LeftButton, {}, at);
  }
  // Scrolls so the input sits a few rows above the bottom of the view: in
  // sight, but far from the middle, where a jump would bring it.
  void scrollNearBottom(const QString& name) {
    t->js(QStringLiteral("(function(){var e=document.getElementsByName('%1')[0];var b=e.getBoundingClientRect();"
                         "window.scrollTo(0,window.scrollY+b.bottom-window.innerHeight+3*b.height);})()")
              .arg(name));
  }
};

TEST_F(SteadyPage, ACommittedAmountLeavesThePageWhereItWasAndAClickLandsInTheBoxAimedAt) {
  t->fillIdentification();
  ASSERT_TRUE(t->showing([&] { t->choose(t->w().slipChooser(), QStringLiteral("T4")); }));
  scrollNearBottom(QStringLiteral("box14"));
  const int before = scrollY();
  ASSERT_GT(before, 0) << "the T4 page must scroll in this window";
  const QPoint box14 = centreOf(QStringLiteral("box14"));

  clickAt(box14);
  ASSERT_TRUE(waitUntil([&] { return t->focusedName() == QLatin1String("box14"); }));
  t->type(QStringLiteral("62000"));
  ASSERT_TRUE(t->redrawn([&] { ASSERT_TRUE(t->tabOut(QStringLiteral("box14"))); }));
  EXPECT_EQ(t->e().getNum("box14", "T4"), 62000);
  EXPECT_EQ(scrollY(), before) << "neither the Tab nor the redraw moves the page";
  const QString next = t->focusedName();
  EXPECT_FALSE(next.isEmpty());
  EXPECT_NE(next, QLatin1String("box14"));

  // A correction: the click where box 14 was lands in box 14.
  clickAt(box14);
  ASSERT_TRUE(waitUntil([&] { return t->focusedName() == QLatin1String("box14"); }))
      << "the click landed in " << t->focusedName().toStdString();
  EXPECT_EQ(scrollY(), before);
  QTest::keyClick(t->keys(), Qt::Key_A, Qt::ControlModifier);
  t->type(QStringLiteral("61500"));
  ASSERT_TRUE(t->tabOut(QStringLiteral("box14")));
  EXPECT_EQ(t->e().getNum("box14", "T4"), 61500);
  EXPECT_EQ(t->e().getNum("box26", "T4"), 0) << "nothing went into a neighbouring box";
}

TEST_F(SteadyPage, TheProvinceOfResidenceKeepsThePageItsScrollAndTheNextTabsField) {
  scrollNearBottom(QStringLiteral("dec31_province"));
  const int before = scrollY();
  ASSERT_GT(before, 0) << "the ID page must scroll in this window";
  clickAt(centreOf(QStringLiteral("dec31_province")));
  ASSERT_TRUE(waitUntil([&] { return t->focusedName() == QLatin1String("dec31_province"); }));

  QSignalSpy loads(&t->w(), &MainWindow::pageShown);
  t->type(QStringLiteral("ON"));
  ASSERT_TRUE(t->tabOut(QStringLiteral("dec31_province")));
  ASSERT_EQ(t->e().currProvince, "ON");
  const QString next = t->focusedName();
  ASSERT_FALSE(next.isEmpty());
  ASSERT_NE(next, QLatin1String("dec31_province"));
  // The interview and the editor follow the new province after the edit.
  t->settle();
  EXPECT_TRUE(loads.isEmpty()) << "form ID was loaded again";
  EXPECT_EQ(t->w().pageFile().section(QLatin1Char('/'), -1), QStringLiteral("ID.htm"));
  EXPECT_EQ(t->focusedName(), next);
  EXPECT_EQ(scrollY(), before);
  // The ON forms are on, as the change asks.
  EXPECT_TRUE(t->e().current().formList.getFormUsed(t->e().current().formList.find("ON428")));
}

// The same page asked for again for the other return while its load is under
// way (a switch of returns on form "ID"): one load shows it, filled for the
// return asked for last, never a page caught without its body.
TEST_F(SteadyPage, TheOtherReturnsCopyAskedForDuringTheLoadIsShownByThatLoad) {
  t->fillIdentification();
  Engine& e = t->e();
  e.setFieldValue("Paul", "first_name", "ID", 0, 1);
  e.setFieldValue("ON", "dec31_province", "ID", 0, 1);
  QSignalSpy shown(&t->w(), &MainWindow::pageShown);
  QSignalSpy started(t->w().formView()->page(), &QWebEnginePage::loadStarted);
  e.currTaxpayer = 1;
  t->w().loadID();
  ASSERT_TRUE(started.wait(20000));
  e.currTaxpayer = 0;
  t->w().loadID();
  ASSERT_TRUE(shown.wait(20000));
  ASSERT_TRUE(t->w().pageReady());
  EXPECT_EQ(t->inputValue(QStringLiteral("first_name")), QStringLiteral("Marie"));
  t->settle();
  EXPECT_EQ(shown.size(), 1);
}

// A slip added from the pop-up opens at its top with the caret in its first
// entry, wherever the page before it was scrolled; the first T4 switches the
// form on, the second adds a copy.
TEST_F(SteadyPage, ANewCopyOpensAtItsTopWithTheFocusOnItsFirstEntry) {
  t->fillIdentification();
  for (const char* label : {"T4 (1)", "T4 (2)"}) {
    SCOPED_TRACE(label);
    // Form ID first, then the T4 before the new copy: scrolled to the end.
    ASSERT_TRUE(t->w().pageReady());
    t->js(QStringLiteral("window.scrollTo(0,document.documentElement.scrollHeight)"));
    ASSERT_GT(scrollY(), 0);
    ASSERT_TRUE(t->showing([&] { t->choose(t->w().slipChooser(), QStringLiteral("T4")); }));
    EXPECT_EQ(t->w().pageLabel()->text(), QString::fromLatin1(label));
    EXPECT_TRUE(waitUntil([&] { return t->focusedName() == QLatin1String("RCMP"); })) << t->focusedName().toStdString();
    EXPECT_EQ(scrollY(), 0);
    EXPECT_TRUE(waitUntil([&] { return t->w().formView()->hasFocus() || t->keys()->hasFocus(); }));
  }
  // The keys reach the new copy's entry: Space ticks it on copy 2 only.
  QTest::keyClick(t->keys(), Qt::Key_Space);
  EXPECT_TRUE(waitUntil([&] { return t->e().getText("RCMP", "T4", 1, 0) == "X"; }));
  EXPECT_EQ(t->e().getText("RCMP", "T4", 0, 0), "");
}

// Every slip opens its first copy with the caret in the entry drawn first on
// the page, and that entry in sight: at its top where the entry is in view,
// scrolled no further than the entry needs where it lies below the view (T3
// and T5 in this short window).
TEST_F(SteadyPage, EachNewSlipOpensWithTheCaretInItsFirstEntryInSight) {
  t->fillIdentification();
  for (const char* slip : {"T5", "T4A", "T3", "T5008"}) {
    SCOPED_TRACE(slip);
    ASSERT_TRUE(t->w().pageReady());
    t->js(QStringLiteral("window.scrollTo(0,document.documentElement.scrollHeight)"));
    ASSERT_TRUE(t->showing([&] { t->choose(t->w().slipChooser(), QString::fromLatin1(slip)); }));
    ASSERT_TRUE(waitUntil([&] { return !t->focusedName().isEmpty(); }));
    const QString first = t->js(QStringLiteral(
        "(function(){var best=null,bt=0,bl=0;var l=document.querySelectorAll('input,select');"
        "for(var i=0;i<l.length;++i){var e=l[i];"
        "if(e.type==='hidden'||e.readOnly||e.disabled||!e.offsetParent||!e.name)continue;"
        "var b=e.getBoundingClientRect();var y=b.top+window.scrollY;"
        "if(!best||y<bt-2||(Math.abs(y-bt)<=2&&b.left<bl)){best=e;bt=y;bl=b.left;}}"
        "return best?best.name:'';})()")).toString();
    EXPECT_EQ(t->focusedName(), first);
    const QVariantList at = t->js(QStringLiteral(
        "(function(){var b=document.activeElement.getBoundingClientRect();return [b.top,b.bottom,window.innerHeight];})()"))
                                .toList();
    ASSERT_EQ(at.size(), 3);
    const double top = at[0].toDouble(), bottom = at[1].toDouble(), height = at[2].toDouble();
    EXPECT_GE(top, 0);
    EXPECT_LE(bottom, height);
    // No further than it needs: off the top only with the entry at the bottom.
    if (scrollY() > 0) EXPECT_GT(bottom, height - (bottom - top) - 8) << scrollY();
  }
}

}  // namespace
}  // namespace qbl
