// Periods and tables on the shipped print pages as a tax centre reads them:
// each period's from-date on one row above its to-date on the next, a
// chart's cells under the columns that name them, a row family's code,
// description and amount side by side; and the layout steps that make them
// from a form's declarations in whatever order it declares its fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/fieldstore.h"
#include "print/printlists.h"
#include "tools/genpages/pagewriter.h"
#include "tools/genprint/tests/shippedfolder.h"


namespace {

using qbl::printtests::kFolder;
using qbl::printtests::readFile;

std::string valueElement(const std::string& field) { return "name=\"" + field + "\""; }

// A form's Print All page, read frame by frame.
class PrintedForm : public qbl::printtests::ShippedEngine {
 protected:
  // The frame of the form's Print All page that prints the field; empty
  // when none does.
  static std::string frameWith(const std::string& form, const std::string& field) {
    const std::string top = readFile(kFolder / (qbl::print::pageNameForAll(*engine_, form, 0) + ".htm"));
    static const std::regex src("<iframe src=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(top.begin(), top.end(), src); it != std::sregex_iterator(); ++it) {
      std::string html = readFile(kFolder / (*it)[1].str());
      if (html.find(valueElement(field)) != std::string::npos) return html;
    }
    return {};
  }
};

// Where the row that prints the field starts, and where the field stands.
struct Place {
  std::size_t row = std::string::npos, at = std::string::npos;
};
Place placeOf(const std::string& html, const std::string& field) {
  Place p;
  p.at = html.find(valueElement(field));
  if (p.at != std::string::npos) p.row = html.rfind("<tr", p.at);
  return p;
}

// The rows of the row family's table that holds `first`: by row number,
// the value elements of the row in the order they print, and the table's
// column captions.
struct Grid {
  std::vector<std::string> captions;
  std::vector<std::pair<int, std::vector<std::string>>> rows;  // name "" for an empty cell
};
Grid gridWith(const std::string& html, const std::string& first) {
  Grid g;
  const std::size_t at = html.find(valueElement(first));
  if (at == std::string::npos) return g;
  const std::size_t open = html.rfind("<table class=\"grid\"", at), close = html.find("</table>", at);
  const std::string table = html.substr(open, close - open);
  static const std::regex head("<th>([^<]*)");
  const std::size_t headEnd = table.find("</tr>");
  const std::string heads = table.substr(0, headEnd);
  for (auto it = std::sregex_iterator(heads.begin(), heads.end(), head); it != std::sregex_iterator(); ++it)
    g.captions.push_back((*it)[1].str());
  static const std::regex row("<th class=\"rowno\">([0-9]+)</th>(.*?)</tr>");
  static const std::regex cell("<td>(?:<[a-z]+ (?:type=\"text\" )?name=\"([^\"]+)\")?");
  for (auto it = std::sregex_iterator(table.begin(), table.end(), row); it != std::sregex_iterator(); ++it) {
    const std::string cells = (*it)[2].str();
    std::vector<std::string> names;
    for (auto c = std::sregex_iterator(cells.begin(), cells.end(), cell); c != std::sregex_iterator(); ++c)
      names.push_back((*c)[1].str());
    g.rows.emplace_back(std::stoi((*it)[1].str()), names);
  }
  return g;
}

// Every period of these forms: its from-date's parts, then its to-date's,
// year first. Each date prints on a row of its own, the from-date's row
// above the to-date's; the forms declare some to-date parts before their
// from-date (statements, certificates) or the parts of two periods
// interleaved (northern residents).
TEST_F(PrintedForm, EachPeriodPrintsItsFromDateOnOneRowAboveItsToDate) {
  const std::vector<std::string> ymd{"year", "month", "day"};
  auto dates = [](const std::string& from, const std::string& to, const std::vector<std::string>& parts,
                  const std::string& tail = "") {
    std::pair<std::vector<std::string>, std::vector<std::string>> d;
    for (const std::string& p : parts) {
      d.first.push_back(from + p + tail);
      d.second.push_back(to + p + tail);
    }
    return d;
  };
  const struct {
    const char* form;
    std::pair<std::vector<std::string>, std::vector<std::string>> period;
  } cases[] = {
      {"T1273", dates("fiscal_from_", "fiscal_to_", ymd)},
      {"T1274", dates("fiscal_from_", "fiscal_to_", ymd)},
      {"T1163", dates("fiscal_from_", "fiscal_to_", ymd)},
      {"T2125", dates("fiscal_from_", "fiscal_to_", ymd)},
      {"T2121", dates("fiscal_from_", "fiscal_to_", ymd)},
      {"T2042", dates("fiscal_from_", "fiscal_to_", ymd)},
      {"T776", dates("from_", "to_", ymd)},
      {"T626", dates("from_", "to_", ymd)},
      {"T2222", dates("from_", "to_", ymd, "1")},
      {"T2222", dates("from_", "to_", ymd, "2")},
      {"T2202A", dates("from", "to", {"Year", "Month"}, "1")},
      {"T2202A", dates("from", "to", {"Year", "Month"}, "4")},
      {"T1135", dates("from_", "to_", ymd)},
  };
  for (const auto& c : cases) {
    const auto& [from, to] = c.period;
    SCOPED_TRACE(std::string(c.form) + " " + from.front());
    const std::string html = frameWith(c.form, from.front());
    ASSERT_FALSE(html.empty());
    auto rowOf = [&](const std::vector<std::string>& parts) {
      std::size_t row = std::string::npos, last = 0;
      for (const std::string& p : parts) {
        const Place place = placeOf(html, p);
        EXPECT_NE(place.at, std::string::npos) << p;
        if (row == std::string::npos) row = place.row;
        EXPECT_EQ(place.row, row) << p << " prints on a row of its own";
        EXPECT_GT(place.at, last) << p << " prints before the part it follows";
        last = place.at;
      }
      return row;
    };
    const std::size_t fromRow = rowOf(from), toRow = rowOf(to);
    EXPECT_LT(fromRow, toRow);
    // The to-date's row comes right after the from-date's.
    EXPECT_EQ(html.find("<tr", fromRow + 1), toRow);
  }
}

// Chart 1 of the capital gains deduction prints as the form's chart: a
// column per letter A to G, headed by what it holds, a line per row 1 to
// 10, each cell under its own column (rows 1 to 3 have no C, D or E, rows
// 6 to 10 no B or D, and the rows declare their cells in that order).
TEST_F(PrintedForm, CapitalGainsChartPrintsItsCellsUnderTheirLettersRowByRow) {
  const std::string html = frameWith("T657", "colA_line1");
  ASSERT_FALSE(html.empty());
  const Grid g = gridWith(html, "colA_line1");
  ASSERT_EQ(g.captions.size(), 7u);
  const std::string letters = "ABCDEFG";
  for (std::size_t k = 0; k < letters.size(); ++k)
    EXPECT_EQ(g.captions[k].rfind(std::string("Column ") + letters[k], 0), 0u) << g.captions[k];
  EXPECT_NE(g.captions[4].find("C minus D"), std::string::npos);
  EXPECT_NE(g.captions[6].find("line 26"), std::string::npos);
  ASSERT_EQ(g.rows.size(), 10u);
  for (int r = 1; r <= 10; ++r) {
    SCOPED_TRACE(r);
    const auto& [number, cells] = g.rows[static_cast<std::size_t>(r - 1)];
    EXPECT_EQ(number, r);
    ASSERT_EQ(cells.size(), letters.size());
    for (std::size_t k = 0; k < letters.size(); ++k) {
      const char col = letters[k];
      const bool has = col == 'A' || col == 'F' || col == 'G' || (col == 'B' && r <= 3) ||
                       ((col == 'C' || col == 'E') && r >= 4) || (col == 'D' && (r == 4 || r == 5));
      EXPECT_EQ(cells[k], has ? "col" + std::string(1, col) + "_line" + std::to_string(r) : "") << col;
    }
  }
  // No cell prints as a line of its own.
  EXPECT_EQ(html.find("Row 1: Column"), std::string::npos);
}

// The statements' row families print a line per row with the row's cells
// side by side, whether the form declares them row by row (T1273's
// commodities) or column by column (T1274's, the other income and the
// other non-allowable expenses of every statement).
TEST_F(PrintedForm, RowFamiliesPrintTheirCellsSideBySideRowByRow) {
  const struct {
    const char* form;
    std::vector<std::string> columns;
    int first, last;
  } cases[] = {
      {"T1274", {"commodity_sale", "commodity_sale_code", "commodity_sale_amount"}, 1, 29},
      {"T1274", {"commodity_purchase", "commodity_purchase_code", "commodity_purchase_amount"}, 1, 14},
      {"T1273", {"commodity_sale", "commodity_sale_code", "commodity_sale_amount"}, 1, 29},
      {"T1164", {"commodity_sale", "commodity_sale_code", "commodity_sale_amount"}, 1, 29},
      {"T1274", {"other_farming_income", "other_farming_income_line", "other_farming_income_amount"}, 1, 5},
      {"T1163", {"other_farming_income", "other_farming_income_line", "other_farming_income_amount"}, 1, 5},
      {"T1274",
       {"other_non_allowable_expenses", "other_non_allowable_expenses_line", "other_non_allowable_expenses_amount"},
       2,
       15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.form) + " " + c.columns.front());
    const std::string first = c.columns.front() + std::to_string(c.first);
    const std::string html = frameWith(c.form, first);
    ASSERT_FALSE(html.empty());
    const Grid g = gridWith(html, first);
    ASSERT_EQ(g.captions.size(), c.columns.size());
    ASSERT_EQ(g.rows.size(), static_cast<std::size_t>(c.last - c.first + 1));
    for (int r = c.first; r <= c.last; ++r) {
      std::vector<std::string> want;
      for (const std::string& col : c.columns) want.push_back(col + std::to_string(r));
      EXPECT_EQ(g.rows[static_cast<std::size_t>(r - c.first)].first, r);
      EXPECT_EQ(g.rows[static_cast<std::size_t>(r - c.first)].second, want);
    }
  }
  // T1273's further other-income columns print in the same lines.
  const std::string html = frameWith("T1273", "other_farming_income1prt");
  const Grid g = gridWith(html, "other_farming_income1");
  ASSERT_EQ(g.rows.size(), 5u);
  EXPECT_EQ(g.rows[2].second,
            (std::vector<std::string>{"other_farming_income3", "other_farming_income3prt", "other_farming_income_line3",
                                      "other_farming_income_amount3", "other_farming_income_amount3prt"}));
}

