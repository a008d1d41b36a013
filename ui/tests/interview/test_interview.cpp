// The interview panel of the main window over the real interview pages:
// clicks, drags and drops run through the page's own script and the web
// channel, as a preparer's would.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <utility>

#include <QColor>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "editor/harness.h"
#include "engine/formbase.h"
#include "engine/taxpayer.h"
#include "interview/session.h"
#include "ui/chartwidget.h"
#include "ui/interviewbridge.h"
#include "ui/interviewpanel.h"
#include "ui/interviewscheme.h"
#include "ui/quickjumpdrawer.h"

namespace qbl {
namespace {

using uitest::Alerts;
using uitest::Window;
using uitest::waitUntil;

QString jsString(const QString& s) {
  return QString::fromUtf8(QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

MainWindow::Options withFolder(const QString& folder) {
  MainWindow::Options o;
  o.interviewDir = folder;
  return o;
}

struct Interview : ::testing::Test {
  QTemporaryDir pages;  // the user's copy of the interview folder
  std::unique_ptr<Window> t;

  void SetUp() override {
    t = std::make_unique<Window>(QStringLiteral(QBL_BUILD_DATA_DIR), withFolder(pages.filePath("Interview")));
    QSignalSpy ready(panel(), &InterviewPanel::pageReady);
    ASSERT_TRUE(t->start());
    ASSERT_TRUE(waitUntil([&] { return panel()->pageShown() == "I1mn1" && !ready.isEmpty(); }, 20000));
  }
  void TearDown() override { t.reset(); }

  Engine& e() { return t->e(); }
  InterviewPanel* panel() { return t->w().interview(); }

  // Gives the panel `height` pixels of its splitter, the rest to the others.
  bool shortenPanel(int height) {
    auto* split = qobject_cast<QSplitter*>(panel()->parentWidget());
    if (!split) return false;
    QList<int> sizes = split->sizes();
    int total = 0;
    for (int size : sizes) total += size;
    const int index = split->indexOf(panel());
    for (int i = 0; i < sizes.size(); ++i)
      sizes[i] = i == index ? height : (total - height) / int(sizes.size() - 1);
    split->setSizes(sizes);
    return true;
  }

  QVariant js(const QString& code) {
    QVariant result;
    bool done = false;
    panel()->view()->page()->runJavaScript(code, [&](const QVariant& r) {
      result = r;
      done = true;
    });
    waitUntil([&] { return done; });
    return result;
  }

  // Runs `action` and waits until the interview shows `page`, filled and bound.
  bool reaching(const std::string& page, const std::function<void()>& action) {
    QSignalSpy ready(panel(), &InterviewPanel::pageReady);
    action();
    return waitUntil(
        [&] {
          for (const auto& args : ready)
            if (args.value(0).toString() == QString::fromStdString(page)) return true;
          return false;
        },
        20000);
  }
  // Makes the page current in the current return's tree, as a move would, and shows it.
  bool open(const std::string& page) {
    InterviewPages& root = e().current().interviewPages;
    root.currPage = root.findPage2(page);
    if (!root.currPage) return false;
    return reaching(page, [&] { panel()->loadPage1(page); });
  }

  // The page script's click on the first element that matches the selector.
  bool click(const QString& selector) {
    return js(QStringLiteral("(function(){var e=document.querySelector(%1);if(!e)return false;e.click();return true;})()")
                  .arg(jsString(selector)))
        .toBool();
  }
  // Clicks and waits for the bridge to have handled the click.
  bool clickHandled(const QString& selector) {
    QSignalSpy handled(panel()->bridge(), &InterviewBridge::handled);
    if (!click(selector)) return false;
    return !handled.isEmpty() || handled.wait(10000);
  }
  // A mouse click where the element is drawn on the interview page.
  void realClick(const QString& selector) {
    const QVariantList r =
        js(QStringLiteral("(function(){var e=document.querySelector(%1);if(!e)return [];"
                          "e.scrollIntoView({block:'nearest'});var b=e.getBoundingClientRect();"
                          "return [b.left+b.width/2,b.top+b.height/2];})()")
               .arg(jsString(selector)))
            .toList();
    ASSERT_EQ(r.size(), 2) << selector.toStdString();
    const double zoom = panel()->view()->zoomFactor();
    panel()->view()->setFocus();
    QTest::mouseClick(panel()->view()->focusProxy(), Qt::LeftButton, {},
                      QPoint(int(r[0].toDouble() * zoom), int(r[1].toDouble() * zoom)));
  }
  bool editorOn(const std::string& form, int copy) {
    if (waitUntil([&] { return t->w().pageReady() && e().currForm == form && e().currFormIndex == copy; }, 20000))
      return true;
    ADD_FAILURE() << "editor on " << e().currForm << " " << e().currFormIndex << " ready " << t->w().pageReady();
    return false;
  }
  // A T4 whose box 14 refused "-500": the alert shown, the refusal pending.
  bool refuseAnEntry(const Alerts& alerts) {
    t->fillIdentification();
    if (!t->showing([&] { t->choose(t->w().slipChooser(), QStringLiteral("T4")); })) return false;
    if (!t->focus(QStringLiteral("box14"))) return false;
    t->type(QStringLiteral("-500"));
    return t->tabOut(QStringLiteral("box14")) && waitUntil([&] { return !alerts.texts.isEmpty(); });
  }
  int copies(const std::string& form) {
    const FormBase* type = e().current().form(form);
    return type ? type->copyCount() : 0;
  }
};

// ---------------------------------------------------------------- start and walk

TEST_F(Interview, TheProgramOpensOnTheFirstPageBesideFormID) {
  EXPECT_EQ(panel()->pageShown(), "I1mn1");
  EXPECT_EQ(e().currForm, "ID");
  EXPECT_EQ(panel()->stageTabs()->currentIndex(), 0);
  EXPECT_EQ(js(QStringLiteral("document.title")).toString(), QStringLiteral("Start"));
  // The page came from the user's copy, not from the shipped folder.
  EXPECT_TRUE(QFileInfo::exists(pages.filePath("Interview/I1mn1.htm")));
  EXPECT_TRUE(QFileInfo::exists(pages.filePath("Interview/images/forward.bmp")));
  // Its images are served too.
  EXPECT_TRUE(js(QStringLiteral("(function(){var i=document.querySelector('img[title=\"FORWARD\"]');"
                                "return i.complete&&i.naturalWidth>0;})()"))
                  .toBool());
}

TEST_F(Interview, ForwardAndBackMovePages) {
  ASSERT_TRUE(reaching("I1mn2", [&] { ASSERT_TRUE(click(QStringLiteral("img[title=\"FORWARD\"]"))); }));
  EXPECT_EQ(js(QStringLiteral("document.title")).toString(), QStringLiteral("Introduction"));
  ASSERT_TRUE(reaching("I2mn1", [&] { ASSERT_TRUE(click(QStringLiteral("img[title=\"FORWARD\"]"))); }));
  EXPECT_EQ(panel()->stageTabs()->currentIndex(), 1) << "the stage tab follows the page";
  EXPECT_TRUE(e().tp(0).interviewPages.findPage2("I2mn1")->showed);
  ASSERT_TRUE(reaching("I1mn2", [&] { ASSERT_TRUE(click(QStringLiteral("img[title=\"BACK\"]"))); }));
  EXPECT_EQ(panel()->stageTabs()->currentIndex(), 0);
}

TEST_F(Interview, LeavingTheSpousePageAddsTheSpousesReturn) {
  const std::pair<const char*, const char*> id[] = {
      {"married", "X"},       {"DOB_year", "1970"}, {"DOB_month", "5"},
      {"DOB_day", "17"},      {"dec31_province", "ON"}, {"spouse_first_name", "Marie"},
  };
  for (const auto& [field, value] : id) e().setFieldValue(value, field, "ID", 0, 0);
  ASSERT_TRUE(open("I2mn2"));
  Alerts alerts;  // none expected
  // The preparer ticks the page's own box: the flag FORWARD reads. The page
  // shows itself again with the box ticked.
  ASSERT_FALSE(e().getFlag("spouse_together"));
  ASSERT_TRUE(reaching("I2mn2", [&] { realClick(QStringLiteral("#spouse_together_1")); }));
  ASSERT_TRUE(e().getFlag("spouse_together"));
  EXPECT_TRUE(js(QStringLiteral("document.getElementById('spouse_together_1').checked")).toBool());
  ASSERT_TRUE(reaching("I2mn1", [&] { ASSERT_TRUE(click(QStringLiteral("img[title=\"FORWARD\"]"))); }));
  EXPECT_TRUE(alerts.texts.isEmpty()) << alerts.texts.join('|').toStdString();
  EXPECT_EQ(e().taxpayerNumber, 2);
  EXPECT_EQ(e().currTaxpayer, 1);
  EXPECT_EQ(t->w().returnChooser()->currentIndex(), 2);
  EXPECT_EQ(t->w().returnChooser()->currentText(), QStringLiteral("Taxpayer 2"));
  // The spouse's page: its own background, the spouse's form "ID" in the editor.
  EXPECT_EQ(js(QStringLiteral("getComputedStyle(document.body).backgroundColor")).toString(),
            QStringLiteral("rgb(255, 255, 192)"));
  ASSERT_TRUE(waitUntil([&] { return t->w().pageReady() && t->inputValue(QStringLiteral("first_name")) == "Marie"; }));
  EXPECT_EQ(e().currForm, "ID");
}

// A couple walked through the interview with real clicks: every switch of the
// return (adding the spouse, the return pop-up, FORWARD into the other
// person's page) shows that person's figures in the chart, and a step does not
// wait on the form page.
TEST_F(Interview, TheChartFollowsEverySwitchOfTheReturnAndAStepTakesNoWait) {
  // The warnings of the walk, kept until the end of the test whatever happens.
  static QStringList warnings;
  warnings.clear();
  struct Handler {
    QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
      if (type >= QtWarningMsg) warnings << m;
    });
    ~Handler() { qInstallMessageHandler(previous); }
  } handler;
  const std::pair<const char*, const char*> id[] = {
      {"first_name", "Marie"}, {"married", "X"},         {"DOB_year", "1970"},
      {"DOB_month", "5"},      {"DOB_day", "17"},        {"dec31_province", "ON"},
      {"spouse_first_name", "Paul"}, {"spouse_DOB_year", "1968"}, {"spouse_DOB_month", "2"},
      {"spouse_DOB_day", "3"},
  };
  for (const auto& [field, value] : id) e().setFieldValue(value, field, "ID", 0, 0);
  // Her T4 of 50,000 and his of 30,000.
  e().tp(0).addForm("T4");
  e().setFieldValue("50000", "box14", "T4", 0, 0);
  e().tp(1).addForm("T4");
  e().setFieldValue("30000", "box14", "T4", 0, 1);
  e().setFieldValue("Gagnon", "last_name", "ID", 0, 1);
  e().setFlag("spouse_together", true);
  ChartWidget* chart = t->w().chart();
  auto totalIncome = [&] { return chart->amountTexts().value(0); };
  ASSERT_TRUE(open("I2mn2"));
  t->w().restoreValue();
  ASSERT_TRUE(waitUntil([&] { return totalIncome() == QLatin1String("50,000.00") || (chart->refresh(), false); }));

  // Adding the spouse's return makes it current: his figures.
  Alerts alerts;  // none expected
  ASSERT_TRUE(reaching("I2mn1", [&] { realClick(QStringLiteral("img[title=\"FORWARD\"]")); }));
  ASSERT_EQ(e().currTaxpayer, 1);
  EXPECT_EQ(totalIncome(), QStringLiteral("30,000.00"));
  // Back to her through the return pop-up.
  t->choose(t->w().returnChooser(), QStringLiteral("Taxpayer 1"));
  ASSERT_EQ(e().currTaxpayer, 0);
  EXPECT_EQ(totalIncome(), QStringLiteral("50,000.00"));

  // Her identification page, a name being typed into her form "ID".
  ASSERT_TRUE(open("I2mn1"));
  ASSERT_TRUE(editorOn("ID", 0));
  ASSERT_TRUE(t->focus(QStringLiteral("last_name")));
  t->type(QStringLiteral("Roy"));
  ASSERT_TRUE(waitUntil([&] { return t->inputValue(QStringLiteral("last_name")) == QLatin1String("Roy"); }));

  // FORWARD goes to his identification page at once.
  QSignalSpy handled(panel()->bridge(), &InterviewBridge::handled);
  QElapsedTimer step;
  ASSERT_TRUE(reaching("I2mn1", [&] {
    step.start();
    realClick(QStringLiteral("img[title=\"FORWARD\"]"));
    ASSERT_TRUE(handled.wait(10000));
    EXPECT_LE(step.elapsed(), 300) << "the step held the window";
  }));
  ASSERT_EQ(e().currTaxpayer, 1);
  EXPECT_EQ(totalIncome(), QStringLiteral("30,000.00"));
  EXPECT_EQ(chart->boxColor(), QColor::fromRgbF(1.0f, 1.0f, 192.0f / 255.0f));
  // The name reached her return, not his, and his page names him.
  EXPECT_EQ(e().getText("last_name", "ID", 0, 0), "Roy");
  EXPECT_EQ(e().getText("last_name", "ID", 0, 1), "Gagnon");
  ASSERT_TRUE(editorOn("ID", 0));
  ASSERT_TRUE(waitUntil([&] { return t->inputValue(QStringLiteral("first_name")) == QLatin1String("Paul"); }));
  EXPECT_EQ(js(QStringLiteral("document.getElementById('couple').textContent")).toString(),
            QStringLiteral("Paul Gagnon"));

  // His FORWARD comes back to her next page, with her figures.
  ASSERT_TRUE(reaching("I2mn3", [&] { realClick(QStringLiteral("img[title=\"FORWARD\"]")); }));
  ASSERT_EQ(e().currTaxpayer, 0);
  EXPECT_EQ(totalIncome(), QStringLiteral("50,000.00"));
  EXPECT_TRUE(alerts.texts.isEmpty()) << alerts.texts.join('|').toStdString();
  EXPECT_TRUE(warnings.filter(QStringLiteral("commit")).isEmpty()) << warnings.join('\n').toStdString();
}

// A topic page names no form: the editor keeps the form it shows.
TEST_F(Interview, APageThatNamesNoFormLeavesTheEditorOnItsForm) {
  t->fillIdentification();
  ASSERT_TRUE(t->showing([&] { t->choose(t->w().slipChooser(), QStringLiteral("T4")); }));
  QSignalSpy loads(&t->w(), &MainWindow::pageShown);
  ASSERT_TRUE(open("I3mn001"));
  ASSERT_TRUE(open("I3mn002"));
  EXPECT_TRUE(loads.isEmpty()) << "the editor was loaded again";
  EXPECT_TRUE(t->w().pageReady());
  EXPECT_EQ(e().currForm, "T4");
  EXPECT_EQ(t->w().pageLabel()->text(), QStringLiteral("T4 (1)"));
  // Typing there still reaches the T4.
  ASSERT_TRUE(t->focus(QStringLiteral("box14")));
  t->type(QStringLiteral("1200"));
  ASSERT_TRUE(t->tabOut(QStringLiteral("box14")));
  EXPECT_EQ(e().getNum("box14", "T4", 0, 0), 1200);
}

// The stage tabs' message sends the user to the arrows at the bottom of the
// page; every page says in a line what to do on it.
TEST_F(Interview, TheArrowsStandAtTheBottomAndEachPageSaysWhatToDo) {
  for (const char* page : {"I1mn1", "I2mn1", "I2mn3", "I3mn002", "I3mn001"}) {
    SCOPED_TRACE(page);
    ASSERT_TRUE(open(page));
    const QVariantList at = js(QStringLiteral("(function(){var f=document.querySelector('img[title=\"FORWARD\"]')"
                                              ".getBoundingClientRect();return [f.bottom, window.innerHeight];})()"))
                                .toList();
    ASSERT_EQ(at.size(), 2);
    EXPECT_GT(at[0].toDouble(), at[1].toDouble() - 30) << "FORWARD is not at the bottom of the panel";
    EXPECT_LE(at[0].toDouble(), at[1].toDouble());
    const QString line = js(QStringLiteral("(document.querySelector('p.what')||{}).textContent||''")).toString();
    EXPECT_GT(line.size(), 40) << line.toStdString();
  }
  ASSERT_TRUE(open("I2mn1"));
  EXPECT_TRUE(js(QStringLiteral("document.querySelector('p.what').textContent"))
                  .toString()
                  .contains(QStringLiteral("form ID")));
}

// In a short panel every row of a page can be scrolled into sight above the
// arrows, and there it is what a click hits, not the arrow bar.
TEST_F(Interview, NoRowOfAPageRunsUnderTheArrows) {
  ASSERT_TRUE(shortenPanel(240));
  for (const char* page : {"I3mn003", "I3mn001"}) {
    SCOPED_TRACE(page);
    ASSERT_TRUE(open(page));
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("window.innerHeight")).toInt() < 260; }));
    const QString covered =
        js(QStringLiteral(
               "(function(){var area=document.querySelector('div.page'),bar=document.querySelector('p.walk');"
               "if(!area||!bar)return 'no page area';"
               "if(area.scrollHeight<=area.clientHeight)return 'does not scroll';"
               "var all=area.querySelectorAll('tr,button,li,p');"
               "for(var i=0;i<all.length;++i){var e=all[i];e.scrollIntoView({block:'nearest'});"
               "var b=e.getBoundingClientRect();if(b.height===0)continue;"
               "var hit=document.elementFromPoint(b.left+Math.min(4,b.width/2),b.bottom-1);"
               "if(!hit||!(hit===e||e.contains(hit)))return e.textContent.trim().slice(0,40)||e.tagName;}"
               "return '';})()"))
            .toString();
    EXPECT_EQ(covered, QString()) << covered.toStdString();
  }
}

