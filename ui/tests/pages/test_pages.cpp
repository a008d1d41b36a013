// The form pages in the real web engine: every shipped page loads, wires its
// handlers and takes values without a script error; the page script reports
// edits, commits, skips, keeps styles and highlights blocks as the editor needs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <set>
#include <string>

#include "engine/engine.h"
#include "engine/fieldstore.h"
#include "editor/pagenames.h"
#include "engine/taxpayer.h"
#include "engine/formregistry.h"
#include "harness.h"
#include "platform/headless.h"
#include "tools/genpages/pagewriter.h"

namespace qbl::pagetests {
namespace {

const QString kPagesDir = QStringLiteral(QBL_PAGES_DIR);

QJsonObject entry(const QString& name, const QString& value, bool readonly = false, QJsonArray classes = {},
                  const QString& title = {}) {
  return QJsonObject{{"name", name}, {"value", value}, {"readonly", readonly}, {"classes", classes},
                     {"title", title}};
}

QJsonDocument values(const QJsonArray& fields, const QJsonArray& selects = {}) {
  return QJsonDocument(QJsonObject{{"fields", fields}, {"selects", selects}});
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Every page the program ships loads, takes its handlers and a full set of
// values, fits the window's width and says nothing on its console.
TEST(FormPages, EveryShippedPageLoadsAndTakesValuesWithoutAScriptError) {
  const QStringList pages = QDir(kPagesDir).entryList({"*.htm"}, QDir::Files, QDir::Name);
  ASSERT_GE(pages.size(), static_cast<int>(formRegistry().size())) << kPagesDir.toStdString();
  PageHarness h;
  for (const QString& name : pages) {
    SCOPED_TRACE(name.toStdString());
    h.page->errors.clear();
    ASSERT_TRUE(h.load(QUrl::fromLocalFile(kPagesDir + "/" + name)));
    ASSERT_TRUE(h.js("typeof applyValues === 'function' && !!document.body").toBool());
    ASSERT_TRUE(h.waitBridge());
    h.js("registerEventHandler()");
    const QStringList inputs = h.js("Array.from(document.querySelectorAll('input')).map(e => e.name)").toStringList();
    QJsonArray fields;
    for (const QString& input : inputs) {
      EXPECT_FALSE(input.isEmpty());
      fields.append(entry(input, "1,234.00", false, QJsonArray{"help"}, "Double-click to show help info."));
    }
    h.callJson("applyValues", values(fields));
    // A check box takes any value as ticked; every other input shows it.
    EXPECT_TRUE(h.js("Array.from(document.querySelectorAll('input')).every(e => e.id === e.name && "
                     "(e.type === 'checkbox' ? e.checked : e.value === '1,234.00') && e.classList.contains('help'))")
                    .toBool());
    EXPECT_TRUE(h.js("Array.from(document.querySelectorAll('input.amount'))"
                     ".every(e => getComputedStyle(e).textAlign === 'right')")
                    .toBool())
        << "stylesheet not applied";
    // The editor's usual width shows the whole page: nothing behind a sideways scroll bar.
    EXPECT_LE(h.js("document.documentElement.scrollWidth").toInt(), h.js("document.documentElement.clientWidth").toInt())
        << "wider than the window: "
        << h.js("Array.from(document.querySelectorAll('input, span, td'))"
                ".filter(e => e.getBoundingClientRect().right > document.documentElement.clientWidth)"
                ".slice(0, 3).map(e => e.tagName + ' ' + (e.name || e.className) + ' ' + "
                "Math.round(e.getBoundingClientRect().width)).join(', ')")
               .toString()
               .toStdString();
    EXPECT_TRUE(h.page->errors.isEmpty()) << h.page->errors.join("\n").toStdString();
  }
}

// The form list opens a form's first page, and the tabs its other pages, by
// name: every name any state can give must be a file.
TEST(FormPages, EveryFormHasAFileForEveryPageNameItCanTake) {
  HeadlessPlatform platform;
  EngineConfig config;
  config.dataDir = QBL_SOURCE_DATA_DIR;
  config.platform = &platform;
  Engine e(std::move(config));
  e.startUp();
  std::set<std::string> forms;
  for (const FormRegistration& r : formRegistry()) forms.insert(std::string(r.name));
  for (int i = 0; i < e.tp(0).formList.iFormcount(); ++i) forms.insert(e.tp(0).formList.getForm(i));
  for (const std::string& form : forms) {
    const FormBase* type = e.tp(0).form(form);
    const int count = type && type->copy(0) ? pageCount(*type->copy(0)) : 1;
    for (int p = 1; p <= count; ++p)
      for (const std::string& name : pageNameVariants(form, p == 1 ? 0 : p))
        EXPECT_TRUE(QFile::exists(kPagesDir + "/" + QString::fromStdString(name) + ".htm"))
            << form << " page " << p << ": " << name << ".htm";
  }
}

// A small page made by the page writer, with the shipped script and styles.
class FixturePage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    for (const char* file : {"forms.js", "forms.css"})
      ASSERT_TRUE(QFile::copy(kPagesDir + "/" + file, dir.filePath(file))) << file;
    pages::FormPage p;
    p.form = "TEST";
    p.number = "0000";
    p.title = "Fixture & <Title>";
    p.formHasFields = true;
    p.fields = {
        {"line101", 1, 0, "Employment income", "101"},
        {"other", 0, 0, "Tom & Jerry's <b>\"pay\"</b>", "104"},
        {"line150", 1, 0, "Total income", "150", true},
        {"married", 0, 6, "Married", ""},
    };
    ASSERT_TRUE(writeFile(dir.filePath("TEST.htm"), QByteArray::fromStdString(pages::pageHtml(p))));
    ASSERT_TRUE(h.load(QUrl::fromLocalFile(dir.filePath("TEST.htm"))));
    ASSERT_TRUE(h.waitBridge());
    h.js("registerEventHandler()");
  }
  void TearDown() override { EXPECT_TRUE(h.page->errors.isEmpty()) << h.page->errors.join("\n").toStdString(); }