// The partners of both harmonized statements print as the form's table: a
// line per partner 1 to 8, its first name, last name, corporation, share,
// PIN and other side by side under columns headed in the form's words,
// although the form declares them column by column with the row's number
// inside each name ("partner3_last_name").
TEST_F(PrintedForm, EachPartnerPrintsOnOneLineUnderHeadedColumns) {
  const std::vector<std::pair<std::string, std::string>> columns = {
      {"partner#_first_name", "Partner first name"}, {"partner#_last_name", "Partner last name"},
      {"corporation#_name", "Corporation name"},     {"partner#_share", "Partner share %"},
      {"partner#_PIN", "Partner PIN"},                {"partner#_other", "Partner other"}};
  auto named = [](const std::string& pattern, int row) {
    std::string name = pattern;
    return name.replace(name.find('#'), 1, std::to_string(row));
  };
  for (const char* form : {"T1273", "T1274"}) {
    SCOPED_TRACE(form);
    const std::string first = named(columns.front().first, 1);
    const std::string html = frameWith(form, first);
    ASSERT_FALSE(html.empty());
    const Grid g = gridWith(html, first);
    std::vector<std::string> captions;
    for (const auto& [pattern, caption] : columns) captions.push_back(caption);
    EXPECT_EQ(g.captions, captions);
    ASSERT_EQ(g.rows.size(), 8u);
    for (int r = 1; r <= 8; ++r) {
      std::vector<std::string> want;
      for (const auto& [pattern, caption] : columns) want.push_back(named(pattern, r));
      EXPECT_EQ(g.rows[static_cast<std::size_t>(r - 1)].first, r);
      EXPECT_EQ(g.rows[static_cast<std::size_t>(r - 1)].second, want);
    }
    // No partner's box prints as a row of its own.
    for (const auto& [pattern, caption] : columns) EXPECT_EQ(html.find(caption + " 2"), std::string::npos) << caption;
  }
}

