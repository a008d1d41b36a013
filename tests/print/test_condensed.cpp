// The condensed T1 pages: amounts with the decimal bar, which lines and grid
// items print, the page breaks and the files the pages go to.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <unistd.h>

#include "editor/editforward.h"
#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/numtext.h"
#include "engine/taxpayer.h"
#include "platform/headless.h"
#include "print_clock.h"
#include "print/condensed.h"
#include "print/pagetext.h"
#include "print/printlists.h"

namespace qbl::print {
namespace {

namespace fs = std::filesystem;

// An Ontario employee with one T4 of 45,000, on the shipped data.
struct Employee {
  HeadlessPlatform platform;
  std::unique_ptr<Engine> engine;
  Employee() {
    EngineConfig config;
    config.dataDir = QBL_SOURCE_DATA_DIR;
    config.platform = &platform;
    config.clock = [] { return march20(); };
    engine = std::make_unique<Engine>(std::move(config));
    engine->startUp();
    engine->initDone = true;
    enter("ID", "dec31_province", "ON");
    e().current().addForm("T4");
    enter("T4", "box14", "45,000");
  }
  Engine& e() { return *engine; }
  void enter(const std::string& form, const std::string& field, const std::string& text) {
    e().currForm = form;
    e().currFormIndex = 0;
    EditForward edit(e());
    edit.eventBlur(field, text);
  }
};

const CondensedTemplates kTemplates{"<head>\r\n<!-- insert point -->\r\n</tail>\r\n", "<next page>\r\n"};

std::size_t occurrences(const std::string& s, const std::string& what) {
  std::size_t n = 0;
  for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size())) ++n;
  return n;
}

std::string repeat(const std::string& line, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += line;
  return out;
}

TEST(Condensed, ReplaceDecimalPutsTheBarForEveryPoint) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"1,234.50", "1,234&#9474;50"}, {"0.00", "0&#9474;00"}, {"12", "12"}, {"", ""},
               {"1.2.3", "1&#9474;2&#9474;3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(replaceDecimal(c.in), c.out);
  }
}

TEST(Condensed, AmountTextsOfItemLinesAndGrids) {
  const NumberFormatter fmt(",", ".");
  EXPECT_EQ(itemAmount("1234.5", fmt), "1,234&#9474;50");
  EXPECT_EQ(itemAmount("", fmt), "0&#9474;00");
  EXPECT_EQ(itemAmount("-45000", fmt), "-45,000&#9474;00");
  const struct {
    const char* type;
    const char* value;
    bool emptyBox;
    const char* shown;
  } cases[] = {
      {"$", "1234.5", false, "1,235.00"}, {"$/C", "1234.5", false, "1,234.50"}, {"N", "1234.4", false, "1234"},
      {"$", "-0.5", false, "-1.00"},      {"$/C", "3.255", false, "3.26"},      {"M", "3", false, "03"},
      {"A", "X<1>", false, "X<1>"},       {"$", "1234.5", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.value);
    EXPECT_EQ(gridAmount(c.type, c.value, c.emptyBox, fmt), c.shown);
  }
}