  QString value(const QString& name) {
    return h.js("document.getElementsByName('" + name + "')[0].value").toString();
  }

  QTemporaryDir dir;
  PageHarness h;
};

TEST_F(FixturePage, LabelsAndTitleShowAsWrittenAndMarkupInThemStaysText) {
  EXPECT_EQ(h.js("document.querySelectorAll('td.label')[1].textContent").toString().toStdString(),
            "Tom & Jerry's <b>\"pay\"</b>");
  EXPECT_EQ(h.js("document.querySelector('h1').textContent").toString().toStdString(), "Fixture & <Title>");
  EXPECT_EQ(h.js("document.querySelectorAll('b').length").toInt(), 0);
  EXPECT_TRUE(h.js("document.getElementsByName('line150')[0].readOnly").toBool());
  EXPECT_EQ(h.js("document.getElementsByName('married')[0].size").toInt(), 1);
  // Widths come from the sizes: 14 characters give 14 x 4.95 + 28 pixels.
  EXPECT_EQ(h.js("document.getElementsByName('line101')[0].style.width").toString(), "97px");
}

TEST_F(FixturePage, TypingThenLeavingAnInputReportsItsNameAndValue) {
  h.view.activateWindow();
  h.view.setFocus();
  h.callText("setInputElementFocus", "line101");
  ASSERT_EQ(h.js("document.activeElement.name").toString(), "line101");
  QTest::keyClicks(h.view.focusProxy(), "45916");
  for (int i = 0; i < 100 && value("line101") != "45916"; ++i) h.spin(20);
  ASSERT_EQ(value("line101"), "45916");
  ASSERT_TRUE(h.waitCalls(5));
  EXPECT_EQ(h.stub.calls.last(), "eventInput|line101|45916");
  QTest::keyClick(h.view.focusProxy(), Qt::Key_Tab);
  ASSERT_TRUE(h.waitCalls(6));
  EXPECT_EQ(h.stub.calls.last(), "eventBlur|line101|45916");

  h.js("document.getElementsByName('line150')[0].dispatchEvent(new MouseEvent('dblclick', {bubbles: true}))");
  ASSERT_TRUE(h.waitCalls(7));
  EXPECT_EQ(h.stub.calls.last(), "eventDblclick|line150");
}

// The editor has every keystroke, so a forced blur needs no answer: the page
// only lets go of the focus and reports nothing more.
TEST_F(FixturePage, TypingReportsEachChangeAndAForcedBlurLetsGoQuietly) {
  h.view.activateWindow();
  h.view.setFocus();
  h.callText("setInputElementFocus", "other");
  ASSERT_EQ(h.js("document.activeElement.name").toString(), "other");
  QTest::keyClicks(h.view.focusProxy(), "Tip");
  ASSERT_TRUE(h.waitCalls(3));
  EXPECT_EQ(h.stub.calls, (QStringList{"eventInput|other|T", "eventInput|other|Ti", "eventInput|other|Tip"}));

  h.js("forceBlur()");
  EXPECT_NE(h.js("document.activeElement && document.activeElement.name").toString(), "other");
  h.spin(100);
  EXPECT_EQ(h.stub.calls.size(), 3) << h.stub.calls.join(' ').toStdString();

  // Escape gives the field its text back, and the editor hears of it.
  h.callText("setInputElementFocus", "other");
  QTest::keyClicks(h.view.focusProxy(), "s");
  QTest::keyClick(h.view.focusProxy(), Qt::Key_Escape);
  ASSERT_TRUE(h.waitCalls(5));
  EXPECT_EQ(h.stub.calls.mid(3), (QStringList{"eventInput|other|s", "eventInput|other|Tip"}));
}

TEST_F(FixturePage, ValuesSkipAnInputWithoutAnEntryAndGoOnWithTheRest) {
  h.js("document.getElementsByName('other')[0].value = 'keep'");
  h.callJson("applyValues", values({entry("line101", "52,000.00"), entry("nosuch", "9"),
                                    entry("line150", "52,000.00", true), entry("married", "X")}));
  EXPECT_EQ(value("line101"), "52,000.00");
  EXPECT_EQ(value("other"), "keep");
  EXPECT_EQ(value("line150"), "52,000.00");
  EXPECT_TRUE(h.js("document.getElementsByName('married')[0].checked").toBool());
  // A value with quotes and markup arrives as text.
  h.callJson("applyValues", values({entry("other", "</script><b>'x'\"")}));
  EXPECT_EQ(value("other").toStdString(), "</script><b>'x'\"");
}

TEST_F(FixturePage, RepeatedRefreshesSetTheCuesOnceAndClearThem) {
  const QJsonArray spouse{"spouse", "help"};
  const QString style = "document.getElementsByName('line101')[0].getAttribute('style')";
  const QString classes = "document.getElementsByName('line101')[0].className";
  h.callJson("applyValues", values({entry("line101", "10.00", true, spouse, "Double-click to show help info.")}));
  const QString styleOnce = h.js(style).toString();
  const QString classesOnce = h.js(classes).toString();
  for (int i = 0; i < 5; ++i)
    h.callJson("applyValues", values({entry("line101", "10.00", true, spouse, "Double-click to show help info.")}));
  EXPECT_EQ(h.js(style).toString(), styleOnce);
  EXPECT_EQ(h.js(classes).toString(), classesOnce);
  EXPECT_EQ(h.js("getComputedStyle(document.getElementsByName('line101')[0]).backgroundColor").toString(),
            "rgb(204, 255, 204)");
  EXPECT_EQ(h.js("getComputedStyle(document.getElementsByName('line101')[0]).cursor").toString(), "help");
  EXPECT_EQ(h.js("document.getElementsByName('line101')[0].title").toString(), "Double-click to show help info.");

  // A single return: the same field is editable, plain, without a tooltip.
  h.callJson("applyValues", values({entry("line101", "10.00", false, {}, "")}));
  EXPECT_EQ(h.js(classes).toString(), "amount");
  EXPECT_FALSE(h.js("document.getElementsByName('line101')[0].readOnly").toBool());
  EXPECT_FALSE(h.js("document.getElementsByName('line101')[0].hasAttribute('title')").toBool());
  EXPECT_EQ(h.js(style).toString(), styleOnce);
}

// Blocks are named by the words of cell ids and closed by "END".
TEST(FormPageBlocks, AHighlightRunsFromTheNamingCellToItsEnd) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* file : {"forms.js", "forms.css"}) ASSERT_TRUE(QFile::copy(kPagesDir + "/" + file, dir.filePath(file)));
  const QByteArray html =
      "<!DOCTYPE html><html><head><link rel=\"stylesheet\" href=\"forms.css\">"
      "<script src=\"qrc:///qtwebchannel/qwebchannel.js\"></script><script src=\"forms.js\"></script></head><body>"
      "<table>"
      "<tr><td id=\"one END\">a</td><td>b</td><td>c</td></tr>"
      "<tr><td id=\"four\">a</td><td>b</td><td>c</td><td id=\"END\">d</td><td>e</td></tr>"
      "<tr><td id=\"outer inner\">a</td><td>b</td><td id=\"END END\">c</td><td>d</td></tr>"
      "<tr><td>x</td><td id=\"four\">a</td><td id=\"END\">b</td></tr>"
      "<tr><td>v</td><td><select name=\"prov\"><option>AB</option><option>ON</option></select></td>"
      "<td>w</td></tr>"
      "</table></body></html>";
  ASSERT_TRUE(writeFile(dir.filePath("blocks.htm"), html));
  PageHarness h;
  ASSERT_TRUE(h.load(QUrl::fromLocalFile(dir.filePath("blocks.htm"))));
  ASSERT_TRUE(h.waitBridge());
  h.js("registerEventHandler()");

  const struct {
    const char* block;
    int cells;
  } cases[] = {{"one", 1}, {"four", 6}, {"outer", 3}, {"inner", 3}, {"none", 0}};
  for (const auto& c : cases) {
    h.callText("highlightBlock", c.block);
    EXPECT_EQ(h.js("document.querySelectorAll('td.block-mark').length").toInt(), c.cells) << c.block;
  }
  h.callText("highlightBlock", "one");
  EXPECT_EQ(h.js("getComputedStyle(document.querySelector('td.block-mark')).backgroundColor").toString(),
            "rgb(240, 194, 210)");
  h.js("clearHighlight()");
  EXPECT_EQ(h.js("document.querySelectorAll('td.block-mark').length").toInt(), 0);

  // A changed list choice reports the field and its new value.
  h.js("var s = document.getElementsByName('prov')[0]; s.value = 'ON';"
       "s.dispatchEvent(new Event('change', {bubbles: true}))");
  ASSERT_TRUE(h.waitCalls(1));
  EXPECT_EQ(h.stub.calls.last(), "eventSelect|prov|ON");
  EXPECT_TRUE(h.page->errors.isEmpty()) << h.page->errors.join("\n").toStdString();
}

