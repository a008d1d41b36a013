// The planner's sheet as a preparer drives it: keys move the slider and the
// texts follow, Evaluate and Best value write the returns, Cancel and Escape
// put both returns back exactly, and the chart paints its three curves.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/formdata.h"
#include "planner/planner.h"
#include "planner/plannercouple.h"
#include "tests/planner/planner_session.h"
#include "tools/genhelp/helpwriter.h"
#include "ui/plannerchart.h"
#include "ui/plannersheet.h"

namespace qbl {
namespace {

using planner::PlannerKind;
using plannertest::kPensionCouple;

// A sheet over a window standing in for the main window, on a real engine
// driven through the qbl driver's commands.
struct Sheet : ::testing::Test, plannertest::Session {
  QWidget mainWindow;
  std::unique_ptr<PlannerSheet> sheet;
  int evaluations = 0;
  QString helpShown;

  Sheet() {
    mainWindow.resize(700, 600);
    mainWindow.show();
  }
  std::string run(const std::string& script) { return (*this)(script); }
  // What line G holds as entered ("" when empty).
  std::string lineG() { return e->findField("lineG", "T1032", 0, 0)->value; }
  double family() { return num("T1", "line484_485", 0) + num("T1", "line484_485", 1); }

  void open(PlannerKind kind = PlannerKind::Pension) {
    auto p = planner::Planner::open(*e, kind);
    ASSERT_TRUE(p);
    PlannerSheet::Hooks hooks;
    hooks.evaluated = [this] { ++evaluations; };
    hooks.help = [this](const QString& page) { helpShown = page; };
    sheet = std::make_unique<PlannerSheet>(*e, std::move(p), std::move(hooks), &mainWindow);
    sheet->resize(600, 520);
    sheet->open();
  }
  QString text(const char* outlet) {
    QLineEdit* edit = sheet->text(QString::fromLatin1(outlet));
    return edit ? edit->text() : QStringLiteral("<none>");
  }
  void click(const char* button) {
    QPushButton* b = sheet->button(QString::fromLatin1(button));
    ASSERT_TRUE(b) << button;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  // Runs `during` from the event loop once the search is under way.
  void duringSearch(std::function<void()> during) {
    QObject::connect(sheet.get(), &PlannerSheet::searchStarted, sheet.get(),
                     [during] { QTimer::singleShot(0, during); }, Qt::SingleShotConnection);
  }
};

struct PensionSheet : Sheet {
  PensionSheet() { run(kPensionCouple); }
};

TEST_F(PensionSheet, KeysEvaluateBestValueThenEscapeLeaveNoTrace) {
  ASSERT_EQ(num("T1032", "lineF", 0), 20000);
  const std::string before = dump();
  open();
  QSignalSpy ended(sheet.get(), &QDialog::finished);

  // 20,000 over 1,000 slider steps of 20 dollars; line G was empty: at 0.
  QSlider* slider = sheet->slider();
  EXPECT_EQ(slider->minimum(), 0);
  EXPECT_EQ(slider->maximum(), 1000);
  EXPECT_EQ(slider->value(), 0);
  EXPECT_EQ(text("pensionText7"), QStringLiteral("0.00"));
  const QString atZero = text("pensionText1");
  EXPECT_FALSE(atZero.isEmpty());
  for (const char* outlet : {"pensionText1", "pensionText2", "pensionText3", "pensionText4", "pensionText5",
                             "pensionText6", "pensionText7"}) {
    SCOPED_TRACE(outlet);
    QLineEdit* edit = sheet->text(QString::fromLatin1(outlet));
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit->isReadOnly());
  }

  // One step right is 20 dollars; a page is a grid step of 1,000.
  QTest::keyClick(slider, Qt::Key_Right);
  EXPECT_EQ(slider->value(), 1);
  EXPECT_EQ(text("pensionText7"), QStringLiteral("20.00"));
  QTest::keyClick(slider, Qt::Key_PageUp);
  EXPECT_EQ(slider->value(), 51);
  EXPECT_EQ(text("pensionText7"), QStringLiteral("1,020.00"));
  EXPECT_NE(text("pensionText1"), atZero);
  // Moving the slider computes nothing in the returns.
  EXPECT_EQ(lineG(), "");

  click("evaluate");
  EXPECT_DOUBLE_EQ(num("T1032", "lineG", 0), 1020);
  EXPECT_EQ(text("pensionText4").toStdString(), e->fmt.format(family(), 2));
  EXPECT_EQ(text("pensionText5").toStdString(), e->fmt.format(num("T1", "line484_485", 0), 2));
  EXPECT_EQ(evaluations, 1);