// A tick on a topic page draws the page again for the new answer, where it
// was: with the boxes below the fold, the next click still lands on the line
// the preparer aims at.
TEST_F(Interview, TickingATopicKeepsThePageWhereItWas) {
  ASSERT_TRUE(shortenPanel(240));
  ASSERT_TRUE(open("I3mn001"));
  ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("window.innerHeight")).toInt() < 260; }));
  const QString areaTop = QStringLiteral("Math.round(document.querySelector('div.page').scrollTop)");
  // The last two boxes of the page the preparer can tick, from the bottom of its rows.
  const QStringList boxes =
      js(QStringLiteral("Array.from(document.querySelectorAll('div.page input[type=checkbox]'))"
                        ".filter(function(e){return e.offsetParent&&!e.disabled;}).slice(-2)"
                        ".map(function(e){return e.id;})"))
          .toStringList();
  ASSERT_EQ(boxes.size(), 2);
  const QString first = QLatin1Char('#') + boxes[0], second = QLatin1Char('#') + boxes[1];
  js(QStringLiteral("document.querySelector('div.page').scrollTop=1e6"));
  const int before = js(areaTop).toInt();
  ASSERT_GT(before, 0) << "the topic page must scroll in this panel";

  // Where the second box is drawn before the first tick.
  const QVariantList r = js(QStringLiteral("(function(){var b=document.querySelector('%1').getBoundingClientRect();"
                                           "return [b.left+b.width/2,b.top+b.height/2];})()")
                                .arg(second))
                             .toList();
  ASSERT_EQ(r.size(), 2);
  const double zoom = panel()->view()->zoomFactor();
  const QPoint secondAt(int(r[0].toDouble() * zoom), int(r[1].toDouble() * zoom));

  ASSERT_TRUE(reaching("I3mn001", [&] { realClick(first); }));
  EXPECT_TRUE(e().getFlag(boxes[0].toStdString()));
  EXPECT_TRUE(js(QStringLiteral("document.querySelector('%1').checked").arg(first)).toBool());
  EXPECT_EQ(js(areaTop).toInt(), before) << "the tick scrolled the page";

  // The next click, where the next box was, ticks that box.
  ASSERT_TRUE(reaching("I3mn001", [&] {
    panel()->view()->setFocus();
    QTest::mouseClick(panel()->view()->focusProxy(), Qt::LeftButton, {}, secondAt);
  }));
  EXPECT_TRUE(e().getFlag(boxes[1].toStdString()));
  EXPECT_EQ(js(areaTop).toInt(), before);
}