// The writer names a block on each row its fields fill, whatever the row's
// shape: an amount in either column, a chart row, a date; a block inside
// another closes on its own row. The rows around the block stay unmarked.
TEST(FormPageBlocks, AWrittenBlockMarksTheRowsOfItsFieldsInEveryRowShape) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* file : {"forms.js", "forms.css"}) ASSERT_TRUE(QFile::copy(kPagesDir + "/" + file, dir.filePath(file)));
  pages::FormPage p;
  p.form = "TEST";
  p.formHasFields = true;
  p.fields = {
      {"before", FT_TEXT, 0, "Name", ""},
      {"line1", FT_MONEY, 0, "Interest", "1"},
      {"line2", FT_MONEY, 0, "Total", "2", true, "", true},
      {"col1_line3", FT_MONEY, 0, "Base amount", "3"},
      {"col2_line3", FT_MONEY, 0, "Base amount", "3"},
      {"paid_year", FT_YEAR, 0, "Date paid: year", ""},
      {"paid_month", FT_MONTH, 0, "Date paid: month", ""},
      {"paid_day", FT_DAY, 0, "Date paid: day", ""},
      {"after", FT_TEXT, 0, "City", ""},
  };
  for (std::size_t i = 1; i + 1 < p.fields.size(); ++i) p.fields[i].blocks = {"paid"};
  for (std::size_t i = 5; i < 8; ++i) p.fields[i].blocks.push_back("date");
  ASSERT_TRUE(writeFile(dir.filePath("TEST.htm"), QByteArray::fromStdString(pages::pageHtml(p))));
  PageHarness h;
  ASSERT_TRUE(h.load(QUrl::fromLocalFile(dir.filePath("TEST.htm"))));
  ASSERT_TRUE(h.waitBridge());

  const struct {
    const char* block;
    const char* fields;
    int cells;
  } cases[] = {
      // Three cells for each amount row, one for each of the chart's two rows, two for the date.
      {"paid", "line1 line2 col1_line3 col2_line3 paid_year paid_month paid_day", 10},
      {"date", "paid_year paid_month paid_day", 2},
  };
  for (const auto& c : cases) {
    h.callText("highlightBlock", c.block);
    EXPECT_EQ(h.js("Array.from(document.querySelectorAll('td.block-mark input')).map(e => e.name).join(' ')")
                  .toString()
                  .toStdString(),
              c.fields);
    EXPECT_EQ(h.js("document.querySelectorAll('td.block-mark').length").toInt(), c.cells) << c.block;
  }
  EXPECT_TRUE(h.page->errors.isEmpty()) << h.page->errors.join("\n").toStdString();
}

}  // namespace
}  // namespace qbl::pagetests
