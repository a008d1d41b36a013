// The source sheet in both modes, its jump and its help button, and the
// change log shown from it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include "engine/fixture.h"
#include "files/returnfile.h"
#include "ui/refilelogwindow.h"
#include "ui/sourcelistsheet.h"

namespace qbl {
namespace {

// Tests the source sheet with a JumpHost that writes its calls down as text instead of moving a
// real window. The Sheet fixture joins the engine, the sheet, this recorder and a temporary
// folder. A test opens the sheet for a field or for the change list, acts on a row or a button,
// and compares the recorded calls. switchReturn() is the one call here that also changes the
// engine. The help window is made when the sheet first asks for it through its helpWindow
// callback, and is then kept.
struct Recorder : JumpHost {
  Engine& e;
  std::vector<std::string> calls;
  explicit Recorder(Engine& engine) : e(engine) {}
  void switchReturn(int ret) override {
    calls.push_back("switch " + std::to_string(ret));
    e.currTaxpayer = ret;
  }
  void markField(const std::string& form, const std::string& field, int mark) override {
    calls.push_back("mark " + form + " " + field + " " + std::to_string(mark));
  }
  void formListChanged() override { calls.push_back("list"); }
  void showCopy(const std::string& form, int copy, int page, const std::string& field, int mark) override {
    calls.push_back("show " + form + " " + std::to_string(copy) + " " + std::to_string(page) + " " + field + " " +
                    std::to_string(mark));
  }
};

// Member order matters: sheet is a plain member with main as its parent, so it must be declared
// after main and destroyed before it. help comes after fx, so the window goes before the engine it
// refers to.
struct Sheet : ::testing::Test {
  testing::FixtureEngine fx;
  QWidget main;
  SourceListSheet sheet{*fx, &main};
  Recorder host{*fx};
  QTemporaryDir dir;
  std::unique_ptr<HelpWindow> help;

