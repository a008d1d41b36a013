// The layout of the generated pages, read from their markup: what a preparer
// sees (wording, line boxes, check boxes, tab stops) on every page the program
// ships, and how the writer lays out headings, columns and shared rows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <map>
#include <set>
#include <string>

#include "engine/engine.h"
#include "editor/pagenames.h"
#include "engine/fieldstore.h"
#include "engine/formbase.h"
#include "engine/formregistry.h"
#include "engine/taxpayer.h"
#include "platform/headless.h"
#include "tools/genpages/pagewriter.h"

namespace qbl::pagetests {
namespace {

const QString kDir = QStringLiteral(QBL_PAGES_DIR);

QString unescape(QString s) {
  s.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&#39;", "'");
  return s.replace("&amp;", "&");
}

// One input of a page's markup, by its attributes.
struct Input {
  QString name, type, tabindex;
  bool readonly = false;
};

struct Markup {
  std::map<QString, Input> inputs;
  QStringList labels;   // row wordings, captions within rows and headings
  QStringList lineNos;  // the line number boxes, "|" where a heading starts a section
};

Markup parse(const QString& html) {
  Markup m;
  static const QRegularExpression input(R"(<input\b([^>]*)>)");
  static const QRegularExpression attr(R"re((\w[\w-]*)(?:="([^"]*)")?)re");
  for (auto it = input.globalMatch(html); it.hasNext();) {
    Input in;
    const QString attrs = it.next().captured(1);
    for (auto a = attr.globalMatch(attrs); a.hasNext();) {
      const auto am = a.next();
      const QString key = am.captured(1), value = unescape(am.captured(2));
      if (key == "name") in.name = value;
      if (key == "type") in.type = value;
      if (key == "tabindex") in.tabindex = value;
      if (key == "readonly") in.readonly = true;
    }
    m.inputs[in.name] = in;
  }
  static const QRegularExpression label(
      R"re(<td class="label">(.*?)</td>|<span class="sublabel">(.*?)</span>|<th[^>]*>(.*?)</th>)re");
  for (auto it = label.globalMatch(html); it.hasNext();) {
    const auto lm = it.next();
    m.labels << unescape(lm.captured(1) + lm.captured(2) + lm.captured(3));
  }
  static const QRegularExpression lineNo(R"re(<span class="lineno">(.*?)</span>|<tr class="heading">)re");
  for (auto it = lineNo.globalMatch(html); it.hasNext();) {
    const auto lm = it.next();
    m.lineNos << (lm.capturedLength(1) ? unescape(lm.captured(1)) : QString("|"));
  }
  return m;
}

Markup readPage(const QString& file) {
  QFile f(kDir + "/" + file);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
  return parse(QString::fromUtf8(f.readAll()));
}

// Pages whose tables have no headings yet though their parts number their
// lines afresh: the summary's two people, the worksheet's and RC381's parts.
bool numbersRestartWithoutHeadings(const QString& file) {
  return file == "SUM.htm" || file.startsWith("WS") || file == "RC381.htm";
}

// Every shipped page: no wording is a field's name, no printed line has two
// boxes in one section, and no computed cell is a tab stop.
TEST(PageLayout, EveryPageShowsWordingOnceALineAndTabsOnlyToEntries) {
  const QStringList pages = QDir(kDir).entryList({"*.htm"}, QDir::Files, QDir::Name);
  ASSERT_GE(pages.size(), static_cast<int>(formRegistry().size()));
  for (const QString& file : pages) {
    SCOPED_TRACE(file.toStdString());
    const Markup m = readPage(file);
    for (const QString& l : m.labels) EXPECT_EQ(m.inputs.count(l), 0u) << "label is a field name: " << l.toStdString();
    std::set<QString> seen;
    for (const QString& n : m.lineNos) {
      if (n == "|") {
        seen.clear();
      } else if (!numbersRestartWithoutHeadings(file)) {
        EXPECT_TRUE(seen.insert(n).second) << "line " << n.toStdString() << " printed twice";
      }
    }
    for (const auto& [name, in] : m.inputs) {
      if (in.readonly) {
        EXPECT_EQ(in.tabindex, "-1") << name.toStdString();
      }
    }
  }
}

// Against the forms themselves: each check box field is a check box storing
// "X", each computed field is out of the tab order, on every name its page takes.
TEST(PageLayout, MarksAreCheckBoxesAndComputedFieldsAreNoTabStops) {
  HeadlessPlatform platform;
  EngineConfig config;
  config.dataDir = QBL_SOURCE_DATA_DIR;
  config.platform = &platform;
  Engine e(std::move(config));
  e.startUp();
  int marks = 0, computed = 0;
  for (const FormRegistration& r : formRegistry()) {
    const FormBase* type = e.tp(0).form(r.name);
    const FormData* c = type ? type->copy(0) : nullptr;
    if (!c) continue;
    std::map<int, Markup> pages;
    for (const FieldData* fd : c->fieldDatas) {
      if (fd->pageNum <= 0 || (fd->def && fd->def->row != FR_PRINTED)) continue;
      const std::string file = pageNameVariants(r.name, fd->pageNum == 1 ? 0 : fd->pageNum).front() + ".htm";
      if (!pages.count(fd->pageNum)) pages[fd->pageNum] = readPage(QString::fromStdString(file));
      const auto in = pages[fd->pageNum].inputs.find(QString::fromStdString(fd->fieldName));
      if (in == pages[fd->pageNum].inputs.end()) continue;  // a Quebec line, or the voucher's own place
      SCOPED_TRACE(file + " " + fd->fieldName);
      if (pages::isMark(fd->fieldType, fd->fieldSubType)) {
        EXPECT_EQ(in->second.type, "checkbox");
        ++marks;
      }
      if (fd->readOnlyOnPage(false)) {
        EXPECT_EQ(in->second.tabindex, "-1");
        ++computed;
      } else {
        EXPECT_TRUE(in->second.tabindex.isEmpty());
      }
    }
  }
  EXPECT_GT(marks, 10);
  EXPECT_GT(computed, 100);
}

// The T1 pages: headings in the form's order, both columns, each line once,
// and the Quebec lines only on a Quebec resident's page.
TEST(PageLayout, T1PagesHaveTheFormsHeadingsAndTheQuebecLinesOnlyOnQuebecPages) {
  const Markup p2 = readPage("T1-2.htm"), p3 = readPage("T1-3-ON.htm");
  EXPECT_TRUE(p2.labels.contains("Foreign property"));
  EXPECT_LT(p2.labels.indexOf("Foreign property"), p2.labels.indexOf("Total income"));
  EXPECT_EQ(p2.inputs.at("foreign_property_yes").type, "checkbox");
  EXPECT_LT(p3.labels.indexOf("Net income"), p3.labels.indexOf("Taxable income"));
  EXPECT_GE(p3.labels.indexOf("Net income"), 0);
  EXPECT_EQ(p3.lineNos.count("233"), 1);
  EXPECT_EQ(p3.lineNos.count("257"), 1);
  EXPECT_EQ(p3.inputs.count("line233_1"), 0u);

  QFile f(kDir + "/T1-3-ON.htm");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(f.readAll());
  // A deduction in the inner column, the net income in the outer one.
  EXPECT_TRUE(html.contains(R"(<td class="inner"><span class="lineno">212</span><input name="line212")"));
  EXPECT_TRUE(html.contains(R"(<td class="outer"><span class="lineno">236</span><input name="line236")"));

  for (const QString& file : {QString("T1-4.htm"), QString("T1-4-QC.htm")}) {
    SCOPED_TRACE(file.toStdString());
    const Markup p4 = readPage(file);
    const bool qc = file.contains("QC");
    EXPECT_TRUE(p4.labels.contains("Refund or balance owing"));
    EXPECT_EQ(p4.inputs.count("line440"), 0u);
    EXPECT_EQ(p4.inputs.count("line440_QC"), qc ? 1u : 0u);
    EXPECT_EQ(p4.inputs.count("line438_QC"), qc ? 1u : 0u);
    EXPECT_EQ(p4.inputs.count("line437"), qc ? 0u : 1u);
    EXPECT_EQ(p4.labels.contains("Refundable Quebec abatement"), qc);
    EXPECT_EQ(p4.lineNos.count("482"), 1);
  }
  // A form for every jurisdiction keeps its Quebec column on its one page.
  EXPECT_EQ(readPage("T2203.htm").inputs.count("column2_QC"), 1u);
}

// The writer: a date's year, month and day share one row; boxes of one
// printed line share its row and its one line box; a computed amount is read
// only, out of the tab order; a field without wording shows none.
TEST(PageLayout, WriterPutsADateAndTheBoxesOfOneLineInOneRow) {
  pages::FormPage p;
  p.form = "TEST";
  p.formHasFields = true;
  p.fields = {
      {"birth_year", FT_YEAR, 0, "Date of birth", ""},
      {"birth_month", FT_MONTH, 0, "", ""},
      {"birth_day", FT_DAY, 0, "", ""},
      {"yes", FT_TEXT, ST_MARK, "Foreign property - Yes", "266"},
      {"no", FT_TEXT, ST_MARK, "Foreign property - No", "266"},
      {"line150", FT_MONEY, 0, "Total income", "150", true, "Total income", true},
      {"line11_1", FT_MONEY, 0, "", "11"},
      {"line130", FT_MONEY, 0, "Other income", "130"},
      {"other_income", FT_TEXT, 0, "Other income - Specify", "130"},
  };
  const QString html = QString::fromStdString(pages::pageHtml(p));
  static const QRegularExpression row(R"(<tr>(.*?)</tr>)");
  QStringList rows;
  for (auto it = row.globalMatch(html); it.hasNext();) rows << it.next().captured(1);
  ASSERT_EQ(rows.size(), 6) << html.toStdString();
  EXPECT_TRUE(rows[0].contains("birth_year") && rows[0].contains("birth_month") && rows[0].contains("birth_day"));
  EXPECT_TRUE(rows[1].contains(R"(<input type="checkbox" name="yes" id="yes")"));
  EXPECT_TRUE(rows[1].contains(R"(<span class="sublabel">No</span><input type="checkbox" name="no")"));
  EXPECT_TRUE(rows[1].contains(R"(data-mark="X")"));
  EXPECT_EQ(rows[1].count("lineno"), 1);
  EXPECT_TRUE(rows[2].startsWith(R"(<td class="label">Total income</td><td class="inner"></td><td class="outer">)"));
  EXPECT_TRUE(rows[2].contains(R"(tabindex="-1" readonly)"));
  EXPECT_TRUE(html.contains(R"(<tr class="heading"><th colspan="3">Total income</th></tr>)"));
  EXPECT_TRUE(rows[3].startsWith(R"(<td class="label"></td><td class="inner"><span class="lineno">11</span>)"));
  // The text of an amount's line: a row of its own under the one line box.
  EXPECT_TRUE(rows[4].contains(R"(<span class="lineno">130</span><input name="line130")"));
  EXPECT_TRUE(rows[5].contains(R"(<input name="other_income")"));
  EXPECT_FALSE(rows[5].contains("lineno"));
}

}  // namespace
}  // namespace qbl::pagetests