TEST_F(Interview, AStageTabOnlyTellsHowToMove) {
  Alerts alerts;
  emit panel()->stageTabs()->tabBarClicked(3);
  ASSERT_TRUE(waitUntil([&] { return !alerts.texts.isEmpty(); }));
  EXPECT_EQ(alerts.texts.value(0),
            QStringLiteral("You can only use three arrows at bottom of each interview page to go through interview "
                           "pages.\n\nUse the arrow in the middle to directly jump to any previously visited interview "
                           "page."));
  EXPECT_EQ(panel()->stageTabs()->currentIndex(), 0);
  EXPECT_EQ(panel()->pageShown(), "I1mn1");
}

// A real press on a stage tab: once its alert is answered, the tab bar still
// shows the stage of the page shown, whichever tab was pressed.
TEST_F(Interview, AfterTheStageAlertTheTabsShowThePagesStage) {
  ASSERT_TRUE(open("I3mn001"));
  QTabBar* tabs = panel()->stageTabs();
  ASSERT_EQ(tabs->currentIndex(), 2);
  for (int pressed : {0, 4, 5, 2}) {
    SCOPED_TRACE(pressed);
    Alerts alerts;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(pressed).center());
    ASSERT_TRUE(waitUntil([&] { return !alerts.texts.isEmpty(); }));
    EXPECT_TRUE(alerts.texts.value(0).startsWith(QStringLiteral("You can only use three arrows")));
    QApplication::processEvents();
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_EQ(panel()->pageShown(), "I3mn001");
  }
}