TEST(Condensed, OntarioEmployeeOnTheShippedLayout) {
  Employee r;
  const CondensedPages pages = buildCondensedPages(r.e(), kTemplates, readCondenseLayout(r.e()));
  ASSERT_EQ(pages.pageCount(), 1);
  const std::string& p = pages.pages[0];
  EXPECT_TRUE(p.starts_with("<head>\r\n"));
  EXPECT_TRUE(p.ends_with("</tail>\r\n"));
  EXPECT_EQ(p.find("insert point"), std::string::npos);

  // Employment income, the always-printed totals and the tax payable, by hand:
  // 45,000 of income, no deductions; 7,151.52 payable.
  const std::string row101 =
      "\t\t<tr height='17' style='height:12.75pt'>\r\n"
      "\t\t\t<td height='17' class='S0151' colspan='22' style='height:12.75pt'>Employment income (box 14 of all T4 "
      "slips)</td>\r\n"
      "\t\t\t<td class='S0236'>101&nbsp;&nbsp; </td>\r\n"
      "\t\t\t<td class='S0027' colspan='3'>\r\n"
      "\t\t\t<input class='S0027' style='text-align:right; padding-right: 2px' type='text' name='' size='10' "
      "value='45,000&#9474;00'>\r\n"
      "\t\t\t</td>\r\n"
      "\t\t\t<td class='S0020'>&nbsp;&nbsp;&nbsp;</td>\n"
      "\t\t\t<td class='S0009'></td>\r\n"
      "\t\t</tr>\r\n";
  EXPECT_NE(p.find(row101), std::string::npos);
  for (const char* code : {"150", "236", "260", "435"}) {
    SCOPED_TRACE(code);
    EXPECT_NE(p.find(std::string(code) + "&nbsp;&nbsp; </td>"), std::string::npos);
  }
  EXPECT_EQ(occurrences(p, "value='45,000&#9474;00'"), 4u);  // 101, 150, 236, 260
  EXPECT_NE(p.find("value='7,151&#9474;52'"), std::string::npos);
  // Net income comes from the condensed map: its line cell says so.
  EXPECT_NE(p.find("<td class='S0065'>236&nbsp;&nbsp; </td>"), std::string::npos);
  // Lines without an amount stay off: other employment income, pensions.
  EXPECT_EQ(p.find(">104&nbsp;"), std::string::npos);
  EXPECT_EQ(p.find(">115&nbsp;"), std::string::npos);
  // The basic personal amount and the Canada employment amount in the
  // Schedule 1 grid, grid amounts keeping their point.
  EXPECT_NE(p.find(">300&nbsp;&nbsp; </td>"), std::string::npos);
  EXPECT_NE(p.find("value='11,635.00'"), std::string::npos);
  EXPECT_NE(p.find("value='1,178.00'"), std::string::npos);
  // The income title with its two notes, once.
  EXPECT_EQ(occurrences(p, "class='S0053' colspan='27' style='height:25.5pt'>Total income</td>"), 1u);
  EXPECT_EQ(occurrences(p, kCondenseNote1), 1u);
  EXPECT_EQ(occurrences(p, kCondenseNote2), 1u);
  EXPECT_EQ(occurrences(p, "class='S0724' colspan='25'"), 5u);
  EXPECT_TRUE(r.platform.alerts.empty());
}

TEST(Condensed, TitlesLinesAndGridsFollowTheLayout) {
  Employee r;
  const std::string layout =
      "# comment\r\n\r\n"
      "1|N|Alpha\r\n3|104|Other\r\n"                    // nothing to print: no title yet
      "1|N|Alpha\r\n3|101|<Salary>\r\n"                 // same title printed once, escaped text
      "3|104\\101|Pair&First\\Second&Second label\r\n"  // printed: one of the two is not zero
      "1|Y|Beta\r\n2|RC381\r\n5|101\r\n"                // section not printed without RC381
      "2|Schedule 8\r\n" +
      repeat("5|101\r\n", 7) +                      // seven items: rows of five and two
      "5|150,BC\r\n5|150,AB,ON\r\n"                 // one left out by jurisdiction, one printed
      "2|End\r\n"
      "7|x\r\n3|999|Nowhere\r\n";
  const CondensedPages pages = buildCondensedPages(r.e(), kTemplates, layout);
  ASSERT_EQ(pages.pageCount(), 1);
  const std::string& p = pages.pages[0];
  EXPECT_EQ(occurrences(p, ">Alpha</td>"), 1u);
  EXPECT_EQ(p.find(">Other</td>"), std::string::npos);
  EXPECT_NE(p.find(">&lt;Salary&gt;</td>"), std::string::npos);
  // The pair: the first description with its label, then the second label,
  // each amount with its own line cell.
  EXPECT_NE(p.find(">Pair</td>\r\n\t\t\t<td class='S0253' colspan='3'>First</td>\r\n\t\t\t<td class='S0236'>104"),
            std::string::npos);
  EXPECT_NE(p.find("value='0&#9474;00'></td>\r\n\t\t\t<td class='S0253' colspan='6'>Second label</td>"),
            std::string::npos);
  EXPECT_EQ(p.find(">RC381</td>"), std::string::npos);
  EXPECT_NE(p.find(">Schedule 8</td>"), std::string::npos);
  // 7 grid items of 101 and one of 150 = 8: a full row and a row of three
  // padded with two empty cells when the next section starts.
  EXPECT_EQ(occurrences(p, "<td class='S0236'>101&nbsp;&nbsp; </td>\r\n\t\t\t<td class='S0027' colspan='3'>\r\n"), 9u);
  EXPECT_EQ(occurrences(p, "<td class='S0236'>150&nbsp;&nbsp; </td>"), 1u);
  EXPECT_EQ(occurrences(p, "<td class='S0235' align='right'></td>"), 2u);
  EXPECT_EQ(occurrences(p, "<td height='17' class='S0009' style='height:12.75pt'></td>"), 2u);
  ASSERT_EQ(r.platform.alerts.size(), 2u);
  EXPECT_EQ(r.platform.alerts[0], "Undefined first parameter: 7");
  EXPECT_EQ(r.platform.alerts[1], "Undefined field number: 999");
}

