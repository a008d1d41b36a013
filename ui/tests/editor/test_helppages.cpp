// The help pages as the main window opens them: the FAQ of the Help menu and
// a field's help page from the source sheet are shipped files, and the status
// line names the page's title, never a file of this computer.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>

#include "editor/harness.h"
#include "engine/formbase.h"
#include "ui/helpwindow.h"
#include "ui/sourcelistsheet.h"

namespace qbl {
namespace {

using uitest::Window;
using uitest::waitUntil;

// The text between <title> and </title> of an HTML file.
QString titleOfFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const auto m = QRegularExpression(QStringLiteral("<title>([^<]*)</title>")).match(QString::fromUtf8(f.readAll()));
  return m.hasMatch() ? m.captured(1) : QString();
}

// Runs `action` and waits for the help window to have handled a page.
bool helpShown(Window& t, const std::function<void()>& action) {
  HelpWindow& help = t.w().helpWindow();
  QSignalSpy handled(&help, &HelpWindow::pageHandled);
  action();
  return !handled.isEmpty() || handled.wait(20000);
}

TEST(HelpPages, TheFAQIsAShippedPageAndTheStatusLineNamesIt) {
  Window t;
  ASSERT_TRUE(t.start());
  ASSERT_TRUE(helpShown(t, [&] { t.w().action(QStringLiteral("FAQ"))->trigger(); }));
  HelpWindow& help = *t.w().helpWindowIfMade();
  EXPECT_TRUE(help.isVisible());
  const QUrl shown = help.view()->url();
  ASSERT_TRUE(shown.isLocalFile());
  EXPECT_EQ(QFileInfo(shown.toLocalFile()).canonicalFilePath(),
            QFileInfo(QStringLiteral(QBL_BUILD_DATA_DIR "/config/HelpFiles/faq.htm")).canonicalFilePath());
  EXPECT_EQ(t.w().statusBar()->currentMessage(), QStringLiteral("Frequently Asked Questions"));
}

TEST(HelpPages, AFieldsHelpShowsItsPageAndTitleNotAPath) {
  Window t;
  ASSERT_TRUE(t.start());
  t.fillIdentification();
  t.e().setFieldValue("40000", "box14", "T4", 0, 0);
  ASSERT_TRUE(t.showing([&] { t.w().loadForm("T1", 0, 2); }));

  // Line 101 is calculated from the T4 slips and has a help page.
  SourceListSheet& sheet = t.w().sourceSheet();
  t.js(QStringLiteral(
      "document.getElementsByName('line101')[0].dispatchEvent(new MouseEvent('dblclick',{bubbles:true}))"));
  ASSERT_TRUE(waitUntil([&] { return sheet.isVisible(); }));
  ASSERT_TRUE(sheet.helpButton()->isEnabled());
  ASSERT_TRUE(helpShown(t, [&] { sheet.helpButton()->click(); }));

  const QUrl shown = t.w().helpWindowIfMade()->view()->url();
  EXPECT_TRUE(shown.toLocalFile().endsWith(QStringLiteral("/config/Guidewalk/ref/s3rf3.htm")))
      << shown.toString().toStdString();
  const QString status = t.w().statusBar()->currentMessage();
  EXPECT_EQ(status, QStringLiteral("T1 lines 101, 102, 104, 222 and 457"));
  sheet.reject();
}

TEST(HelpPages, EveryFieldsHelpPageIsShippedWithATitle) {
  Window t;
  ASSERT_TRUE(t.start());
  const QDir ref(t.w().helpFolders().guideDir + QStringLiteral("/ref"));
  int federal = 0;
  for (const auto& form : t.e().tp(0).allForms) {
    const FormData* c = form->copy(0);
    if (!c) continue;
    for (const FieldData* f : c->fieldDatas) {
      if (f->helpFile.empty()) continue;
      if (form->formName == "T1" || form->formName == "S1") ++federal;
      SCOPED_TRACE(form->formName + " " + f->fieldName + " -> " + f->helpFile);
      const QString page = ref.filePath(QString::fromStdString(f->helpFile) + QStringLiteral(".htm"));
      ASSERT_TRUE(QFileInfo(page).isFile());
      const QString title = titleOfFile(page);
      EXPECT_FALSE(title.trimmed().isEmpty());
      EXPECT_FALSE(title.contains(QStringLiteral(".htm")) || QDir::isAbsolutePath(title)) << title.toStdString();
    }
  }
  // Every T1 and Schedule 1 line that has a help page reaches it (Schedule 3's
  // line 192 joins them once the schedule declares that line).
  EXPECT_EQ(federal, 87);
}

}  // namespace
}  // namespace qbl
