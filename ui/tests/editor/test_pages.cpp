// The editor over small hand-written pages that hold what the shipped ones
// never should: inputs without fields, awkward values, links, no body.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>

#include "editor/harness.h"

namespace qbl {
namespace {

using uitest::Window;

// A forms folder with the test pages and the shipped page script.
QString pagesFolder(QTemporaryDir& dir) {
  const QDir source(QStringLiteral(QBL_UI_TEST_PAGES));
  for (const QString& name : source.entryList(QDir::Files)) QFile::copy(source.filePath(name), dir.filePath(name));
  QFile::copy(QStringLiteral(QBL_BUILD_DATA_DIR "/config/Forms/forms.js"), dir.filePath(QStringLiteral("forms.js")));
  return dir.path();
}

struct HandPages : ::testing::Test {
  // Blanks and brackets in the folder, as in an installation path.
  QTemporaryDir forms{QDir::tempPath() + QStringLiteral("/qbl forms (test) XXXXXX")};
  std::unique_ptr<Window> t;
  void SetUp() override {
    MainWindow::Options options;
    options.formDir = pagesFolder(forms);
    t = std::make_unique<Window>(QStringLiteral(QBL_BUILD_DATA_DIR), options);
    ASSERT_TRUE(t->start());
  }
  // Clicks an element of the page where it is drawn.
  void click(const QString& id) {
    const QVariantList r = t->js(QStringLiteral("(function(){var b=document.getElementById('%1')"
                                                ".getBoundingClientRect();return [b.left+b.width/2,b.top+b.height/2];})()")
                                     .arg(id))
                               .toList();
    ASSERT_EQ(r.size(), 2);
    QTest::mouseClick(t->keys(), Qt::LeftButton, {}, QPoint(r[0].toInt(), r[1].toInt()));
  }
};

TEST_F(HandPages, AnInputWithoutAFieldIsPassedOverAndValuesArriveVerbatim) {
  const std::string awkward = "</script><b>\"O'Brien\"</b> & \\ \xE2\x80\xA8 été";
  t->e().setFieldValue(awkward, "first_name", "ID");
  t->e().setFieldValue("X", "single", "ID");
  ASSERT_TRUE(t->redrawn([&] { t->w().restoreValue(); }));
  EXPECT_EQ(t->inputValue(QStringLiteral("first_name")), QString::fromStdString(awkward));
  EXPECT_EQ(t->inputValue(QStringLiteral("single")), QStringLiteral("X"));
  EXPECT_EQ(t->inputValue(QStringLiteral("no_such_field")), QString());
  EXPECT_EQ(t->js(QStringLiteral("document.getElementsByTagName('b').length")).toInt(), 0);

  // An entry typed there comes back with the same text.
  ASSERT_TRUE(t->focus(QStringLiteral("first_name")));
  QTest::keyClick(t->keys(), Qt::Key_A, Qt::ControlModifier);
  t->type(QStringLiteral("Zoé"));
  ASSERT_TRUE(t->tabOut(QStringLiteral("first_name")));
  EXPECT_EQ(t->e().getText("first_name", "ID"), "Zoé");
}

TEST_F(HandPages, OnlyWebAndMailLinksLeaveForTheBrowser) {
  click(QStringLiteral("file"));
  click(QStringLiteral("jump"));
  click(QStringLiteral("blank"));
  click(QStringLiteral("web"));
  click(QStringLiteral("mail"));
  ASSERT_TRUE(uitest::waitUntil([&] { return t->opened.size() >= 3; }));
  ASSERT_EQ(t->opened.size(), 3u);
  EXPECT_EQ(t->opened[0], QUrl(QStringLiteral("https://example.org/new")));
  EXPECT_EQ(t->opened[1], QUrl(QStringLiteral("https://example.com/help")));
  EXPECT_EQ(t->opened[2], QUrl(QStringLiteral("mailto:preparer@example.com")));
  // The form stays on its page.
  EXPECT_TRUE(t->js(QStringLiteral("location.pathname")).toString().endsWith(QStringLiteral("/ID.htm")))
      << t->js(QStringLiteral("location.href")).toString().toStdString();
  EXPECT_TRUE(t->w().pageReady());
}

TEST_F(HandPages, APageWithoutABodyIsTriedTwiceThenReported) {
  ASSERT_TRUE(t->showing([&] { t->w().loadForm("T4"); }));
  EXPECT_FALSE(t->w().pageReady());
  EXPECT_TRUE(t->js(QStringLiteral("document.body.textContent")).toString().contains(QStringLiteral("could not be shown")));
  EXPECT_EQ(t->w().pageLabel()->text(), QString());
  // Commits do not wait for a page that cannot answer.
  EXPECT_TRUE(t->w().validateField());
}

TEST_F(HandPages, AMissingPageFileIsReported) {
  ASSERT_TRUE(t->showing([&] { t->w().loadForm("T1"); }));
  EXPECT_FALSE(t->w().pageReady());
  EXPECT_TRUE(t->js(QStringLiteral("document.body.textContent"))
                  .toString()
                  .startsWith(QStringLiteral("Can't locate file ") + t->w().pageFile()));
}

}  // namespace
}  // namespace qbl
