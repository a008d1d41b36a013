// The import window over the real tax-data page in the web engine: the
// groups as the preparer ticks them on the page are what the import takes,
// and the slips land as copies of their form.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "efile/taxdata.h"
#include "efile/tdimport.h"
#include "engine/engine.h"
#include "engine/taxpayer.h"
#include "engine/validate.h"
#include "platform/headless.h"
#include "ui/craservices.h"

namespace qbl {
namespace {

QVariant runJs(QWebEngineView* view, const QString& script) {
  QVariant result;
  QEventLoop loop;
  view->page()->runJavaScript(script, [&](const QVariant& v) {
    result = v;
    loop.quit();
  });
  loop.exec();
  return result;
}

class ImportPage : public ::testing::Test {
 protected:
  HeadlessPlatform platform;
  Engine e{EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform}};
  QTemporaryDir user;

  void SetUp() override {
    e.startUp();
    e.initDone = true;
    enter("ID", "SIN", "046454286");
    enter("ID", "dec31_province", "ON");
    std::ifstream in(std::string(QBL_TEST_DATA_DIR) + "/../tools/tdd_import.xml", std::ios::binary);
    e.current().AFRXML.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ASSERT_FALSE(e.current().AFRXML.empty());
  }
  void enter(const char* form, const char* field, const char* text) {
    FieldData* f = e.findField(field, form, 0);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(e.enterValue(*f, text).accepted);
  }
  efile::TaxDataFolders folders() const {
    return {std::string(QBL_SOURCE_DATA_DIR) + "/config/HelpFiles", user.path().toStdString()};
  }
};

TEST_F(ImportPage, TickedGroupsAsShownAreImported) {
  const std::optional<std::string> pagePath = efile::openTDDFile(e, folders());
  ASSERT_TRUE(pagePath.has_value()) << (platform.alerts.empty() ? "" : platform.alerts.back());
  ImportWindow w(e, QString::fromStdString(folders().helpDir));
  QSignalSpy loaded(&w, &ImportWindow::pageLoaded);
  w.load(QString::fromStdString(*pagePath));
  ASSERT_TRUE(loaded.wait(60000));
  ASSERT_TRUE(loaded.at(0).at(0).toBool());
  QSignalSpy done(&w, &ImportWindow::importDone);

  // The preparer unticks every group: nothing to import, the window stays.
  runJs(w.view(), QStringLiteral("document.querySelectorAll('input[type=checkbox]')"
                                 ".forEach(function (c) { c.checked = false; }); true"));
  w.importClicked();
  ASSERT_TRUE(done.wait(30000));
  EXPECT_FALSE(done.at(0).at(0).toBool());
  EXPECT_EQ(platform.alerts.back(), "Please tick checkbox to designate the CRA Data to be imported.");

  // Then ticks the two T4 groups only.
  runJs(w.view(), QStringLiteral("document.querySelectorAll('li.head').forEach(function (li) {"
                                 "  if (li.textContent.indexOf('T4 slip') >= 0) li.firstChild.checked = true; }); true"));
  w.importClicked();
  ASSERT_TRUE(done.wait(30000));
  EXPECT_TRUE(done.at(1).at(0).toBool());
  EXPECT_EQ(w.createdSlips(), (std::vector<std::string>{"T4#0", "T4#1"}));
  EXPECT_EQ(e.getNum("box14", "T4", 0), 52000.0);
  EXPECT_EQ(e.getNum("box14", "T4", 1), 18500.0);
  // The carry-forward group stayed unticked: its amounts were not written.
  EXPECT_EQ(e.getNum("federalTuition1", "CARRY"), 0.0);

  // The headless road reading the same page knows both slips: the window's
  // page kept the key the file's page gives, issuer and boxes alike.
  std::ifstream in(*pagePath, std::ios::binary);
  std::optional<efile::PageNode> page =
      efile::parseTaxDataPage(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  ASSERT_TRUE(page.has_value());
  efile::tickAllGroups(*page);
  platform.alerts.clear();
  platform.answer(AnswerNo);
  platform.answer(AnswerNo);
  efile::TaxDataImport again(e);
  again.importPressed(*page);
  EXPECT_TRUE(again.createdSlips.empty());
  ASSERT_GE(platform.alerts.size(), 2u);
  EXPECT_EQ(platform.alerts[0].rfind("Slip T4 (1) in your tax return has already been created", 0), 0u);
  EXPECT_EQ(platform.alerts[1].rfind("Slip T4 (2) in your tax return has already been created", 0), 0u);
}

// Four slips whose texts read as the page's own words: the second T4's
// employer named "Summary", or a box of it coded "Summary". The page as the
// web engine shows it keeps them data: every slip is made with its boxes,
// and the one box that names no field is the one named as left out.
TEST(ImportReplies, TextsReadingAsThePagesWordsAreData) {
  struct Case {
    const char* reply;
    const char* secondEmployer;
    std::vector<std::string> alerts;
  } cases[] = {
      {"tdd_summary_issuer.xml", "Summary", {}},
      {"tdd_summary_box.xml", "Second Ltd",
       {"An entry in the CRA data that names nothing it may fill was left out:\nT4 (2): boxSummary=50.00\n"
        "Please enter it yourself where it applies."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    // Each reply into a return of its own.
    HeadlessPlatform platform;
    Engine e{EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform}};
    e.startUp();
    e.initDone = true;
    for (const auto& [field, text] : {std::pair{"SIN", "046454286"}, std::pair{"dec31_province", "ON"}}) {
      FieldData* f = e.findField(field, "ID", 0);
      ASSERT_NE(f, nullptr);
      ASSERT_TRUE(e.enterValue(*f, text).accepted);
    }
    std::ifstream in(std::string(QBL_TEST_DATA_DIR) + "/../tools/" + c.reply, std::ios::binary);
    e.current().AFRXML.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    QTemporaryDir user;
    const efile::TaxDataFolders folders{std::string(QBL_SOURCE_DATA_DIR) + "/config/HelpFiles",
                                        user.path().toStdString()};
    const std::optional<std::string> pagePath = efile::openTDDFile(e, folders);
    ASSERT_TRUE(pagePath.has_value());
    ImportWindow w(e, QString::fromStdString(folders.helpDir));
    QSignalSpy loaded(&w, &ImportWindow::pageLoaded);
    w.load(QString::fromStdString(*pagePath));
    ASSERT_TRUE(loaded.wait(60000));
    QSignalSpy done(&w, &ImportWindow::importDone);
    platform.alerts.clear();
    w.importClicked();
    ASSERT_TRUE(done.wait(30000));
    EXPECT_TRUE(done.at(0).at(0).toBool());
    EXPECT_EQ(w.createdSlips(), (std::vector<std::string>{"T4#0", "T4#1", "T4#2", "T5#0"}));
    EXPECT_EQ(e.getText("employer_name1", "T4", 0), "First Ltd");
    EXPECT_EQ(e.getNum("box14", "T4", 0), 1000.0);
    EXPECT_EQ(e.getNum("box22", "T4", 0), 100.0);
    EXPECT_EQ(e.getText("employer_name1", "T4", 1), c.secondEmployer);
    EXPECT_EQ(e.getNum("box14", "T4", 1), 2000.0);
    EXPECT_EQ(e.getNum("box22", "T4", 1), 200.0);
    EXPECT_EQ(e.getText("employer_name1", "T4", 2), "Third Ltd");
    EXPECT_EQ(e.getNum("box14", "T4", 2), 3000.0);
    EXPECT_EQ(e.getNum("box13", "T5", 0), 40.0);
    EXPECT_EQ(e.getNum("line101", "T1"), 6000.0);
    EXPECT_EQ(platform.alerts, c.alerts);
  }
}

TEST(PageTree, JsonBecomesTheImportsNodes) {
  const auto page = pageNodeFromJson(
      R"({"k":"e","n":"HTML","a":[],"c":[{"k":"e","n":"BODY","a":[["title","T1.line121=30"]],"c":[)"
      R"({"k":"t","t":"Slips"},{"k":"e","n":"INPUT","a":[["type","checkbox"]],"ck":true,"v":"on","c":[]},)"
      R"({"k":"o","t":"note"}]}]})");
  ASSERT_TRUE(page.has_value());
  ASSERT_EQ(page->children.size(), 1u);
  const efile::PageNode& body = page->children[0];
  EXPECT_TRUE(body.isElement("body"));
  EXPECT_EQ(body.attribute("title"), "T1.line121=30");
  ASSERT_EQ(body.children.size(), 3u);
  EXPECT_EQ(body.children[0].kind, efile::PageNode::Kind::Text);
  EXPECT_EQ(body.children[0].text, "Slips");
  EXPECT_TRUE(body.children[1].isElement("input"));
  EXPECT_TRUE(body.children[1].checked);
  EXPECT_EQ(body.children[2].kind, efile::PageNode::Kind::Other);
  EXPECT_FALSE(pageNodeFromJson("not json").has_value());
}

}  // namespace
}  // namespace qbl