TEST(Condensed, QuebecPensionContributionsSwitchTheCPPSection) {
  const std::string layout = "1|Y|Credits\r\n2|RC381\r\n5|101\r\n2|Schedule 8\r\n5|150\r\n2|End\r\n";
  for (const char* box17 : {"", "100"}) {
    SCOPED_TRACE(box17);
    Employee r;
    r.enter("T4", "box17", box17);
    const bool rc381 = *box17 != 0;
    const std::string p = buildCondensedPages(r.e(), kTemplates, layout).pages[0];
    EXPECT_EQ(p.find(">RC381</td>") != std::string::npos, rc381);
    EXPECT_EQ(p.find(">Schedule 8</td>") != std::string::npos, !rc381);
    // Only the items of the section printed: 101 under RC381, 150 under Schedule 8.
    EXPECT_EQ(p.find(">101&nbsp;") != std::string::npos, rc381);
    EXPECT_EQ(p.find(">150&nbsp;") != std::string::npos, !rc381);
  }
}

TEST(Condensed, PageBreaksAndTheFilesPagesGoTo) {
  Employee r;
  // The first page's rows start at 102; a title takes 34, every line 17. 44
  // lines reach 884, the 45th would pass 900 and starts the second page,
  // which then holds 51 lines (17 + 17 first, up to 884 again).
  const struct {
    int lines, pages;
  } cases[] = {{0, 1}, {44, 1}, {45, 2}, {95, 2}, {96, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    const CondensedPages pages =
        buildCondensedPages(r.e(), kTemplates, "1|N|Income\r\n" + repeat("6|101|Employment\r\n", c.lines));
    ASSERT_EQ(pages.pageCount(), c.pages);
    // Every page ends with the tail; further pages start with their template.
    for (int i = 0; i < c.pages; ++i) {
      EXPECT_TRUE(pages.pages[i].ends_with("</tail>\r\n"));
      EXPECT_TRUE(pages.pages[i].starts_with(i == 0 ? "<head>" : "<next page>"));
    }
    if (c.lines == 45) EXPECT_EQ(occurrences(pages.pages[1], "value='45,000&#9474;00'"), 1u);
    // A page full of data has no filler rows; the last one fills up to 900.
    if (c.pages > 1) EXPECT_EQ(occurrences(pages.pages[0], "colspan='28'"), 0u);
  }
  // With no line at all, filler rows fill the page: (900 - 102) / 17 rounded up.
  const CondensedPages empty = buildCondensedPages(r.e(), kTemplates, "");
  EXPECT_EQ(occurrences(empty.pages[0], "colspan='28'"), 47u);

  // The print list chooses the T1 page by the count; a third page keeps the
  // second page's file and the full T1 prints.
  const fs::path dir = fs::temp_directory_path() / ("qbl-condensed-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const CondensedPages three =
      buildCondensedPages(r.e(), kTemplates, "1|N|Income\r\n" + repeat("6|101|Employment\r\n", 96));
  ASSERT_TRUE(writeCondensedPages(three, dir.string()));
  auto read = [&](const char* name) {
    std::ifstream in(dir / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  };
  EXPECT_EQ(read("T1-C-3.htm"), three.pages[0]);
  EXPECT_EQ(read("T1-C-4.htm"), three.pages[1]);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
  fs::remove_all(dir);
  EXPECT_EQ(pageNameForCRA(r.e(), "T1", 0, 1), "T1-ON-C4");
  EXPECT_EQ(pageNameForCRA(r.e(), "T1", 0, 2), "T1-ON-C5");
  EXPECT_EQ(pageNameForCRA(r.e(), "T1", 0, three.pageCount()), "T1-ON");
}

TEST(Condensed, ShippedTemplatesStyleEveryRowClass) {
  Employee r;
  const CondensedTemplates t = condensedTemplates();
  // Rows of every kind, a second page included.
  const std::string layout = "1|Y|Income\r\n2|Section\r\n3|101|A\r\n3|104\\101|B&x\\&y\r\n4|101|C\r\n5|101\r\n"
                             "2|Next\r\n" + repeat("6|101|D\r\n", 60);
  const CondensedPages pages = buildCondensedPages(r.e(), t, layout);
  ASSERT_EQ(pages.pageCount(), 2);
  for (const std::string& p : pages.pages) {
    EXPECT_EQ(occurrences(p, "<table"), 1u);
    EXPECT_EQ(occurrences(p, "</table>"), 1u);
    EXPECT_TRUE(p.ends_with("</html>\r\n"));
    for (auto at = p.find("class='S"); at != std::string::npos; at = p.find("class='S", at + 1)) {
      const std::string cls = p.substr(at + 7, 5);
      SCOPED_TRACE(cls);
      EXPECT_NE(t.further.find("." + cls + " {"), std::string::npos);
    }
  }
}

// The five closing rows above the footer are blank space: the shipped style
// gives their cells neither fill nor rule.
TEST(Condensed, TheClosingRowsCarryNoFill) {
  Employee r;
  const CondensedTemplates t = condensedTemplates();
  const CondensedPages pages = buildCondensedPages(r.e(), t, "1|Y|Income\r\n3|101|A\r\n");
  const std::string& p = pages.pages.at(0);
  const auto closing = p.find("<tr height='10'");
  ASSERT_NE(closing, std::string::npos);
  std::set<std::string> classes;
  for (auto at = p.find("class='", closing); at != std::string::npos; at = p.find("class='", at + 1))
    classes.insert(p.substr(at + 7, p.find('\'', at + 7) - at - 7));
  ASSERT_FALSE(classes.empty());
  for (const std::string& cls : classes) {
    SCOPED_TRACE(cls);
    const auto rule = t.first.find("." + cls + " {");
    ASSERT_NE(rule, std::string::npos);
    const std::string body = t.first.substr(rule, t.first.find('}', rule) - rule);
    EXPECT_EQ(body.find("background"), std::string::npos) << body;
    EXPECT_EQ(body.find("border"), std::string::npos) << body;
  }
}

TEST(Condensed, GenerateReadsTemplatesAndWritesPages) {
  Employee r;
  const fs::path dir = fs::temp_directory_path() / ("qbl-condensed-gen-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "forms");
  fs::create_directories(dir / "out");
  std::ofstream(dir / "forms" / "T1-C.htm", std::ios::binary) << kTemplates.first;
  std::ofstream(dir / "forms" / "T1-C1.htm", std::ios::binary) << kTemplates.further;
  EXPECT_EQ(generateCondense(r.e(), (dir / "forms").string(), (dir / "out").string()), 1);
  std::ifstream in(dir / "out" / "T1-C-3.htm", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  EXPECT_TRUE(s.str().starts_with("<head>\r\n"));
  EXPECT_NE(s.str().find("value='45,000&#9474;00'"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "out" / "T1-C-4.htm"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qbl::print
