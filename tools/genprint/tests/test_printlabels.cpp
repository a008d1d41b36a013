// The words a print page puts beside its boxes: every row and every table
// column says in words what its box holds, never a field's name; the
// shipped folder's rows read so; a title band shows the number its footer
// prints, the T2203's provincial pages' too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/fieldstore.h"
#include "tools/genprint/printpage.h"

namespace fs = std::filesystem;
using qbl::pages::PageField;
using qbl::printpages::PrintFrame;

namespace {

const fs::path kFolder = fs::path(QBL_BUILD_DIR) / "data" / "config" / "Print";

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

PageField money(std::string name, std::string label, std::string line = {}) {
  PageField f;
  f.name = std::move(name);
  f.type = qbl::FT_MONEY;
  f.label = std::move(label);
  f.line = std::move(line);
  return f;
}

PageField mark(std::string name, std::string label, std::string group) {
  PageField f;
  f.name = std::move(name);
  f.type = qbl::FT_TEXT;
  f.subType = qbl::ST_MARK;
  f.label = std::move(label);
  f.group = std::move(group);
  return f;
}

// Two rows of a table's column `column`, worded `label` then `label` 2.
std::vector<PageField> column(const std::string& column, const std::string& label) {
  std::vector<PageField> cells;
  for (int row = 1; row <= 2; ++row) {
    PageField f = money(column + std::to_string(row), label.empty() ? "" : label + " " + std::to_string(row));
    f.grid = "chart";
    f.gridColumn = column;
    f.gridRow = row;
    cells.push_back(f);
  }
  return cells;
}

std::vector<PageField> joined(std::vector<PageField> a, const std::vector<PageField>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// What the writer refuses to print: a row, or a table's column, whose
// wording is missing, blank or only its field's name. A further box of a
// row prints beside the row's words and needs none of its own.
TEST(PrintLabels, ARowOrColumnWithoutWordsIsRefused) {
  struct Case {
    const char* what;
    std::vector<PageField> rows;
    std::vector<std::string> refused;
  };
  const Case cases[] = {
      {"worded rows", {money("line5345", "Income with tax withheld", "5345"), money("line13_1", "Other amount, line 13")}, {}},
      {"an empty wording", {money("line5345", "Income", "5345"), money("line5347", "", "5347")}, {"line5347"}},
      {"blanks", {money("line9916", "   ", "9916")}, {"line9916"}},
      {"the field's name", {money("line13_1", "line13_1")}, {"line13_1"}},
      {"a choice's further box", {mark("yes", "Filed last year: Yes", "filed"), mark("no", "", "filed")}, {}},
      {"a choice without words", {mark("yes", "", "filed"), mark("no", "No", "filed")}, {"yes"}},
      {"worded columns", joined(column("code", "Commodity code"), column("amount", "Amount")), {}},
      {"a column without words", joined(column("code", "Commodity code"), column("amount", "")), {"amount1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrintFrame f;
    f.form = "FORM";
    f.rows = c.rows;
    EXPECT_EQ(qbl::printpages::unwordedFields(f), c.refused);
  }
}

TEST(PrintLabels, TheBandTakesTheFootersNumberWithoutItsYear) {
  const std::pair<const char*, const char*> cases[] = {
      {"T2203 (17)", "T2203"},   {"9400-S1", "9400-S1"}, {"5005-R", "5005-R"},
      {"T2091(IND)WS (17)", "T2091(IND)WS"}, {"T1-M (17)", "T1-M"},
  };
  for (const auto& [footer, band] : cases) EXPECT_EQ(qbl::printpages::bandNumber(footer), band) << footer;
}

// The label cells of a frame document: the words before the first tag.
std::vector<std::string> labelCells(const std::string& html) {
  std::vector<std::string> out;
  static const std::regex kLabel("<td class=\"label\">([^<]*)");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), kLabel); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1].str());
  return out;
}

std::set<std::string> valueNames(const std::string& html) {
  std::set<std::string> names;
  static const std::regex kValue("<(input|select) [^>]*name=\"([^\"]+)\"");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), kValue); it != std::sregex_iterator(); ++it)
    names.insert((*it)[2].str());
  return names;
}

// Every label cell of every shipped frame holds words, none a field's name,
// and no style sheet puts an ellipsis in place of a wording's end; the
// appendix's other amounts and the entered line of the 428MJ forms say
// what they are.
TEST(PrintLabels, TheShippedFramesPrintEveryRowInWords) {
  ASSERT_TRUE(fs::exists(kFolder / "print.stamp"));
  std::set<std::string> seen;  // "form: label" of the rows below
  const std::set<std::string> wanted = {
      "APPENDIX: Income with tax withheld",
      "APPENDIX: Other amount, line 5347",
      "APPENDIX: Self-employment income that is not earned-income for calculating RRSP deduction limit",
      "APPENDIX: Annuity income reported on line 115",
      "APPENDIX: Other amount, line 9916",
      "MB428MJ: Other amount, line 13",
      "NL428MJ: Other amount, line 13",
  };
  int frames = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(kFolder / "frames")) {
    if (e.path().extension() != ".htm") continue;
    ++frames;
    const std::string html = readFile(e.path());
    const std::set<std::string> names = valueNames(html);
    std::smatch title;
    std::regex_search(html, title, std::regex("<title>(.*) page [0-9]+</title>"));
    for (const std::string& label : labelCells(html)) {
      SCOPED_TRACE(e.path().filename().string() + ": \"" + label + "\"");
      EXPECT_NE(label.find_first_not_of(" "), std::string::npos);
      EXPECT_FALSE(names.count(label));
      EXPECT_EQ(label.find("\u2026"), std::string::npos);
      seen.insert(title[1].str() + ": " + label);
    }
  }
  EXPECT_GT(frames, 300);
  for (const std::string& row : wanted) EXPECT_TRUE(seen.count(row)) << row;
  for (const fs::directory_entry& e : fs::directory_iterator(kFolder / "CSS"))
    EXPECT_EQ(readFile(e.path()).find("ellipsis"), std::string::npos) << e.path();
}

// The T2203's pages 3 to 6 print the numbers of the provincial parts in
// their footers: each band shows the same, the others the form alone.
TEST(PrintLabels, T2203BandsShowTheirFootersNumber) {
  const std::regex formId("<td class=\"formid\">([^<]*)</td>");
  const std::regex frameSrc("<iframe src=\"([^\"]+)\"");
  int pages = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(kFolder)) {
    const std::string file = e.path().filename().string();
    if (!file.starts_with("T2203") || e.path().extension() != ".htm") continue;
    SCOPED_TRACE(file);
    const std::string top = readFile(e.path());
    int k = 0;
    for (auto it = std::sregex_iterator(top.begin(), top.end(), frameSrc); it != std::sregex_iterator(); ++it) {
      ++k;
      const std::string html = readFile(kFolder / (*it)[1].str());
      std::smatch m;
      ASSERT_TRUE(std::regex_search(html, m, formId));
      EXPECT_EQ(m[1].str(), k >= 3 && k <= 6 ? "T2203 9400-S" + std::to_string(k - 2) : "T2203") << "page " << k;
      ++pages;
    }
    EXPECT_EQ(k, 7);
  }
  EXPECT_GE(pages, 7);
}

}  // namespace