// The summary pages show the T1 page that holds their lines, not its first
// page, which has no entry fields.
TEST_F(Interview, ASummaryPageShowsTheT1PageOfItsLines) {
  t->fillIdentification();
  const struct {
    const char* page;
    int t1Page;
    const char* line;
  } cases[] = {{"I3mn28", 2, "line150"}, {"I3mn50", 3, "line260"}, {"I3mn28", 2, "line101"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    panel()->panel.loadByNavigate = true;
    ASSERT_TRUE(open(c.page));
    ASSERT_TRUE(editorOn("T1", 0));
    EXPECT_TRUE(waitUntil([&] { return e().currPageIndex == c.t1Page && t->w().pageReady(); }))
        << e().currPageIndex;
    EXPECT_TRUE(t->js(QStringLiteral("!!document.getElementsByName('%1')[0]").arg(QLatin1String(c.line))).toBool());
  }
}

// ---------------------------------------------------------------- copies of forms

TEST_F(Interview, AGoImageOpensItsPageOnTheNamedCopy) {
  for (int i = 0; i < 3; ++i) e().current().addForm("T2125");
  ASSERT_EQ(copies("T2125"), 3);
  ASSERT_TRUE(open("I3mn021"));
  // The filler listed the three copies with their go images.
  EXPECT_EQ(js(QStringLiteral("document.querySelectorAll('#form_T2125 img[title^=\"go_T2125_\"]').length")).toInt(), 3);
  ASSERT_TRUE(reaching("I3mn022", [&] { ASSERT_TRUE(click(QStringLiteral("img[title=\"go_T2125_3\"]"))); }));
  EXPECT_EQ(panel()->panel.interviewFormIndex, 2);
  EXPECT_TRUE(editorOn("T2125", 2));
}

TEST_F(Interview, AFormWithOneCopyRefusesASecond) {
  Alerts alerts;
  ASSERT_TRUE(open("I3mn021"));
  // A copy-adding image for T1 on the page shown.
  js(QStringLiteral("(function(){var a=document.createElement('a');a.href='errorNext.htm';"
                    "var i=document.createElement('img');i.id='frm_T1';i.title='Add a copy of T1';a.appendChild(i);"
                    "document.body.appendChild(a);registerEventHandler();})()"));
  ASSERT_TRUE(clickHandled(QStringLiteral("#frm_T1")));
  ASSERT_TRUE(waitUntil([&] { return !alerts.texts.isEmpty(); }));
  EXPECT_EQ(alerts.texts.value(0), QStringLiteral("T1 can't have more than one copy."));
  EXPECT_EQ(copies("T1"), 1);
  EXPECT_EQ(panel()->pageShown(), "I3mn021") << "the link did not navigate";
}

TEST_F(Interview, AddingACopyListsItOnThePage) {
  e().current().addForm("T2125");
  ASSERT_TRUE(open("I3mn021"));
  ASSERT_EQ(js(QStringLiteral("document.querySelectorAll('#form_T2125 li').length")).toInt(), 1);
  QSignalSpy refreshed(panel(), &InterviewPanel::formListRefreshed);
  ASSERT_TRUE(clickHandled(QStringLiteral("#frm_T2125")));
  ASSERT_TRUE(!refreshed.isEmpty() || refreshed.wait(10000));
  EXPECT_EQ(copies("T2125"), 2);
  EXPECT_EQ(js(QStringLiteral("document.querySelectorAll('#form_T2125 li').length")).toInt(), 2);
  // The new go image has its handler: it opens the second copy.
  ASSERT_TRUE(reaching("I3mn022", [&] { ASSERT_TRUE(click(QStringLiteral("img[title=\"go_T2125_2\"]"))); }));
  EXPECT_TRUE(editorOn("T2125", 1));
}

TEST_F(Interview, ACopyDroppedOnTheBinIsDeletedAfterTheQuestion) {
  Taxpayer& tp = e().current();
  for (int i = 0; i < 3; ++i) tp.addForm("T4");
  ASSERT_EQ(copies("T4"), 3);
  for (int i = 0; i < 3; ++i) e().setFieldValue(std::to_string((i + 1) * 1000), "box14", "T4", i, 0);
  ASSERT_TRUE(open("I3mn021"));
  // A list of the T4 copies on the page, filled as after a change of copies.
  js(QStringLiteral("(function(){var u=document.createElement('ul');u.id='form_T4';document.body.appendChild(u);})()"));
  QSignalSpy refreshed(panel(), &InterviewPanel::formListRefreshed);
  panel()->refreshFormList("T4");
  ASSERT_TRUE(!refreshed.isEmpty() || refreshed.wait(10000));
  const QString label = js(QStringLiteral("document.querySelectorAll('#form_T4 a[id=\"form_T4\"]')[1].textContent")).toString();
  ASSERT_EQ(label, QStringLiteral("T4 (2)"));

  Alerts alerts;
  alerts.answer(QMessageBox::Yes);
  auto drag = [&](const QString& target, const QString& event) {
    QSignalSpy handled(panel()->bridge(), &InterviewBridge::handled);
    js(QStringLiteral("(function(){var e=%1;e.dispatchEvent(new DragEvent(%2,{bubbles:true,cancelable:true}));})()")
           .arg(target, jsString(event)));
    return !handled.isEmpty() || handled.wait(10000);
  };
  ASSERT_TRUE(drag(QStringLiteral("document.querySelectorAll('#form_T4 a[id=\"form_T4\"]')[1]"), "dragstart"));
  ASSERT_TRUE(reaching("I3mn021", [&] { ASSERT_TRUE(drag(QStringLiteral("document.getElementById('bin')"), "drop")); }));
  ASSERT_EQ(alerts.texts.size(), 1);
  EXPECT_EQ(alerts.texts.value(0), QStringLiteral("T4 (2) will be permanently deleted."));
  ASSERT_EQ(copies("T4"), 2);
  // Copy index 1 went; the first and third stay in order.
  EXPECT_EQ(e().getNum("box14", "T4", 0, 0), 1000);
  EXPECT_EQ(e().getNum("box14", "T4", 1, 0), 3000);
}

// ---------------------------------------------------------------- flags

TEST_F(Interview, UntickingAFlagAsksAndNoKeepsIt) {
  e().setFlag("Employement_1", true);
  ASSERT_TRUE(open("I3mn001"));
  ASSERT_TRUE(js(QStringLiteral("document.getElementById('Employement_1').checked")).toBool()) << "filled from the flag";
  ASSERT_FALSE(js(QStringLiteral("document.getElementById('Rental_1').checked")).toBool());

  Alerts alerts;
  alerts.answer(QMessageBox::No);
  ASSERT_TRUE(reaching("I3mn001", [&] { ASSERT_TRUE(click(QStringLiteral("#Employement_1"))); }));
  ASSERT_EQ(alerts.texts.size(), 1);
  EXPECT_EQ(alerts.texts.value(0),
            QStringLiteral("Uncheck a flag will NOT clear corresponding data you entered in tax return. You should "
                           "clear data from tax return before unchecking the flag.\nConfirm to uncheck the flag?"));
  EXPECT_TRUE(e().getFlag("Employement_1"));
  EXPECT_TRUE(js(QStringLiteral("document.getElementById('Employement_1').checked")).toBool());

  // Ticking asks nothing and sets the flag.
  ASSERT_TRUE(reaching("I3mn001", [&] { ASSERT_TRUE(click(QStringLiteral("#Rental_1"))); }));
  EXPECT_EQ(alerts.texts.size(), 1);
  EXPECT_TRUE(e().getFlag("Rental_1"));
  EXPECT_TRUE(js(QStringLiteral("document.getElementById('Rental_1').checked")).toBool());

  // Yes clears it.
  alerts.answer(QMessageBox::Yes);
  ASSERT_TRUE(reaching("I3mn001", [&] { ASSERT_TRUE(click(QStringLiteral("#Rental_1"))); }));
  EXPECT_FALSE(e().getFlag("Rental_1"));
  EXPECT_FALSE(js(QStringLiteral("document.getElementById('Rental_1').checked")).toBool());
}

TEST_F(Interview, NamesEnterThePageAsText) {
  e().setFieldValue("<b>Ann</b>", "first_name", "ID", 0, 0);
  e().setFieldValue("Lee", "last_name", "ID", 0, 0);
  ASSERT_TRUE(open("I3mn001"));
  EXPECT_EQ(js(QStringLiteral("document.getElementById('couple1').textContent")).toString(),
            QStringLiteral("<b>Ann</b> Lee"));
  EXPECT_EQ(js(QStringLiteral("document.querySelectorAll('span#couple1 b').length")).toInt(), 0);
  // A single return hides the spouse's rows.
  EXPECT_EQ(js(QStringLiteral("getComputedStyle(document.getElementById('second')).display")).toString(),
            QStringLiteral("none"));
}

// ---------------------------------------------------------------- the drawer

TEST_F(Interview, QuickJumpListsTheVisitedPagesAndJumps) {
  ASSERT_TRUE(reaching("I1mn2", [&] { ASSERT_TRUE(click(QStringLiteral("img[title=\"FORWARD\"]"))); }));
  ASSERT_TRUE(reaching("I2mn1", [&] { ASSERT_TRUE(click(QStringLiteral("img[title=\"FORWARD\"]"))); }));
  QuickJumpDrawer* drawer = panel()->drawer();
  ASSERT_FALSE(drawer->showed());
  ASSERT_TRUE(clickHandled(QStringLiteral("img[title=\"QUICK JUMP\"]")));
  EXPECT_TRUE(drawer->showed());
  EXPECT_TRUE(drawer->isVisible());
  QTreeWidget* tree = drawer->tree();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  EXPECT_EQ(root->text(0), QStringLiteral("Interview Pages (visited)"));
  EXPECT_TRUE(root->isExpanded());
  QStringList lines;
  for (int i = 0; i < root->childCount(); ++i) lines << root->child(i)->text(0);
  EXPECT_EQ(lines.value(0), QStringLiteral("Introduction"));
  EXPECT_EQ(lines.value(1), QStringLiteral("Identification"));
  EXPECT_EQ(root->child(1)->toolTip(0), QStringLiteral("Identification"));

  // A click on a line opens its page.
  ASSERT_TRUE(reaching("I1mn2", [&] { emit tree->itemClicked(drawer->itemFor(QStringLiteral("I1mn2")), 0); }));
  EXPECT_EQ(panel()->panel.interviewFormIndex, 0);

  // While the drawer is open, a page shown adds its line.
  t->fillIdentification();
  ASSERT_TRUE(reaching("I2mn1", [&] { ASSERT_TRUE(click(QStringLiteral("img[title=\"FORWARD\"]"))); }));
  QSignalSpy ready(panel(), &InterviewPanel::pageReady);
  ASSERT_TRUE(click(QStringLiteral("img[title=\"FORWARD\"]")));
  ASSERT_TRUE(ready.wait(20000));
  const QString next = ready.back().value(0).toString();
  ASSERT_NE(next, QStringLiteral("I2mn1"));
  EXPECT_NE(drawer->itemFor(next), nullptr) << next.toStdString();
}

TEST_F(Interview, ADetailPageIsListedGreyAndDoesNotJump) {
  InterviewPages& root = e().tp(0).interviewPages;
  for (const char* name : {"I3mn02", "I3mn021", "I3mn022"}) root.findPage2(name)->showed = true;
  ASSERT_TRUE(clickHandled(QStringLiteral("img[title=\"QUICK JUMP\"]")));
  QuickJumpDrawer* drawer = panel()->drawer();
  QTreeWidgetItem* detail = drawer->itemFor(QStringLiteral("I3mn022"));
  QTreeWidgetItem* list = drawer->itemFor(QStringLiteral("I3mn021"));
  ASSERT_NE(detail, nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(detail->parent(), list);
  EXPECT_EQ(detail->foreground(0).color(), QColor(Qt::lightGray));
  EXPECT_EQ(detail->toolTip(0), detail->text(0));
  EXPECT_NE(list->foreground(0).color(), QColor(Qt::lightGray));

  InterviewPages* before = root.currPage;
  drawer->jumpFrom(detail);
  QApplication::processEvents();
  EXPECT_EQ(panel()->pageShown(), "I1mn1");
  EXPECT_EQ(root.currPage, before) << "the current page stays";
  ASSERT_TRUE(reaching("I3mn021", [&] { drawer->jumpFrom(list); }));
  EXPECT_EQ(root.currPage, root.findPage2("I3mn021"));
}

TEST_F(Interview, ARefusedEntryHoldsTheInterviewAndKeepsTheFocus) {
  Alerts alerts;
  ASSERT_TRUE(refuseAnEntry(alerts));
  ASSERT_TRUE(e().validationError);

  ASSERT_TRUE(clickHandled(QStringLiteral("img[title=\"FORWARD\"]")));
  ASSERT_TRUE(clickHandled(QStringLiteral("img[title=\"QUICK JUMP\"]")));
  EXPECT_EQ(panel()->pageShown(), "I1mn1");
  EXPECT_FALSE(panel()->drawer()->showed());
  EXPECT_EQ(e().currForm, "T4");
  EXPECT_TRUE(waitUntil([&] { return t->focusedName() == QLatin1String("box14"); }));
}

TEST_F(Interview, MinimisingWhileAnEntryIsRefusedBringsTheWindowBack) {
  Alerts alerts;
  ASSERT_TRUE(refuseAnEntry(alerts));
  t->w().showMinimized();
  EXPECT_TRUE(waitUntil([&] { return !t->w().isMinimized(); }));

  // Without a refusal the window stays minimised.
  ASSERT_TRUE(t->focus(QStringLiteral("box14")));
  QTest::keyClick(t->keys(), Qt::Key_A, Qt::ControlModifier);
  t->type(QStringLiteral("500"));
  ASSERT_TRUE(t->tabOut(QStringLiteral("box14")));
  ASSERT_FALSE(e().validationError);
  t->w().showMinimized();
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_TRUE(t->w().isMinimized());
}

TEST_F(Interview, LoadingThePageShownAgainOnlyWhenAsked) {
  QSignalSpy started(panel()->view()->page(), &QWebEnginePage::loadStarted);
  panel()->loadPage("I1mn1");
  ASSERT_TRUE(reaching("I1mn1", [&] { panel()->loadPage1("I1mn1"); }));
  EXPECT_EQ(started.size(), 1);
  ASSERT_TRUE(reaching("I1mn2", [&] { panel()->loadPage("I1mn2"); }));
  EXPECT_EQ(started.size(), 2);
}

TEST_F(Interview, ANewProvinceOfResidenceClosesTheDrawer) {
  ASSERT_TRUE(clickHandled(QStringLiteral("img[title=\"QUICK JUMP\"]")));
  ASSERT_TRUE(panel()->drawer()->showed());
  // The preparer types the new province into form "ID".
  ASSERT_TRUE(t->focus(QStringLiteral("dec31_province")));
  t->type(QStringLiteral("BC"));
  ASSERT_TRUE(t->tabOut(QStringLiteral("dec31_province")));
  ASSERT_EQ(e().getText("dec31_province", "ID", 0, 0), "BC");
  EXPECT_TRUE(waitUntil([&] { return !panel()->drawer()->showed(); }));
  EXPECT_FALSE(panel()->drawer()->isVisible());
  EXPECT_TRUE(editorOn("ID", 0));
}

// ---------------------------------------------------------------- the panel

TEST_F(Interview, FoldingGivesTheRoomToTheEditorAndBack) {
  auto* split = qobject_cast<QSplitter*>(panel()->parentWidget());
  ASSERT_NE(split, nullptr);
  QWidget* editor = split->widget(1);
  const int editorOpen = editor->height();
  for (int round = 0; round < 2; ++round) {
    panel()->foldUp();
    panel()->foldUp();
    QApplication::processEvents();
    EXPECT_TRUE(panel()->folded());
    EXPECT_FALSE(panel()->view()->isVisible());
    EXPECT_GT(editor->height(), editorOpen + 100);
    panel()->foldDown();
    panel()->foldDown();
    QApplication::processEvents();
    EXPECT_FALSE(panel()->folded());
    EXPECT_TRUE(panel()->view()->isVisible());
    EXPECT_EQ(editor->height(), editorOpen);
  }
}

TEST_F(Interview, TheZoomBoxKeepsAStepForEachForm) {
  QComboBox* zoom = panel()->zoomBox();
  EXPECT_EQ(zoom->currentText(), QStringLiteral("0"));
  ASSERT_TRUE(t->showing([&] { t->choose(zoom, QStringLiteral("+2")); }));
  EXPECT_EQ(e().currForm, "ID");
  EXPECT_DOUBLE_EQ(t->w().formView()->zoomFactor(), 1.2);
  EXPECT_EQ(zoom->currentText(), QStringLiteral("+2"));

  ASSERT_TRUE(t->showing([&] { t->w().loadForm("T1"); }));
  EXPECT_EQ(zoom->currentText(), QStringLiteral("0"));
  EXPECT_DOUBLE_EQ(t->w().formView()->zoomFactor(), 1.0);
  ASSERT_TRUE(t->showing([&] { t->choose(zoom, QStringLiteral("-1")); }));
  EXPECT_DOUBLE_EQ(t->w().formView()->zoomFactor(), 0.9);

  ASSERT_TRUE(t->showing([&] { t->w().loadForm("ID"); }));
  EXPECT_EQ(zoom->currentText(), QStringLiteral("+2"));
  EXPECT_DOUBLE_EQ(t->w().formView()->zoomFactor(), 1.2);
}

TEST_F(Interview, APageButtonRunsItsMenuCommand) {
  Alerts alerts;  // the review's own refusals
  ASSERT_TRUE(open("I6mn1"));
  ASSERT_EQ(t->w().reviewWindow(), nullptr);
  ASSERT_TRUE(clickHandled(QStringLiteral("button#review")));
  EXPECT_NE(t->w().reviewWindow(), nullptr) << "Review Tax Return ran";

  // A planner's button runs its menu item, whose checks speak for it: form
  // "ID" is not complete yet, and no sheet opens.
  ASSERT_TRUE(open("I4mn29"));
  const qsizetype alertsBefore = alerts.texts.size();
  ASSERT_TRUE(clickHandled(QStringLiteral("button#medical")));
  ASSERT_TRUE(waitUntil([&] { return alerts.texts.size() > alertsBefore; }));
  EXPECT_EQ(alerts.texts.last(), QStringLiteral("Please select your marital status on Dec. 31."));
  EXPECT_EQ(t->w().plannerSheet(), nullptr);
  EXPECT_EQ(panel()->pageShown(), "I4mn29");
}

// The page's EFILE buttons run the Efile Options commands: T1135 not in use
// is refused as the menu item refuses it.
TEST_F(Interview, AnEfileButtonRunsItsMenuCommand) {
  Alerts alerts;
  ASSERT_TRUE(open("I6mn5"));
  ASSERT_TRUE(clickHandled(QStringLiteral("button#CRAWebT1135")));
  EXPECT_TRUE(waitUntil([&] { return !alerts.texts.isEmpty(); }));
  EXPECT_EQ(alerts.texts, QStringList{QStringLiteral("Form T1135 is not used in the tax return.")});
}

TEST_F(Interview, ADynamicPageIsRewrittenBeforeItIsServed) {
  const QString file = pages.filePath("Interview/I3mn01.htm");
  {
    QFile stale(file);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly | QIODevice::Truncate));
    stale.write("<html><body>stale</body></html>");
  }
  ASSERT_TRUE(open("I3mn01"));
  EXPECT_EQ(js(QStringLiteral("document.title")).toString(), QStringLiteral("Employment Topics"));
  QFile fresh(file);
  ASSERT_TRUE(fresh.open(QIODevice::ReadOnly));
  EXPECT_FALSE(fresh.readAll().contains("stale"));
}

