// Form pages taller than a sheet, printed through the driver's commands over
// the shipped print pages in the real web engine. Each sheet is read back
// as a preparer checks paper: its words and their sizes (pdftotext -bbox)
// and its ink (pdftoppm at 36 dpi). A page too tall for one sheet at 6
// points goes onto as many sheets as it takes, each with its header, its
// whole footer and its page's number, and every value the return shows for
// its fields prints whole somewhere on its sheets.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "print/printcommands.h"
#include "printedreturn.h"
#include "printedsheets.h"

namespace qbl::printqt {
namespace {

using namespace printtest;

class TallPages : public PrintedReturn {
 protected:
  // The return of the report: a T4 and a T1135 with a property in its chart.
  void foreignProperty() {
    script({"set ID dec31_province ON", "set ID first_name Anne-Marie", "set ID last_name O'Neil",
            "set ID SIN 046454286", "add T4", "set T4#0 box14 45,000", "add T1135", "set T1135 partA X",
            "set T1135 individual X", "set T1135 all_income 12345", "set T1135 chart2_name Acme",
            "set T1135 chart2_country_code USA", "set T1135 chart2_income 12345", "set T1 foreign_property_yes X"});
  }
};

// Each tall page by File > Print: every sheet paper a preparer can file,
// every value whole.
TEST_F(TallPages, EachTallPagePrintsWholeOnSheetsOfItsOwn) {
  foreignProperty();
  const std::vector<std::string> forms = {"T1135", "T1135A", "TL2",    "T1163",  "T1164", "T1273",
                                          "T1274", "CLIENT", "APPENDIX", "T5013", "T4A"};
  for (const std::string& form : forms) {
    tryLine("add " + form);
    fillForm(form);
  }
  for (const std::string& form : forms) {
    SCOPED_TRACE(form);
    const std::string out = script({"show " + form, "answer yes", "print shown " + pdf(form)});
    ASSERT_NE(out.find("print: " + pdf(form)), std::string::npos) << out;
    const std::vector<Sheet> sheets = readSheets(pdf(form));
    ASSERT_FALSE(sheets.empty());
    // The pages the form leaves unnumbered print no number nor footer.
    const bool blankEnds = form == "T1273" || form == "T1274";
    int numbered = 0;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
      const bool number = !blankEnds || pageNumbers(sheets[i]) > 0;
      numbered += number ? 1 : 0;
      EXPECT_EQ(joined(faultsOf(sheets[i], number)), "") << "sheet " << i + 1 << " of " << sheets.size();
      // Each sheet, numbered or not, a page's first or one it goes on to,
      // says what it is and whose return it belongs to.
      EXPECT_TRUE(holds(sheets[i].words, "Anne-Marie O'Neil") && holds(sheets[i].words, "046454286"))
          << "sheet " << i + 1 << ": no name line";
      EXPECT_TRUE(holds(sheets[i].words, form)) << "sheet " << i + 1 << ": no title band";
    }
    // The page numbers count the form's pages: a sheet a page goes on to
    // keeps its number and says that it continues it.
    EXPECT_GT(numbered, 0);
    EXPECT_EQ(numberingFault(sheets, framesOf(print::printLayoutName(*engine_, form, 0)), blankEnds), "");
    if (form == "T1135") {
      // Its chart page goes on from its second sheet to the one before the
      // last: each sheet it goes on to repeats the form's title band, then
      // the heading of the chart its first row stands in.
      ASSERT_GE(sheets.size(), 4U);
      for (std::size_t i = 2; i + 1 < sheets.size(); ++i) {
        const std::vector<Word>& w = sheets[i].words;
        const auto title = std::find_if(w.begin(), w.end(), [](const Word& x) { return x.text == "Verification"; });
        ASSERT_GE(std::distance(title, w.end()), std::ptrdiff_t{4}) << "sheet " << i + 1 << ": no title band";
        const std::string next = (title + 2)->text + " " + (title + 3)->text;
        EXPECT_TRUE(next.starts_with("Category ") || next == "Part A")
            << "sheet " << i + 1 << " goes on with " << next;
      }
    }
    const std::map<std::string, std::string> values = shownValues(form);
    EXPECT_FALSE(values.empty());
    for (const auto& [name, value] : values) {
      EXPECT_TRUE(printedWhole(sheets, value)) << name << " " << value;
    }
  }
}

// The T1135 of the report in both list runs: its chart's page whole and
// readable, every sheet of the run with one page number; the condensed T1
// carries no band, black or shaded.
TEST_F(TallPages, TheForeignPropertyChartPrintsWholeForTheCraAndInPrintAll) {
  foreignProperty();
  for (const std::string which : {"cra", "all"}) {
    SCOPED_TRACE(which);
    const std::string out = script({"answer yes", "print " + which + " " + pdf(which)});
    ASSERT_NE(out.find("print: " + pdf(which)), std::string::npos) << out;
    const std::vector<Sheet> sheets = readSheets(pdf(which));
    int chart = 0;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
      const Sheet& s = sheets[i];
      const bool ofChart = holds(s.words, "Acme");
      chart += ofChart ? 1 : 0;
      if (ofChart || pageNumbers(s) > 0) {
        EXPECT_EQ(joined(faultsOf(s, true)), "") << "sheet " << i + 1;
      }
      EXPECT_LE(pageNumbers(s), 1) << "sheet " << i + 1;
      // No row of the sheet inked across most of its width, however light:
      // a rule is one row, a band many.
      int inked = 0, band = 0;
      for (int y = 0; y < s.image.height(); ++y) {
        const uchar* row = s.image.constScanLine(y);
        const auto ink = std::count_if(row, row + s.image.width(), [](uchar v) { return v < 250; });
        inked = ink > s.image.width() * 3 / 4 ? inked + 1 : 0;
        band = std::max(band, inked);
      }
      EXPECT_LT(band, 3) << "a band on sheet " << i + 1;
    }
    EXPECT_GE(chart, 1);
    EXPECT_TRUE(printedWhole(sheets, "12,345.00"));
  }
}

}  // namespace
}  // namespace qbl::printqt
