// Periods and tables on the printed sheets, as a tax centre reads them: a
// period's from-date whole on one line above its to-date, a chart's row and
// a commodity's code, description and amount side by side on one line.
// Printed by File > Print through the driver over the shipped print pages
// in the real web engine, read back with the words' places on the sheet.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "printedreturn.h"
#include "printedsheets.h"

namespace qbl::printqt {
namespace {

using namespace printtest;

class PeriodsAndTables : public PrintedReturn {};

// Where on its sheet the phrase prints: the sheet and the top of its first
// word; sheet -1 when no sheet holds it.
struct At {
  int sheet = -1;
  double top = 0;
};
At phraseAt(const std::vector<Sheet>& sheets, const std::string& phrase) {
  std::vector<std::string> want;
  for (std::size_t at = 0; at < phrase.size();) {
    const std::size_t blank = phrase.find(' ', at);
    want.push_back(phrase.substr(at, blank - at));
    at = blank == std::string::npos ? phrase.size() : blank + 1;
  }
  for (std::size_t s = 0; s < sheets.size(); ++s) {
    const std::vector<Word>& w = sheets[s].words;
    for (std::size_t i = 0; i + want.size() <= w.size(); ++i) {
      std::size_t k = 0;
      while (k < want.size() && w[i + k].text == want[k]) ++k;
      if (k == want.size()) return {static_cast<int>(s), w[i].top};
    }
  }
  return {};
}

// Whether the word prints on the sheet's line at `top`.
bool onLine(const Sheet& sheet, const std::string& word, double top) {
  for (const Word& w : sheet.words)
    if (w.text == word && std::abs(w.top - top) < 4) return true;
  return false;
}

TEST_F(PeriodsAndTables, FromDatesPrintAboveToDatesAndTableRowsOnOneLine) {
  script({"set ID dec31_province MB", "set ID first_name Hélène", "set ID last_name Côté", "set ID SIN 046454286",
          "add T2125", "set T2125#0 fiscal_from_year 2017", "set T2125#0 fiscal_from_month 03",
          "set T2125#0 fiscal_from_day 01", "set T2125#0 fiscal_to_year 2018", "set T2125#0 fiscal_to_month 02",
          "set T2125#0 fiscal_to_day 27", "add T2202A", "set T2202A#0 fromYear1 16", "set T2202A#0 fromMonth1 09",
          "set T2202A#0 toYear1 17", "set T2202A#0 toMonth1 04", "add T1273", "add T1274",
          "set T1274#0 commodity_sale1 Canola", "set T1274#0 commodity_sale_code1 5101",
          "set T1274#0 commodity_sale_amount1 7,250", "set T1274#0 commodity_sale2 Barley",
          "set T1274#0 commodity_sale_code2 5006", "set T1274#0 commodity_sale_amount2 3,100", "add T657",
          "set T657 colA_line1 5,000", "set T657 colB_line1 1,200", "set T657 colA_line4 3,000",
          "set T657 colC_line4 2,000", "set T657 colD_line4 500"});
  const struct {
    const char* form;
    const char* above;  // a line and the words it holds ...
    std::vector<std::string> aboveWords;
    const char* below;  // ... and the line printed right under it, or nothing
    std::vector<std::string> belowWords;
  } cases[] = {
      {"T2125#0", "Fiscal period from: year", {"2017", "03", "01"}, "Fiscal period to: year", {"2018", "02", "27"}},
      {"T2202A#0", "From: year", {"16", "09"}, "To: year", {"17", "04"}},
      {"T1274#0", "Canola", {"5101", "7,250"}, "Barley", {"5006", "3,100"}},
      // Chart 1's rows 1 and 4, each cell in its column; the captions above.
      {"T657", "5,000.00", {"1,200.00", "3,800.00"}, "3,000.00", {"2,000.00", "500.00", "1,500.00"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    const std::string file = pdf(std::string(c.form).substr(0, std::string(c.form).find('#')));
    const std::string out = script({"show " + std::string(c.form), "answer yes", "print shown " + file});
    ASSERT_NE(out.find("print: " + file), std::string::npos) << out;
    const std::vector<Sheet> sheets = readSheets(file);
    const At above = phraseAt(sheets, c.above), below = phraseAt(sheets, c.below);
    ASSERT_GE(above.sheet, 0) << c.above;
    ASSERT_EQ(below.sheet, above.sheet) << c.below;
    EXPECT_LT(above.top, below.top);
    const Sheet& sheet = sheets[static_cast<std::size_t>(above.sheet)];
    for (const std::string& w : c.aboveWords) EXPECT_TRUE(onLine(sheet, w, above.top)) << w << " beside " << c.above;
    for (const std::string& w : c.belowWords) EXPECT_TRUE(onLine(sheet, w, below.top)) << w << " beside " << c.below;
  }
  // T657's columns are headed by their letters over the chart's first line,
  // and the to-date of the farm statements follows the from-date.
  const std::vector<Sheet> chart = readSheets(pdf("T657"));
  const At columnG = phraseAt(chart, "Column G"), row1 = phraseAt(chart, "5,000.00");
  ASSERT_GE(columnG.sheet, 0);
  EXPECT_LT(columnG.top, row1.top);
  const std::string farm = pdf("T1273");
  script({"show T1273", "answer yes", "print shown " + farm});
  const std::vector<Sheet> statement = readSheets(farm);
  const At from = phraseAt(statement, "Fiscal period from: year"), to = phraseAt(statement, "Fiscal period to: year");
  ASSERT_GE(from.sheet, 0);
  EXPECT_TRUE(to.sheet > from.sheet || (to.sheet == from.sheet && to.top > from.top));
}

}  // namespace
}  // namespace qbl::printqt