  Sheet() {
    files::installReturnFileHooks(*fx);
    main.resize(800, 600);
    main.show();
    sheet.host = &host;
    // The three folders are only named here, not created. The tests make what they need and can
    // check that the rest was left alone.
    sheet.folders.helpDir = QDir(dir.path()).filePath(QStringLiteral("HelpFiles"));
    sheet.folders.guideDir = QDir(dir.path()).filePath(QStringLiteral("Guidewalk"));
    sheet.folders.userDir = QDir(dir.path()).filePath(QStringLiteral("user"));
    sheet.helpWindow = [this]() -> HelpWindow& {
      if (!help) help = std::make_unique<HelpWindow>(*fx);
      return *help;
    };
    fx->currForm = "T1";
  }
  QStringList rows() {
    QStringList out;
    for (int i = 0; i < sheet.table()->count(); ++i) out << sheet.table()->item(i)->text();
    return out;
  }
  void doubleClick(int row) {
    const QRect r = sheet.table()->visualItemRect(sheet.table()->item(row));
    // An item view takes a double-click only on the item pressed first.
    QTest::mouseClick(sheet.table()->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(sheet.table()->viewport(), Qt::LeftButton, {}, r.center());
  }
  // Clicks the help button and waits for the help window's page.
  bool clickHelp() {
    QTest::mouseClick(sheet.helpButton(), Qt::LeftButton);
    // No window means the button did nothing, so the test fails at once instead of waiting out the
    // time limit.
    if (!help) return false;
    // The spy is attached after the click, which relies on pageHandled being sent later, from the
    // event loop that wait() runs. The limit is 20 seconds.
    QSignalSpy handled(help.get(), &HelpWindow::pageHandled);
    return handled.wait(20000);
  }
};

TEST_F(Sheet, ListsSourcesGreysEmptyOnesAndJumps) {
  fx.enter("T1", "line130", "250");
  ASSERT_TRUE(sheet.openForField(fx.field("T1", "line150")));
  EXPECT_TRUE(sheet.isVisible());
  EXPECT_TRUE(sheet.isModal() || sheet.windowModality() == Qt::WindowModal);
  // Only line130 has been given a value, 250, so it alone carries the <><><> mark. Its colour must
  // differ from that of the empty line101.
  EXPECT_EQ(rows(), (QStringList{"T1 --> line101", "T1 --> line121", "T1 --> line130  <><><>"}));
  EXPECT_NE(sheet.table()->item(0)->foreground().color(), sheet.table()->item(2)->foreground().color());
  EXPECT_TRUE(sheet.label()->text().startsWith(QStringLiteral("The field is calculated based on")));
  EXPECT_EQ(sheet.helpButton()->text(), QStringLiteral("Help"));
  EXPECT_FALSE(sheet.helpButton()->isEnabled());  // no help page for this field

  // On the page shown: marked at once.
  doubleClick(1);
  EXPECT_FALSE(sheet.isVisible());
  // The list is compared whole, so a switch of return or a showCopy() would fail here as well. The
  // mark is 2 for a source; a jump from the change list gives 1.
  EXPECT_EQ(host.calls, std::vector<std::string>{"mark T1 line121 2"});
}

TEST_F(Sheet, EntryFieldOpensNothing) {
  // line130 is typed in, not calculated, so there are no sources to list and the sheet stays
  // closed.
  EXPECT_FALSE(sheet.openForField(fx.field("T1", "line130")));
  EXPECT_FALSE(sheet.isVisible());
}

TEST_F(Sheet, CancelJumpsNowhere) {
  ASSERT_TRUE(sheet.openForField(fx.field("T1", "line150")));
  // A row is selected first to show that the selection alone does not cause a jump when the sheet
  // is cancelled.
  sheet.table()->setCurrentRow(0);
  sheet.reject();
  EXPECT_FALSE(sheet.isVisible());
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(Sheet, HelpButtonShowsTheFieldHelpPage) {
  QDir(sheet.folders.guideDir).mkpath(QStringLiteral("ref"));
  QFile page(QDir(sheet.folders.guideDir).filePath(QStringLiteral("ref/line150.htm")));
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.write("<html><body><p>Total income</p></body></html>");
  // Closing the file writes out its buffered text before the help window reads the page.
  page.close();

  // The help name carries neither folder nor ending: "line150" leads to ref/line150.htm under the
  // guide folder.
  fx.field("T1", "line150").helpFile = "line150";
  ASSERT_TRUE(sheet.openForField(fx.field("T1", "line150")));
  ASSERT_TRUE(sheet.helpButton()->isEnabled());
  ASSERT_TRUE(clickHelp());
  EXPECT_EQ(help->view()->url().toLocalFile(), page.fileName());

  // A help page name that leaves the folder is not followed.
  fx.field("T1", "line150").helpFile = "../../../etc/passwd";
  ASSERT_TRUE(sheet.openForField(fx.field("T1", "line150")));
  EXPECT_TRUE(sheet.fieldHelpPath().isEmpty());
}

TEST_F(Sheet, ChangeListAndItsLog) {
  fx.enter("T1", "line130", "1000");
  // The entry made before this line is the filed value, and those made after it are the changes.
  // 1000 followed by 1250 gives the difference of 250.00 in the log.
  fx->tp(0).EFileXML = "<filed/>";
  fx.enter("T1", "line130", "1250");
  fx->tp(0).addForm("T4");
  // With T1 as the form shown, the jump at the end of the test needs only a mark.
  fx->currForm = "T1";

  sheet.openChangeList();
  EXPECT_TRUE(sheet.isVisible());
  EXPECT_EQ(rows(), (QStringList{"Form   Added:\tT4(1)", "Field Changed:\tT1 --> line130"}));
  EXPECT_EQ(sheet.helpButton()->text(), QStringLiteral("Details"));
  EXPECT_TRUE(sheet.helpButton()->isEnabled());
  EXPECT_TRUE(sheet.label()->text().startsWith(QStringLiteral("The following forms and fields have been changed")));
  // The size is checked first because size() - 2 is unsigned and would wrap round on a shorter
  // list. The empty last status clears the message.
  ASSERT_GE(fx.platform.statuses.size(), 2u);
  EXPECT_EQ(fx.platform.statuses[fx.platform.statuses.size() - 2], "Generating Change List for ReFile...");
  EXPECT_EQ(fx.platform.statuses.back(), "");

  // Details: the log is written to the user's folder and shown.
  ASSERT_TRUE(clickHelp());
  const QString log = QDir(sheet.folders.userDir).filePath(QStringLiteral("refile/changeLog.htm"));
  EXPECT_EQ(help->view()->url().toLocalFile(), log);
  QFile file(log);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray html = file.readAll();
  EXPECT_TRUE(html.contains("<td>1,000.00</td>\n\t\t\t<td>1,250.00</td>\n\t\t\t<td>250.00</td>"));
  // The log belongs in the user's folder, so showing it must not create the help folder.
  EXPECT_FALSE(QDir(sheet.folders.helpDir).exists());

  // A double-click on the changed field jumps to it.
  doubleClick(1);
  EXPECT_EQ(host.calls, std::vector<std::string>{"mark T1 line130 1"});
}

TEST_F(Sheet, DeletedFormLineCannotBeJumpedTo) {
  fx->tp(0).EFileXML = "<filed/>";
  // The deletion is written straight into the form's record, so the row appears without a copy
  // being added and deleted first.
  fx->tp(0).form("T4")->delFormData4ReFile = "1=<formData/>";
  sheet.openChangeList();
  ASSERT_EQ(rows(), QStringList{"Form Deleted:\tT4(1)"});
  doubleClick(0);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(fx.platform.alerts.back(), "The deleted form can't be jumped to.");
}

}  // namespace
}  // namespace qbl