// ---------------------------------------------------------------- the folder and the scheme

TEST(InterviewFolder, TheUserCopyTakesMissingAndOlderFilesOnly) {
  QTemporaryDir dir;
  const QString shipped = dir.filePath("shipped"), user = dir.filePath("user");
  QDir().mkpath(shipped + "/images");
  auto write = [](const QString& path, const QByteArray& text, const QDateTime& when) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.flush();
    f.setFileTime(when, QFileDevice::FileModificationTime);
  };
  const QDateTime old = QDateTime::currentDateTime().addDays(-2), now = QDateTime::currentDateTime();
  write(shipped + "/A.htm", "shipped A", now);
  write(shipped + "/B.htm", "shipped B", old);
  write(shipped + "/images/x.bmp", "image", now);
  ASSERT_TRUE(syncInterviewFolder(shipped, user));
  auto text = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
  };
  EXPECT_EQ(text(user + "/A.htm"), "shipped A");
  EXPECT_EQ(text(user + "/images/x.bmp"), "image");
  // The user's A is older than the shipped one, B newer.
  write(user + "/A.htm", "user A", old);
  write(user + "/B.htm", "user B", now);
  ASSERT_TRUE(syncInterviewFolder(shipped, user));
  EXPECT_EQ(text(user + "/A.htm"), "shipped A");
  EXPECT_EQ(text(user + "/B.htm"), "user B");
}