  click("best");
  EXPECT_FALSE(sheet->searching());
  EXPECT_TRUE(sheet->progressBar()->isHidden());
  EXPECT_TRUE(sheet->cancelButton()->isHidden());
  EXPECT_TRUE(sheet->button(QStringLiteral("evaluate"))->isEnabled());
  // The amount found is in the returns and no chart point does better.
  const double x = num("T1032", "lineG", 0);
  EXPECT_GE(x, 0);
  EXPECT_LE(x, 20000);
  EXPECT_EQ(text("pensionText7").toStdString(), e->fmt.format(x, 2));
  for (const char* cleared : {"pensionText1", "pensionText2", "pensionText3"}) {
    SCOPED_TRACE(cleared);
    EXPECT_EQ(text(cleared), QString());
  }
  for (const planner::ChartPoint& p : sheet->planner().points()) {
    EXPECT_LE(family(), p.family + 0.005) << p.input;
  }
  EXPECT_EQ(text("pensionText4").toStdString(), e->fmt.format(family(), 2));

  // The chart: the family curve red, the taxpayer's blue, the spouse's green.
  const QImage image = sheet->chart()->grab().toImage();
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x2 = 0; x2 < image.width(); ++x2) colours.insert(image.pixel(x2, y) & 0xffffffu);
  for (const QColor c : {QColor(Qt::red), QColor(Qt::blue), QColor(Qt::green)}) {
    SCOPED_TRACE(c.name().toStdString());
    EXPECT_TRUE(colours.count(c.rgb() & 0xffffffu) > 0);
  }