// The layout steps over a page declared out of order: a period whose
// to-date comes first and carries the section's heading, two periods whose
// parts interleave, a date whose parts a line splits, and a family declared
// column by column with a further column of its own.
qbl::pages::PageField field(const char* name, int type, const char* label) {
  qbl::pages::PageField f;
  f.name = name;
  f.type = type;
  f.label = label;
  return f;
}

TEST(PrintLayoutSteps, DatesGatherFromBeforeToAndHeadingsStayWithTheirSection) {
  using qbl::FT_DAY;
  using qbl::FT_MONEY;
  using qbl::FT_MONTH;
  using qbl::FT_TEXT;
  using qbl::FT_YEAR;
  std::vector<qbl::pages::PageField> page = {
      field("toYear1", FT_TEXT, "To: year"),       field("toMonth1", FT_TEXT, "To: month"),
      field("fromYear1", FT_TEXT, "From: year"),   field("fromMonth1", FT_TEXT, "From: month"),
      field("tuition1", FT_MONEY, "Tuition"),      field("start_year2", FT_YEAR, "Second, start: year"),
      field("start_year3", FT_YEAR, "Third, start: year"), field("end_year2", FT_YEAR, "Second, end: year"),
      field("end_year3", FT_YEAR, "Third, end: year"),     field("start_month2", FT_MONTH, "Second, start: month"),
      field("start_month3", FT_MONTH, "Third, start: month"), field("tax_year", FT_TEXT, "Tax year"),
      field("sold_day", FT_DAY, "Sold: day"),     field("sold_month", FT_MONTH, "Sold: month"),
  };
  page[0].heading = "Study period 1";
  page[11].heading = "Other";
  qbl::pages::gatherDates(page);
  std::vector<std::string> order, headings;
  for (const auto& f : page) {
    order.push_back(f.name);
    headings.push_back(f.heading);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"fromYear1", "fromMonth1", "toYear1", "toMonth1", "tuition1",
                                             "start_year2", "start_month2", "end_year2", "start_year3",
                                             "start_month3", "end_year3", "tax_year", "sold_month", "sold_day"}));
  EXPECT_EQ(headings[0], "Study period 1");
  EXPECT_EQ(headings[11], "Other");
  for (std::size_t i : {1u, 2u, 3u, 4u}) EXPECT_EQ(headings[i], "") << order[i];
  // Each date's later parts continue its row; a new date starts its own.
  auto at = [&](const char* name) { return *std::find_if(page.begin(), page.end(), [&](const auto& f) { return f.name == name; }); };
  EXPECT_TRUE(qbl::pages::continuesDate(at("fromYear1"), at("fromMonth1")));
  EXPECT_FALSE(qbl::pages::continuesDate(at("fromMonth1"), at("toYear1")));
  EXPECT_FALSE(qbl::pages::continuesDate(at("start_month2"), at("end_year2")));
  EXPECT_FALSE(qbl::pages::continuesDate(at("end_year2"), at("start_year3")));
  EXPECT_TRUE(qbl::pages::continuesDate(at("sold_month"), at("sold_day")));
  EXPECT_EQ(at("tax_year").datePart, 0);
}