// Under the usual umask (022) the application data folder and its Interview
// folder are the user's alone, also when an earlier version left them open.
TEST(InterviewFolder, TheUserCopyIsTheUsersAlone) {
  struct Umask022 {
    mode_t old = ::umask(022);
    ~Umask022() { ::umask(old); }
  } mask;
  QTemporaryDir dir;
  const QString shipped = dir.filePath("shipped"), appData = dir.filePath("QuellbridgeLite 2017");
  QDir().mkpath(shipped + "/images");
  for (const char* name : {"/I1mn1.htm", "/images/a.bmp"}) {
    QFile f(shipped + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  auto mode = [](const QString& path) {
    struct stat st {};
    return ::stat(path.toLocal8Bit().constData(), &st) == 0 ? st.st_mode & 07777 : 07777;
  };
  ASSERT_TRUE(syncInterviewFolder(shipped, appData + "/Interview"));
  EXPECT_EQ(mode(appData), 0700u);
  EXPECT_EQ(mode(appData + "/Interview"), 0700u);
  EXPECT_EQ(mode(appData + "/Interview/images"), 0700u);
  ASSERT_EQ(::chmod((appData + "/Interview").toLocal8Bit().constData(), 0755), 0);
  ASSERT_TRUE(syncInterviewFolder(shipped, appData + "/Interview"));
  EXPECT_EQ(mode(appData + "/Interview"), 0700u);
}

TEST(InterviewFolder, TheSchemeServesOnlyFilesInsideTheFolder) {
  QTemporaryDir dir;
  const QString folder = dir.filePath("Interview");
  QDir().mkpath(folder + "/images");
  for (const char* name : {"/I1mn1.htm", "/images/a.bmp"}) {
    QFile f(folder + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QFile outside(dir.filePath("secret.txt"));
  ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
  QFile::link(dir.filePath("secret.txt"), folder + "/link.htm");

  const QString root = QFileInfo(folder).canonicalFilePath();
  struct Case {
    const char* url;
    QString file;
  };
  const Case cases[] = {
      {"qblinterview://local/Interview/I1mn1.htm", root + "/I1mn1.htm"},
      {"qblinterview://local/Interview/images/a.bmp", root + "/images/a.bmp"},
      {"qblinterview://local/Interview/../secret.txt", {}},
      {"qblinterview://local/Interview/%2e%2e/secret.txt", {}},
      {"qblinterview://local/Interview/images/..%2f..%2fsecret.txt", {}},
      {"qblinterview://local/Interview//etc/passwd", {}},
      {"qblinterview://local/Interview/link.htm", {}},
      {"qblinterview://other/Interview/I1mn1.htm", {}},
      {"qblinterview://local/I1mn1.htm", {}},
      {"file:///Interview/I1mn1.htm", {}},
      {"qblinterview://local/Interview/missing.htm", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(InterviewSchemeHandler::confinedFile(folder, QUrl(QString::fromLatin1(c.url))), c.file);
  }
  EXPECT_EQ(interviewPageName(interviewPageUrl("I4mn40ON")), QStringLiteral("I4mn40ON"));
  EXPECT_EQ(interviewPageName(QUrl("qblinterview://local/Interview/images/a.bmp")), QString());
}

}  // namespace
}  // namespace qbl
