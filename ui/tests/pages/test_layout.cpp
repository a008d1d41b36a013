// The layout of the generated pages, read from their markup: what a preparer
// sees (wording, line boxes, check boxes, tab stops) on every page the program
// ships, and how the writer lays out headings, columns and shared rows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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
  QString name, type, tabindex, group;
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
      if (key == "data-group") in.group = value;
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
      } else {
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
    // A lazily built form is judged as its page shows it: built.
    if (type && type->internalField) e.tp(0).formList.setFormUsed(e.tp(0).formList.find(r.name), true);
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

bool hasWord(const std::string& words, const std::string& word) {
  std::istringstream in(words);
  for (std::string w; in >> w;)
    if (w == word) return true;
  return false;
}

// The jurisdictions whose variants alone may show a field's row: its own, a
// Quebec row's, or Quebec for a "_QC" field of a page that has a Quebec variant.
std::string rowJurisdictions(const FieldData& fd, bool pageHasQuebec) {
  if (fd.def && fd.def->only) return fd.def->only;
  if (fd.def && fd.def->row == FR_QUEBEC) return "QC";
  const std::string& n = fd.fieldName;
  if (pageHasQuebec && n.size() > 3 && n.compare(n.size() - 3, 3, "_QC") == 0) return "QC";
  return {};
}

// Every page of every form under every name it takes: the boxes of a choice
// are check boxes carrying their group, and a jurisdiction's row shows on
// that jurisdiction's variants only, each of which exists.
TEST(PageLayout, ChoicesAreGroupedCheckBoxesAndRowsKeepToTheirJurisdictions) {
  HeadlessPlatform platform;
  EngineConfig config;
  config.dataDir = QBL_SOURCE_DATA_DIR;
  config.platform = &platform;
  Engine e(std::move(config));
  e.startUp();
  int boxes = 0, limited = 0;
  for (const FormRegistration& r : formRegistry()) {
    const FormBase* type = e.tp(0).form(r.name);
    const FormData* c = type ? type->copy(0) : nullptr;
    if (!c) continue;
    for (int p = 1; p <= pageCount(*c); ++p) {
      std::vector<std::pair<std::string, Markup>> variants;  // name, markup
      std::set<std::string> codes;
      for (const std::string& name : pageNameVariants(r.name, p == 1 ? 0 : p)) {
        variants.emplace_back(name, readPage(QString::fromStdString(name + ".htm")));
        codes.insert(pageJurisdiction(r.name, name));
      }
      for (const FieldData* fd : c->fieldDatas) {
        if (fd->pageNum != p || !fd->def || fd->def->row == FR_NONE) continue;
        const std::string only = rowJurisdictions(*fd, codes.count("QC") > 0);
        std::istringstream words(only);
        for (std::string code; words >> code;)
          EXPECT_TRUE(codes.count(code)) << r.name << " page " << p << " has no variant for " << code << " of "
                                         << fd->fieldName;
        for (const auto& [name, m] : variants) {
          const auto in = m.inputs.find(QString::fromStdString(fd->fieldName));
          if (in == m.inputs.end()) continue;
          SCOPED_TRACE(name + " " + fd->fieldName);
          if (!only.empty()) {
            EXPECT_TRUE(hasWord(only, pageJurisdiction(r.name, name))) << "a row of " << only;
            ++limited;
          }
          if (fd->def->group) {
            EXPECT_EQ(in->second.type, "checkbox");
            EXPECT_EQ(in->second.group.toStdString(), fd->def->group);
            ++boxes;
          } else {
            EXPECT_TRUE(in->second.group.isEmpty());
          }
        }
      }
    }
  }
  EXPECT_GT(boxes, 100);  // the marital status and the yes/no pairs of ID in each of its ten names
  EXPECT_GT(limited, 30);
}

// ID and the refund page under the names of a few jurisdictions: each shows
// its own questions and lines, none of another's.
TEST(PageLayout, IdAndRefundPagesShowTheLinesOfTheirJurisdictionOnly) {
  const QStringList yukon = {"YT_first_nation_yes", "YT_citizen_no", "YT_first_nation_ID"};
  const QStringList northwest = {"NT_first_nation_yes", "NT_first_nation1_no", "NT_first_nation2_yes"};
  const QStringList bc = {"BC_Nisgaa_land_yes", "BC_Nisgaa_citizen_no"};
  const QStringList labrador = {"NL_Inuit_land_yes", "NL_Inuit_land_no"};
  const QStringList ontarioFund = {"ON_fund1", "line465", "line466"};
  const QStringList quebecRefund = {"line438_QC", "line440_QC", "line451_QC"};
  const QStringList yukonLines = {"line432", "line441"};
  const struct {
    const char* file;
    QStringList shown, hidden;
  } cases[] = {
      {"ID-NT.htm", northwest, yukon + bc + labrador},
      {"ID-YT.htm", yukon, northwest + bc + labrador},
      {"ID-BC.htm", bc, yukon + northwest + labrador},
      {"ID-NL.htm", labrador, yukon + northwest + bc},
      {"ID-ON.htm", {"married", "citizen_yes"}, yukon + northwest + bc + labrador},
      {"ID.htm", {"single", "election_canada_no"}, yukon + northwest + bc + labrador},
      {"T1-4-ON.htm", ontarioFund + QStringList{"line437", "line484"}, quebecRefund + yukonLines},
      {"T1-4.htm", {"line437", "line484"}, ontarioFund + quebecRefund + yukonLines},
      {"T1-4-QC.htm", quebecRefund, ontarioFund + yukonLines + QStringList{"line437"}},
      {"T1-4-YT.htm", yukonLines + QStringList{"line437", "line484"}, ontarioFund + quebecRefund},
      // Quebec's Schedule 1 numbers its federal tax lines apart: each in place of the other.
      {"S1-2-QC.htm", {"line39_QC", "line47_QC", "line53_QC", "line429"}, {"line36", "line44", "line50"}},
      {"S1-2.htm", {"line36", "line44", "line50", "line429"}, {"line39_QC", "line47_QC", "line53_QC"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const Markup m = readPage(c.file);
    for (const QString& n : c.shown) EXPECT_EQ(m.inputs.count(n), 1u) << n.toStdString();
    for (const QString& n : c.hidden) EXPECT_EQ(m.inputs.count(n), 0u) << n.toStdString();
  }
  // A jurisdiction's section heading goes with its rows.
  EXPECT_TRUE(readPage("ID-YT.htm").labels.contains("Yukon First Nations"));
  EXPECT_FALSE(readPage("ID-ON.htm").labels.contains("Yukon First Nations"));
  EXPECT_EQ(readPage("T1-4-ON.htm").lineNos.count("465"), 1);
}

// ID in the order of the printed form, its marital status six boxes of one
// choice and each yes/no question one row.
TEST(PageLayout, IdHasThePrintedSectionsAndItsChoicesAsCheckBoxes) {
  const Markup m = readPage("ID-ON.htm");
  const QStringList sections = {"Identification", "Residence information", "Information about you", "Marital status",
                                "Information about your spouse or common-law partner", "Elections Canada"};
  int last = -1;
  for (const QString& h : sections) {
    SCOPED_TRACE(h.toStdString());
    const int at = m.labels.indexOf(h);
    EXPECT_GT(at, last);
    last = at;
  }
  for (const char* box : {"married", "common_law", "widowed", "divorced", "separated", "single"}) {
    SCOPED_TRACE(box);
    const Input& in = m.inputs.at(box);
    EXPECT_EQ(in.type, "checkbox");
    EXPECT_EQ(in.group, "marital");
  }
  EXPECT_TRUE(m.labels.contains("Are you a Canadian citizen?"));
  EXPECT_EQ(m.inputs.at("citizen_no").type, "checkbox");
  EXPECT_EQ(m.inputs.at("spouse_self_employed").type, "checkbox");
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

// A line of several amounts (a bracket chart's row, "you" and "spouse"
// columns) spans the page: the wording the columns share once, each column's
// own wording above its amount, one line box.
TEST(PageLayout, WriterGivesAChartRowThePageWidthWithACaptionPerColumn) {
  pages::FormPage p;
  p.form = "TEST";
  p.formHasFields = true;
  p.fields = {
      {"col1_line1", FT_MONEY, 0, "Taxable income if it is $42,201 or less", "1", true},
      {"col2_line1", FT_MONEY, 0, "Taxable income if it is more than $42,201", "1", true},
      {"col1_line2", FT_MONEY, 0, "Base amount", "2"},
      {"col2_line2", FT_MONEY, 0, "Base amount", "2"},
  };
  const QString html = QString::fromStdString(pages::pageHtml(p));
  EXPECT_TRUE(html.contains(R"(<tr class="chart-head"><td class="label" colspan="3">Taxable income if it is</td></tr>)"))
      << html.toStdString();
  EXPECT_TRUE(html.contains(R"(<td class="cells" colspan="3"><span class="lineno">1</span><span class="cell">)"
                            R"(<span class="sublabel">$42,201 or less</span><input name="col1_line1")"));
  EXPECT_TRUE(html.contains(R"(<span class="sublabel">more than $42,201</span><input name="col2_line1")"));
  // The same wording over every column is not repeated in the cells.
  EXPECT_TRUE(html.contains(R"(<tr class="chart-head"><td class="label" colspan="3">Base amount</td></tr>)"));
  EXPECT_TRUE(html.contains(R"(<span class="lineno">2</span><span class="cell"><input name="col1_line2")"));
  EXPECT_EQ(html.count("lineno"), 2);
}

// A row family is one table: a caption (and line box) per column, a row per
// row number with its cells in declaration order, each the entry its own row
// would have; rows around it are written as they are without it.
TEST(PageLayout, WriterShowsARowFamilyAsOneGrid) {
  auto cell = [](const char* name, int type, const char* label, const char* line, const char* grid,
                 bool readOnly = false) {
    pages::PageField f{name, type, 0, label, line, readOnly};
    f.grid = grid;
    return f;
  };
  pages::PageField gross{"line100", FT_MONEY, 0, "Gross income", "100"};
  pages::PageField total{"total", FT_MONEY, 0, "Total CCA", "", true};
  pages::FormPage plain;
  plain.form = "TEST";
  plain.formHasFields = true;
  plain.fields = {gross, total};
  const QString plainHtml = QString::fromStdString(pages::pageHtml(plain));

  pages::FormPage p = plain;
  p.fields = {gross,
              cell("class1", FT_TEXT, "Class number", "", "area"),
              cell("cost1", FT_MONEY, "Cost of additions", "9925", "area"),
              cell("cca1", FT_MONEY, "CCA for the year", "", "area", true),
              cell("class2", FT_TEXT, "Class number", "", "area"),
              cell("cost2", FT_MONEY, "Cost of additions", "9925", "area"),
              cell("cca2", FT_MONEY, "CCA for the year", "", "area", true),
              cell("stray", FT_MONEY, "Not of the family", "", "area"),
              cell("partner1_name", FT_TEXT, "Partner 1: name", "", "partner"),
              cell("partner1_share", FT_MONEY, "Share", "", "partner"),
              cell("partner2_name", FT_TEXT, "Partner 2: name", "", "partner"),
              cell("partner2_share", FT_MONEY, "Share", "", "partner"),
              total};
  p.fields[1].heading = "Area A";
  pages::placeGridCells(p.fields);
  EXPECT_EQ(p.fields[5].gridColumn, "cost");
  EXPECT_EQ(p.fields[5].gridRow, 2);
  EXPECT_EQ(p.fields[7].gridRow, 0);  // the stray keeps a row of its own
  EXPECT_EQ(p.fields[11].gridColumn, "partner_share");
  EXPECT_EQ(p.fields[11].gridRow, 2);
  const QString html = QString::fromStdString(pages::pageHtml(p));

  static const QRegularExpression tableRe(R"(<table class="grid">(.*?)</table>)",
                                          QRegularExpression::DotMatchesEverythingOption);
  QStringList grids;
  for (auto it = tableRe.globalMatch(html); it.hasNext();) grids << it.next().captured(1);
  ASSERT_EQ(grids.size(), 2) << html.toStdString();
  EXPECT_TRUE(html.contains(R"(<tr class="heading"><th colspan="3">Area A</th></tr>)" "\n"
                            R"(<tr class="grid"><td colspan="3"><div class="grid"><table class="grid">)"));
  EXPECT_TRUE(grids[0].contains(R"(<tr class="grid-head"><th></th><th>Class number</th>)"
                                R"(<th>Cost of additions <span class="lineno">9925</span></th>)"
                                R"(<th>CCA for the year</th></tr>)"));
  // The row's caption less the partner it names.
  EXPECT_TRUE(grids[1].contains(R"(<tr class="grid-head"><th></th><th>name</th><th>Share</th></tr>)"));

  static const QRegularExpression rowRe(R"(<tr><th class="rowno">(\d+)</th>(.*?)</tr>)");
  static const QRegularExpression nameRe(R"re(<input name="([^"]*)" id="([^"]*)")re");
  const struct {
    int grid;
    std::vector<QStringList> rows;
  } expected[] = {{0, {{"class1", "cost1", "cca1"}, {"class2", "cost2", "cca2"}}},
                  {1, {{"partner1_name", "partner1_share"}, {"partner2_name", "partner2_share"}}}};
  for (const auto& g : expected) {
    SCOPED_TRACE(g.grid);
    std::vector<QStringList> rows;
    int number = 0;
    for (auto it = rowRe.globalMatch(grids[g.grid]); it.hasNext();) {
      const auto m = it.next();
      EXPECT_EQ(m.captured(1).toInt(), ++number);
      QStringList names;
      for (auto n = nameRe.globalMatch(m.captured(2)); n.hasNext();) {
        const auto nm = n.next();
        EXPECT_EQ(nm.captured(1), nm.captured(2));
        names << nm.captured(1);
      }
      rows.push_back(names);
    }
    EXPECT_EQ(rows, g.rows);
  }
  // The same entry as a row of its own: read only and out of the tab order when computed.
  EXPECT_TRUE(grids[0].contains(
      R"(<td><input name="cca1" id="cca1" size="14" class="amount calc" tabindex="-1" readonly autocomplete="off")"));
  EXPECT_TRUE(grids[0].contains(R"(<td><input name="cost1" id="cost1" size="14" class="amount" autocomplete="off")"));
  EXPECT_FALSE(grids[0].contains("stray"));
  EXPECT_TRUE(html.contains(R"(<tr><td class="label">Not of the family</td>)"));
  // The rows around the grids are written as on a page without them.
  static const QRegularExpression plainRow(R"(<tr><td class="label">(Gross income|Total CCA)</td>.*?</tr>)");
  int plainRows = 0;
  for (auto it = plainRow.globalMatch(plainHtml); it.hasNext(); ++plainRows)
    EXPECT_TRUE(html.contains(it.next().captured(0)));
  EXPECT_EQ(plainRows, 2);
}

// The writer: the boxes of a choice are check boxes with their group whatever
// their type; a yes/no question shares one row under its wording; boxes of
// one choice with wordings of their own ("Married", "Single") keep their rows.
TEST(PageLayout, WriterShowsAChoiceAsCheckBoxesOfOneGroup) {
  pages::FormPage p;
  p.form = "TEST";
  p.formHasFields = true;
  auto box = [](const char* name, const char* label, const char* line, const char* group) {
    pages::PageField f{name, FT_TEXT, 0, label, line};
    f.group = group;
    return f;
  };
  p.fields = {
      box("citizen_yes", "Are you a Canadian citizen? Yes", "", "citizen"),
      box("citizen_no", "Are you a Canadian citizen? No", "", "citizen"),
      box("married", "Married", "1", "marital"),
      box("single", "Single", "6", "marital"),
  };
  const QString html = QString::fromStdString(pages::pageHtml(p));
  static const QRegularExpression row(R"(<tr>(.*?)</tr>)");
  QStringList rows;
  for (auto it = row.globalMatch(html); it.hasNext();) rows << it.next().captured(1);
  ASSERT_EQ(rows.size(), 3) << html.toStdString();
  EXPECT_TRUE(rows[0].startsWith(R"(<td class="label">Are you a Canadian citizen?</td>)"));
  EXPECT_TRUE(rows[0].contains(
      R"(<span class="sublabel">Yes</span><input type="checkbox" name="citizen_yes" id="citizen_yes" size="1" )"
      R"(class="box" data-mark="X" data-group="citizen">)"));
  EXPECT_TRUE(rows[0].contains(R"(<span class="sublabel">No</span><input type="checkbox" name="citizen_no")"));
  EXPECT_TRUE(rows[1].startsWith(R"(<td class="label">Married</td>)"));
  EXPECT_TRUE(rows[1].contains(R"(data-group="marital")"));
  EXPECT_TRUE(rows[2].contains(R"(<span class="lineno">6</span><input type="checkbox" name="single")"));
}

// A text field that takes a fixed set of words is a list of just those words,
// spelled as stored, after an empty choice; computed, it stays a plain cell.
TEST(PageLayout, WriterOffersOnlyTheWordsAFieldTakes) {
  pages::FormPage p;
  p.form = "TEST";
  p.formHasFields = true;
  pages::PageField relation{"relation", FT_TEXT, 0, "Relationship", ""};
  relation.words = {"parent", "child"};
  pages::PageField shown{"shown", FT_TEXT, 0, "Relationship shown", "", true};
  shown.words = relation.words;
  p.fields = {relation, shown};
  const QString html = QString::fromStdString(pages::pageHtml(p));
  EXPECT_TRUE(html.contains(R"(<select name="relation" id="relation" class="text"><option value=""></option>)"
                            R"(<option value="parent">parent</option><option value="child">child</option></select>)"))
      << html.toStdString();
  EXPECT_FALSE(html.contains(R"(<input name="relation")"));
  EXPECT_TRUE(html.contains(R"(<input name="shown")"));
}

// The dependant's relationship on S5A: the words the amounts compare, and no other.
TEST(PageLayout, DependantRelationshipIsAListOfTheWordsTheAmountsKnow) {
  QFile f(kDir + "/S5A.htm");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(f.readAll());
  static const QRegularExpression select(R"re(<select name="chart2_relationship"[^>]*>(.*?)</select>)re");
  const auto m = select.match(html);
  ASSERT_TRUE(m.hasMatch());
  static const QRegularExpression option(R"re(<option value="([^"]*)">)re");
  QStringList words;
  for (auto it = option.globalMatch(m.captured(1)); it.hasNext();) words << it.next().captured(1);
  EXPECT_EQ(words, (QStringList{"", "parent", "grandparent", "child", "grandchild", "brother", "sister", "spouse"}));
}

// The amount cells of a page: field name -> "inner" or "outer".
std::map<QString, QString> amountColumns(const QString& file) {
  QFile f(kDir + "/" + file);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
  const QString html = QString::fromUtf8(f.readAll());
  std::map<QString, QString> columns;
  static const QRegularExpression cell(R"re(<td class="(inner|outer)">(.*?)</td>)re");
  static const QRegularExpression name(R"re(<input\b[^>]*\bname="([^"]*)")re");
  for (auto it = cell.globalMatch(html); it.hasNext();) {
    const auto c = it.next();
    for (auto n = name.globalMatch(c.captured(2)); n.hasNext();) columns[n.next().captured(1)] = c.captured(1);
  }
  return columns;
}

// The schedules and worksheets in the printed order: their sections, the line
// totals in the outer column and the sub-amounts in the inner one, the values
// only carried between calculations on no row.
TEST(PageLayout, SchedulesShowTheirPrintedSectionsAndColumns) {
  const Markup s1 = readPage("S1.htm"), s1p2 = readPage("S1-2.htm");
  EXPECT_EQ(s1.labels.indexOf("Step 1 - Federal non-refundable tax credits"), 0);
  const int step2 = s1p2.labels.indexOf("Step 2 - Federal tax on taxable income");
  const int step3 = s1p2.labels.indexOf("Step 3 - Net federal tax");
  EXPECT_EQ(step2, 0);
  EXPECT_GT(step3, step2);
  EXPECT_EQ(s1.inputs.at("claim316").type, "checkbox");
  for (const char* working : {"line332_1", "line32"}) EXPECT_EQ(s1.inputs.count(working), 0u) << working;
  for (const char* working : {"line404_1", "line50_1", "line416_1"})
    EXPECT_EQ(s1p2.inputs.count(working), 0u) << working;

  const struct {
    const char* file;
    const char* field;
    const char* column;
  } cells[] = {
      {"S1.htm", "line300", "outer"},       {"S1.htm", "line330", "inner"},        {"S1.htm", "line331", "inner"},
      {"S1.htm", "line332", "outer"},       {"S1.htm", "line350", "outer"},        {"S1-2.htm", "line424", "inner"},
      {"S1-2.htm", "line404", "outer"},     {"S1-2.htm", "line425", "inner"},      {"S1-2.htm", "line420", "outer"},
      {"WS.htm", "line235_line7", "inner"}, {"WS.htm", "line235_line21", "outer"}, {"S4.htm", "dividend1", "inner"},
      {"S4.htm", "line121", "outer"},       {"SUM-2.htm", "line3", "inner"},
  };
  std::map<QString, std::map<QString, QString>> pages;
  for (const auto& c : cells) {
    SCOPED_TRACE(std::string(c.file) + " " + c.field);
    if (!pages.count(c.file)) pages[c.file] = amountColumns(c.file);
    EXPECT_EQ(pages[c.file][c.field], c.column);
  }

  // Each chart of the worksheet and each person of the summary is a section.
  const Markup ws = readPage("WS.htm"), sum = readPage("SUM.htm");
  EXPECT_LT(ws.labels.indexOf("Line 235 - Social benefits repayment"), ws.labels.indexOf("Line 301 - Age amount"));
  EXPECT_GE(ws.labels.indexOf("Line 235 - Social benefits repayment"), 0);
  EXPECT_LT(sum.labels.indexOf("You"), sum.labels.indexOf("Your spouse or common-law partner"));
  EXPECT_GE(sum.labels.indexOf("You"), 0);
  EXPECT_EQ(readPage("SUM-3.htm").inputs.count("childCare_deduction_1"), 0u);
}

// The summary's provincial benefits: each variant of its last page shows the
// benefits of its own jurisdiction only, under their own heading.
TEST(PageLayout, SummaryShowsTheBenefitsOfItsOwnJurisdictionOnly) {
  const std::map<std::string, QString> benefit = {
      {"AB", "total_ACB"},   {"BC", "total_BCBFB"}, {"NB", "total_NBCTB"}, {"NL", "total_NLCB"}, {"NS", "total_NSCB"},
      {"NT", "total_NWTCB"}, {"NU", "total_NUCB"},  {"ON", "total_OCB"},   {"YT", "total_YCB"},  {"", ""}};
  for (const auto& [code, own] : benefit) {
    const QString file =
        code.empty() ? QString("SUM-4.htm") : QString("SUM-4-%1.htm").arg(QString::fromStdString(code));
    SCOPED_TRACE(file.toStdString());
    const Markup m = readPage(file);
    for (const auto& [other, field] : benefit) {
      if (field.isEmpty()) continue;
      EXPECT_EQ(m.inputs.count(field), other == code ? 1u : 0u) << field.toStdString();
    }
    EXPECT_EQ(m.inputs.count("family_net_income4"), 1u);  // the part every jurisdiction shares
  }
  EXPECT_TRUE(readPage("SUM-4-ON.htm").labels.contains("Ontario child benefit"));
  EXPECT_FALSE(readPage("SUM-4-AB.htm").labels.contains("Ontario child benefit"));
}

// The yes/no questions and exclusive boxes of the appendix, Schedule 6 and the
// direct deposit form are check boxes, each group one choice.
TEST(PageLayout, YesNoQuestionsOfTheOtherFormsAreChoices) {
  const struct {
    const char* file;
    std::vector<const char*> boxes;
    const char* group;
  } cases[] = {
      {"APPENDIX.htm", {"priorYear", "NoPriorYear"}, "prior_year"},
      {"APPENDIX.htm",
       {"marriedLastYear", "commonLawLastYear", "widowedLastYear", "divorcedLastYear", "separatedLastYear",
        "singleLastYear"},
       "status_2016"},
      {"APPENDIX.htm", {"CPT30_revoke_yes", "CPT30_revoke_no"}, "CPT30_revoke"},
      {"S6.htm", {"line392_yes", "line392_no"}, "line392"},
      {"S6-AB.htm", {"line392_yes", "line392_no"}, "line392"},
      {"T1-DD.htm", {"line491_same_GST_account", "line492_same_CCTB_account", "line492_diff_account"}, "line491_492"},
      {"T1-DD.htm", {"new_address_yes", "new_address_no"}, "new_address"},
  };
  for (const auto& c : cases) {
    const Markup m = readPage(c.file);
    for (const char* box : c.boxes) {
      SCOPED_TRACE(std::string(c.file) + " " + box);
      ASSERT_EQ(m.inputs.count(box), 1u);
      EXPECT_EQ(m.inputs.at(box).type, "checkbox");
      EXPECT_EQ(m.inputs.at(box).group, c.group);
    }
  }
  // A mark of its own is a check box of no group.
  const Markup appendix = readPage("APPENDIX.htm");
  EXPECT_EQ(appendix.inputs.at("preBankrupt").type, "checkbox");
  EXPECT_TRUE(appendix.inputs.at("preBankrupt").group.isEmpty());
}

// The input names of each grid of a page, row by row.
std::vector<QStringList> gridRows(const QString& file, const QString& firstCell) {
  QFile f(kDir + "/" + file);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
  const QString html = QString::fromUtf8(f.readAll());
  static const QRegularExpression tableRe(R"(<table class="grid">(.*?)</table>)",
                                          QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression rowRe(R"(<tr><th class="rowno">\d+</th>(.*?)</tr>)");
  static const QRegularExpression nameRe(R"re(<(?:input|select)\b[^>]*\bname="([^"]*)")re");
  for (auto it = tableRe.globalMatch(html); it.hasNext();) {
    const QString grid = it.next().captured(1);
    if (!grid.contains("name=\"" + firstCell + "\"")) continue;
    std::vector<QStringList> rows;
    for (auto r = rowRe.globalMatch(grid); r.hasNext();) {
      QStringList names;
      const QString cells = r.next().captured(1);
      for (auto n = nameRe.globalMatch(cells); n.hasNext();) names << n.next().captured(1);
      rows.push_back(names);
    }
    return rows;
  }
  return {};
}

// The shipped business statement: its CCA class rows, an area of additions
// and its partners are each one grid, every field a cell in row order.
TEST(PageLayout, BusinessStatementShowsItsRowFamiliesAsGrids) {
  auto file = [](int page) { return QString::fromStdString(pageNameVariants("T2125", page).front() + ".htm"); };
  const struct {
    int page;
    const char* first;
    int rows;
    std::vector<const char*> columns;
  } cases[] = {
      {5, "areaA_class_number1", 8,
       {"areaA_class_number", "start_UCC", "cost_of_addition", "proceeds_of_disposition", "after_UCC", "adjustment",
        "base_amount", "rate", "CCA_claim", "CCA", "end_UCC"}},
      {5, "areaB_class_number1", 4,
       {"areaB_class_number", "areaB_property", "areaB_total_cost", "areaB_personal_part", "areaB_business_part"}},
      {4, "other_partnership_expense1", 5, {"other_partnership_expense", "other_partnership_expense_amount"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    std::vector<QStringList> want;
    for (int r = 1; r <= c.rows; ++r) {
      QStringList row;
      for (const char* col : c.columns) row << QString("%1%2").arg(col).arg(r);
      want.push_back(row);
    }
    EXPECT_EQ(gridRows(file(c.page), c.first), want);
  }
  std::vector<QStringList> partners;
  for (int p = 1; p <= 8; ++p) {
    QStringList row;
    for (const char* col : {"first_name", "last_name", "share", "percentage", "address"})
      row << QString("partner%1_%2").arg(p).arg(col);
    partners.push_back(row);
  }
  EXPECT_EQ(gridRows(file(4), "partner1_first_name"), partners);
  // The area's total stays a line of its own, in the outer column.
  EXPECT_EQ(amountColumns(file(5))["total_CCA"], "outer");
}


// A chart continued from an earlier page (T1273's inventory and production
// lines 16 to 50) is one grid of its own columns, each row numbered as the
// form numbers it: counted from 1, "section7_code21" read as a column
// "section7_code2" and the chart ran four times too wide to show its values.
TEST(PageLayout, AChartContinuedFromAnEarlierPageKeepsItsColumnsAndRowNumbers) {
  auto file = [](int page) { return QString::fromStdString(pageNameVariants("T1273", page).front() + ".htm"); };
  const struct {
    int page;
    const char* first;
    std::vector<const char*> columns;
  } cases[] = {
      {6, "section7_code16", {"section7_code", "section7_description", "section7_ending_inventory",
                              "section7_endofyear_price"}},
      {7, "section8_code16", {"section8_code", "section8_crop", "section8_unit", "section8_acres",
                              "section8_unseedable_acres", "section8_quantity_produced", "section8_ending_inventory",
                              "section8_endofyear_price"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    std::vector<QStringList> want;
    for (int r = 16; r <= 50; ++r) {
      QStringList row;
      for (const char* col : c.columns) row << QString("%1%2").arg(col).arg(r);
      want.push_back(row);
    }
    EXPECT_EQ(gridRows(file(c.page), c.first), want);
  }
}

// A family the form declares column by column (T1274's commodities, the
// statements' other income, the farm statements' partners) shows a line per
// row with its cells side by side, as one declared row by row does; a chart whose rows lack columns
// (T657's chart 1: rows 1 to 3 have no C to E) keeps each cell in its column.
TEST(PageLayout, AFamilyDeclaredColumnByColumnShowsItsRowsSideBySide) {
  auto file = [](const char* form, int page) {
    return QString::fromStdString(pageNameVariants(form, page == 1 ? 0 : page).front() + ".htm");
  };
  const struct {
    const char* form;
    int page;
    const char* first;
    std::size_t row;  // from 0
    QStringList cells;
  } cases[] = {
      {"T1274", 1, "commodity_sale1", 28, {"commodity_sale29", "commodity_sale_code29", "commodity_sale_amount29"}},
      {"T1274", 2, "commodity_purchase1", 1,
       {"commodity_purchase2", "commodity_purchase_code2", "commodity_purchase_amount2"}},
      {"T1274", 1, "other_farming_income1", 4,
       {"other_farming_income5", "other_farming_income_line5", "other_farming_income_amount5"}},
      {"T1163", 3, "other_non_allowable_expenses2", 0,
       {"other_non_allowable_expenses2", "other_non_allowable_expenses_line2", "other_non_allowable_expenses_amount2"}},
      // The partners, with the row's number inside each name.
      {"T1274", 3, "partner1_first_name", 2,
       {"partner3_first_name", "partner3_last_name", "corporation3_name", "partner3_share", "partner3_PIN",
        "partner3_other"}},
      {"T1273", 4, "partner1_first_name", 7,
       {"partner8_first_name", "partner8_last_name", "corporation8_name", "partner8_share", "partner8_PIN",
        "partner8_other"}},
      {"T1163", 4, "partner1_first_name", 0,
       {"partner1_first_name", "partner1_last_name", "corporation1_name", "partner1_share", "partner1_PIN"}},
      {"T657", 11, "colA_line1", 0, {"colA_line1", "colB_line1", "colF_line1", "colG_line1"}},
      {"T657", 11, "colA_line1", 3, {"colA_line4", "colC_line4", "colD_line4", "colE_line4", "colF_line4", "colG_line4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.form) + " " + c.cells.front().toStdString());
    const std::vector<QStringList> rows = gridRows(file(c.form, c.page), c.first);
    ASSERT_GT(rows.size(), c.row);
    EXPECT_EQ(rows[c.row], c.cells);
  }
}

}  // namespace
}  // namespace qbl::pagetests