TEST(PrintLayoutSteps, AFamilyDeclaredColumnByColumnPlacesEachCellInItsRow) {
  std::vector<qbl::pages::PageField> page;
  for (const char* prefix : {"code", "amount"})
    for (int r = 1; r <= 3; ++r) {
      page.push_back(field("", qbl::FT_TEXT, ""));
      page.back().name = prefix + std::to_string(r);
    }
  for (int r = 1; r <= 3; ++r) {
    page.push_back(field("", qbl::FT_TEXT, ""));
    page.back().name = "note" + std::to_string(r) + "prt";
  }
  page.push_back(field("stray", qbl::FT_TEXT, ""));
  page.push_back(field("code7", qbl::FT_TEXT, ""));
  for (auto& f : page) f.grid = "sales";
  qbl::pages::placeGridCells(page);
  std::vector<std::string> placed;
  for (const auto& f : page) placed.push_back(f.gridColumn + "/" + std::to_string(f.gridRow));
  EXPECT_EQ(placed, (std::vector<std::string>{"code/1", "code/2", "code/3", "amount/1", "amount/2", "amount/3",
                                              "noteprt/1", "noteprt/2", "noteprt/3", "/0", "/0"}));
  std::vector<const qbl::pages::PageField*> cells;
  for (const auto& f : page)
    if (f.gridRow > 0) cells.push_back(&f);
  const qbl::pages::GridShape shape = qbl::pages::gridShape(cells);
  ASSERT_EQ(shape.heads.size(), 3u);
  EXPECT_EQ(shape.heads[1]->name, "amount1");
  EXPECT_EQ(shape.rows, (std::vector<int>{1, 2, 3}));

  // Column by column with the row's number before the rest of the name.
  std::vector<qbl::pages::PageField> partners;
  for (const char* column : {"partner#_first_name", "corporation#_name", "partner#_other"})
    for (int r = 1; r <= 3; ++r) {
      std::string name = column;
      partners.push_back(field("", qbl::FT_TEXT, ""));
      partners.back().name = name.replace(name.find('#'), 1, std::to_string(r));
      partners.back().grid = "partner";
    }
  qbl::pages::placeGridCells(partners);
  placed.clear();
  for (const auto& f : partners) placed.push_back(f.gridColumn + "/" + std::to_string(f.gridRow));
  EXPECT_EQ(placed, (std::vector<std::string>{"partner_first_name/1", "partner_first_name/2", "partner_first_name/3",
                                              "corporation_name/1", "corporation_name/2", "corporation_name/3",
                                              "partner_other/1", "partner_other/2", "partner_other/3"}));
}

}  // namespace