  QTest::keyClick(sheet.get(), Qt::Key_Escape);
  if (ended.isEmpty()) {
    ASSERT_TRUE(ended.wait(5000));
  }
  EXPECT_EQ(ended.count(), 1);
  EXPECT_TRUE(sheet->planner().closed());
  EXPECT_EQ(dump(), before);
}

// Cancel stops the search with the returns as Evaluate left them; Escape or
// closing the window during a search stops it and closes the sheet.
TEST_F(PensionSheet, StoppingASearch) {
  struct Case {
    const char* how;
    bool closes;
  };
  const Case cases[] = {{"cancel", false}, {"escape", true}, {"close window", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const std::string before = dump();
    open();
    QSignalSpy ended(sheet.get(), &QDialog::finished);
    sheet->slider()->setValue(250);  // 5,000
    click("evaluate");
    ASSERT_DOUBLE_EQ(num("T1032", "lineG", 0), 5000);
    const std::string evaluated = dump();
    const std::string how = c.how;
    duringSearch([this, how] {
      ASSERT_TRUE(sheet->searching());
      EXPECT_TRUE(sheet->progressBar()->isVisible());
      EXPECT_GT(sheet->progressBar()->value(), 0);  // the tries so far
      EXPECT_FALSE(sheet->button(QStringLiteral("close"))->isEnabled());
      if (how == "cancel")
        QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
      else if (how == "escape")
        QTest::keyClick(sheet.get(), Qt::Key_Escape);
      else
        sheet->close();
    });
    click("best");
    EXPECT_FALSE(sheet->searching());
    if (c.closes) {
      if (ended.isEmpty()) {
        ASSERT_TRUE(ended.wait(5000));
      }
      EXPECT_EQ(dump(), before);
    } else {
      EXPECT_TRUE(ended.isEmpty());
      EXPECT_EQ(dump(), evaluated);
      EXPECT_EQ(sheet->slider()->value(), 250);
      click("close");
      EXPECT_EQ(ended.count(), 1);
      EXPECT_EQ(dump(), before);
    }
    sheet.reset();
  }
}

// Apply keeps the amount at the slider when the sheet closes.
TEST_F(PensionSheet, ApplyKeepsTheAmountAtClose) {
  open();
  sheet->slider()->setValue(100);  // 2,000
  platform.answer(1);
  click("apply");
  EXPECT_EQ(lineG(), "");  // nothing written before Close
  QTest::keyClick(sheet.get(), Qt::Key_Escape);
  EXPECT_DOUBLE_EQ(num("T1032", "lineG", 0), 2000);
  EXPECT_FALSE(e->saved);
}

// Help shows the planner's page, and the help folder has a page for each
// planner naming the lines it changes.
TEST_F(PensionSheet, HelpPagesOfThePlanners) {
  open();
  click("help");
  EXPECT_EQ(helpShown, QStringLiteral("pension.htm"));
  sheet->close();

  struct Case {
    const char* file;
    const char* title;
    const char* form;
  };
  const Case cases[] = {{"RRSP.htm", "RRSP Planner", "S7"},
                        {"pension.htm", "Pension Splitter", "T1032"},
                        {"medical.htm", "Medical Expenses Planner", "APPENDIX"},
                        {"donation.htm", "Donation and Gift Planner", "DONATION"}};
  const auto pages = help::plannerHelpPages(*e);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto page = std::find_if(pages.begin(), pages.end(), [&](const auto& p) { return p.file == c.file; });
    ASSERT_NE(page, pages.end());
    EXPECT_NE(page->html.find(std::string("<title>") + c.title + "</title>"), std::string::npos);
    EXPECT_NE(page->html.find(std::string("<tr><td>") + c.form), std::string::npos);
  }
  // Line G with its wording on the form.
  const auto pension = std::find_if(pages.begin(), pages.end(), [](const auto& p) { return p.file == "pension.htm"; });
  ASSERT_NE(pension, pages.end());
  const FieldData* g = e->findField("lineG", "T1032", 0, 0);
  ASSERT_TRUE(g && g->def);
  EXPECT_NE(pension->html.find(std::string("<td>") + g->def->line + "</td><td>" + g->def->label), std::string::npos);
}

// One return with 1,200 given this year and 400 of the oldest year: the claim
// levels run from 200 to 800 and the one return claims twice the level. The
// claim slider moves the claim; the split slider has one position.
TEST_F(Sheet, DonationClaimSliderOnOneReturn) {
  run(std::string(plannertest::kPersonId) +
      "add T4\nset T4 box14 40000\nadd DONATION\nset DONATION chart01_amount2 1200\nset DONATION chart03_amount1 400\n");
  const std::string before = dump();
  open(PlannerKind::Donation);
  QSlider* claim = sheet->claimSlider();
  ASSERT_TRUE(claim);
  EXPECT_EQ(claim->minimum(), 199);
  EXPECT_EQ(claim->maximum(), 801);
  EXPECT_EQ(claim->value(), 801);
  EXPECT_EQ(sheet->slider()->minimum(), sheet->slider()->maximum());
  EXPECT_EQ(text("donationText7"), QStringLiteral("1,600.00"));  // the top level, 800, twice
  // The split slider is half its row, ending at the middle.
  QCoreApplication::sendPostedEvents();
  QSlider* split = sheet->slider();
  const int row = split->parentWidget()->width();
  ASSERT_GT(row, 100);
  EXPECT_EQ(split->x(), 0);
  EXPECT_NEAR(split->width(), row / 2.0, 1);

  QTest::keyClick(claim, Qt::Key_PageDown);  // 30 steps of a dollar
  EXPECT_EQ(claim->value(), 771);
  EXPECT_EQ(text("donationText7"), QStringLiteral("1,542.00"));
  EXPECT_EQ(sheet->slider()->value(), -771);
  // Narrower with the claim, still ending at the middle.
  const double width = (0.8 * row * 771 / 800 + 0.2 * row) / 2;
  EXPECT_NEAR(split->width(), width, 1);
  EXPECT_NEAR(split->x() + split->width(), row / 2.0, 1);

  QTest::keyClick(sheet.get(), Qt::Key_Escape);
  EXPECT_TRUE(sheet->planner().closed());
  EXPECT_EQ(dump(), before);
}

// The RRSP sheet: Evaluate and Best value only where the planner has them,
// and the over-contribution in red above 2,000.
TEST_F(Sheet, RRSPOverContributionTurnsRed) {
  run(std::string(plannertest::kPersonId) +
      "add T4\nset T4 box14 50000\nadd RRSP(R)\nset RRSP(R) prior_year_amount 3000\nset S7 RRSPLimit 1000\n");
  const std::string before = dump();
  open(PlannerKind::RRSP);
  EXPECT_TRUE(sheet->button(QStringLiteral("evaluate")));
  EXPECT_FALSE(sheet->button(QStringLiteral("best")));
  EXPECT_FALSE(sheet->button(QStringLiteral("apply")));
  struct Case {
    int slider;  // steps of 50 dollars
    const char* over;
    bool red;
  };
  const Case cases[] = {{50, "1,500.00", false}, {70, "2,500.00", true}, {50, "1,500.00", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slider);
    sheet->slider()->setValue(c.slider);
    QLineEdit* over = sheet->text(QStringLiteral("RRSPText3"));
    ASSERT_TRUE(over);
    EXPECT_EQ(over->text(), QString::fromLatin1(c.over));
    EXPECT_EQ(over->palette().color(QPalette::Text) == QColor(Qt::red), c.red);
  }
  click("close");
  EXPECT_EQ(dump(), before);
}

TEST(PlannerChartColours, InksAreTheNamedColours) {
  using planner::Ink;
  struct Case {
    Ink ink;
    QColor colour;
  };
  const Case cases[] = {{Ink::Black, Qt::black}, {Ink::White, Qt::white}, {Ink::Red, Qt::red},
                        {Ink::Blue, Qt::blue},   {Ink::Green, Qt::green}, {Ink::Cyan, Qt::cyan}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour.name().toStdString());
    EXPECT_EQ(PlannerChart::colorOf(c.ink), c.colour);
  }
  // The side bands: light grey, half see-through.
  const QColor band = PlannerChart::colorOf(Ink::Band);
  EXPECT_NEAR(band.redF(), 0.9, 0.01);
  EXPECT_NEAR(band.alphaF(), 0.5, 0.01);
}

}  // namespace
}  // namespace qbl
