// Every box of a print page lies whole in the cell its row prints it in:
// boxes with words of their own too long for the entry cell print after the
// row's wording, where they wrap; a box no cell can hold is refused, named
// by its field, as a row without words is. The shipped S8 and T1013 rows of
// two boxes that the entry cell cannot hold print after their wording.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/fieldstore.h"
#include "print/printlists.h"
#include "tools/genprint/printpage.h"
#include "tools/genprint/tests/shippedfolder.h"

namespace {

using qbl::pages::PageField;
using qbl::printpages::PrintFrame;
using qbl::printtests::kFolder;
using qbl::printtests::readFile;

PageField field(const char* name, int type, const char* label, int subType = 0) {
  PageField f;
  f.name = name;
  f.type = type;
  f.subType = subType;
  f.label = label;
  return f;
}

PageField mark(const char* name, const char* label, const char* group) {
  PageField f = field(name, qbl::FT_TEXT, label, qbl::ST_MARK);
  f.group = group;
  return f;
}

// The cell of the frame's lines table a value element prints in: "label"
// (after the row's wording), "entry", "inner" or "outer".
std::string cellOf(const std::string& html, const std::string& name) {
  const std::size_t at = html.find("name=\"" + name + "\"");
  if (at == std::string::npos) return "none";
  const std::size_t td = html.rfind("<td class=\"", at);
  if (td == std::string::npos) return "none";
  const std::size_t from = td + 11;
  return html.substr(from, html.find('"', from) - from);
}

TEST(PrintFit, BoxesWithLongWordsOfTheirOwnPrintAfterTheWordingAndWhatFitsNoCellIsRefused) {
  // A year and a month each with its own wording (S8's election), two
  // ticks each with its own (T1013's cancellation), a Yes/No choice, a
  // year and month of one date, an amount and a list of words too wide
  // for any cell.
  PageField year = field("CPT30_year", qbl::FT_YEAR, "Year of the election on Form CPT30");
  PageField month = field("CPT30_month", qbl::FT_MONTH, "Month of the election on Form CPT30");
  PageField all = mark("cancel_all", "Cancel all authorizations", "cancel");
  PageField specific = mark("cancel_specific", "Cancel the authorization of the representative below", "cancel");
  PageField yes = mark("q_yes", "Did you reside in Canada: Yes", "q");
  PageField no = mark("q_no", "Did you reside in Canada: No", "q");
  PageField fromYear = field("from_year", qbl::FT_YEAR, "Period from: year");
  fromYear.date = "from";
  fromYear.datePart = 1;
  PageField fromMonth = field("from_month", qbl::FT_MONTH, "Period from: month");
  fromMonth.date = "from";
  fromMonth.datePart = 2;
  PageField amount = field("line101", qbl::FT_MONEY, "Employment income");
  PageField wide = field("kind", qbl::FT_TEXT, "Kind of farming");
  wide.words = {"Grains, oilseeds, pulses, forage seed, hay and other field crops grown for sale in the year "
                "whatever their use"};

  PrintFrame f;
  f.form = "TEST";
  f.rows = {year, month, all, specific, yes, no, fromYear, fromMonth, amount, wide};
  const std::string html = qbl::printpages::frameHtml(f);
  const struct {
    const char* name;
    const char* cell;
  } cells[] = {
      {"CPT30_year", "label"}, {"CPT30_month", "label"}, {"cancel_all", "label"}, {"cancel_specific", "label"},
      {"q_yes", "entry"},      {"q_no", "entry"},        {"from_year", "entry"},  {"from_month", "entry"},
      {"line101", "inner"},
  };
  for (const auto& c : cells) EXPECT_EQ(cellOf(html, c.name), c.cell) << c.name;
  // Each further box's own words print beside it.
  EXPECT_NE(html.find("<span class=\"sub\">Month of the election on Form CPT30</span>"), std::string::npos);
  EXPECT_NE(html.find("<span class=\"sub\">the authorization of the representative below</span>"), std::string::npos);

  EXPECT_EQ(qbl::printpages::overfullFields(f), std::vector<std::string>{"kind"});
  f.rows.pop_back();
  EXPECT_EQ(qbl::printpages::overfullFields(f), std::vector<std::string>{});
}

// The shipped rows of the report: each box in the cell after its row's
// wording, which wraps, on every print page of the form.
class ShippedRows : public qbl::printtests::ShippedEngine {};

TEST_F(ShippedRows, TheElectionMonthsAndTheCancellationTicksPrintAfterTheirWording) {
  const struct {
    const char* form;
    std::vector<std::string> fields;
  } cases[] = {
      {"S8", {"CPT30_year", "CPT30_month", "CPT30_revoke_year", "CPT30_revoke_month"}},
      {"T1013", {"cancel_all", "cancel_specific"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    const std::string top = readFile(kFolder / (qbl::print::pageNameForAll(*engine_, c.form, 0) + ".htm"));
    static const std::regex src("<iframe src=\"([^\"]+)\"");
    std::string html;
    for (auto it = std::sregex_iterator(top.begin(), top.end(), src); it != std::sregex_iterator(); ++it) {
      const std::string frame = readFile(kFolder / (*it)[1].str());
      if (frame.find("name=\"" + c.fields.front() + "\"") != std::string::npos) html = frame;
    }
    ASSERT_FALSE(html.empty());
    for (const std::string& name : c.fields) EXPECT_EQ(cellOf(html, name), "label") << name;
  }
}

}  // namespace
