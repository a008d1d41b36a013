// The sheet checks on sheets written by hand: the page numbers a form copy's
// sheets must read, where one copy's sheets end in a run, and what a
// preparer would have to guess at. No printing: what the checks miss here
// they miss on every print.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "printedsheets.h"

namespace qbl::printqt::printtest {
namespace {

// A sheet with a title and a footer: "" prints no number, a trailing "+"
// says the sheet continues its page ("1/3+", or "+" alone).
Sheet sheet(const std::string& footer) {
  Sheet s;
  s.words.push_back({"Title", 10, 40, 20});
  std::string number = footer;
  const bool continued = !number.empty() && number.back() == '+';
  if (continued) number.pop_back();
  if (!number.empty()) {
    s.words.push_back({"Page", 8, 760, 40});
    s.words.push_back({number, 8, 760, 70});
  }
  if (continued) s.words.push_back({"(continued)", 8, 760, 100});
  return s;
}

std::vector<Sheet> sheets(const std::vector<std::string>& footers) {
  std::vector<Sheet> out;
  for (const std::string& f : footers) out.push_back(sheet(f));
  return out;
}

TEST(PrintedSheetChecks, PageNumbersCountPagesAndContinuedSheetsKeepTheirPagesNumber) {
  struct Case {
    std::vector<std::string> footers;
    int pages;
    bool blankEnds;
    bool right;
  };
  const Case cases[] = {
      {{"1/2", "1/2+", "1/2+", "2/2"}, 2, false, true},
      {{"1/1"}, 1, false, true},
      // Numbered by sheet.
      {{"1/3", "2/3", "3/3"}, 2, false, false},
      // A continued sheet that does not say so, or says so with the next number.
      {{"1/2", "1/2", "2/2"}, 2, false, false},
      {{"1/2", "2/2+"}, 2, false, false},
      // A page short.
      {{"1/2", "1/2+"}, 2, false, false},
      // The farm forms: first and last pages unnumbered, each continued.
      {{"", "+", "1/3", "1/3+", "2/3", "3/3", "", "+"}, 5, true, true},
      {{"", "1/2", "2/2", ""}, 4, true, true},
      {{"", "1/5", "2/5", "3/5", "4/5", "5/5", ""}, 5, true, false},
      {{"", "", "1/3", "2/3", "3/3", ""}, 5, true, false},
      {{"+", "1/3", "2/3", "3/3", ""}, 5, true, false},
      {{"", "1/3", "2/3", "3/3"}, 5, true, false},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& f : c.footers) shown += "[" + f + "]";
    const std::string fault = numberingFault(sheets(c.footers), c.pages, c.blankEnds);
    EXPECT_EQ(fault.empty(), c.right) << shown << ": " << fault;
  }
}

TEST(PrintedSheetChecks, ACopysSheetsEndWhereTheNextCopyStarts) {
  struct Case {
    std::vector<std::string> footers;
    std::size_t at;
    bool blankEnds;
    std::size_t end;
  };
  const Case cases[] = {
      {{"1/2", "1/2+", "2/2", "1/1"}, 0, false, 3},
      {{"1/2", "1/2+", "2/2", "1/1"}, 3, false, 4},
      {{"1/1", "1/1"}, 0, false, 1},
      {{"", "+", "1/3", "2/3", "2/3+", "3/3", "", "+", "1/1"}, 0, true, 8},
      // The next farm form's first page starts its own copy.
      {{"", "1/2", "2/2", "", "", "1/2"}, 0, true, 4},
      // A sheet without a number still belongs to some copy.
      {{"", "1/1"}, 0, false, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(sheetsOfCopy(sheets(c.footers), c.at, c.blankEnds), c.end);
}

TEST(PrintedSheetChecks, LabelsAndPeriodsAPreparerWouldHaveToGuessAt) {
  struct Line {
    std::string text;
    double top;
  };
  struct Case {
    std::vector<Line> lines;
    bool right;
  };
  const Case cases[] = {
      {{{"Other amount, line 5345", 100}}, true},
      {{{"Other amounts line5345", 100}}, false},
      {{{"Line 13 line13_1:", 100}}, false},
      // A field name that is a word of the form is no fault of a label.
      {{{"Total", 100}}, true},
      {{{"eligible dependant age 18 or older (attach Sch\u2026", 100}}, false},
      {{{"Fiscal period from: 2017 01 01", 100}, {"Fiscal period to: 2017 12 31", 112}}, true},
      {{{"Fiscal period to: month 12 day 31", 100}, {"Fiscal period from: year 2017", 112}}, false},
      {{{"Fiscal period ends: month 12", 100}, {"Fiscal period from: 2017", 112}, {"to: 2017", 124}}, false},
      {{{"To: 2017 To: 04 From: 2017 From: 01", 100}}, false},
      {{{"From: 2017 01", 100}, {"To: 2017 04", 112}, {"From: 2017 09", 124}, {"To: 2017 12", 136}}, true},
      // "to" in running text is no period.
      {{{"Enter the amount from line 12 to line 14", 100}}, true},
      {{{"Status changed in 2017 to: Married", 100}}, true},
      {{{"Kilometres you drove in the fiscal period to earn business income", 100}}, true},
  };
  const std::set<std::string> names = {"line5345", "line13_1", "Total"};
  for (const Case& c : cases) {
    Sheet s;
    std::string shown;
    for (const Line& l : c.lines) {
      shown += l.text + " / ";
      double left = 20;
      for (std::size_t at = 0; at < l.text.size();) {
        const std::size_t end = std::min(l.text.find(' ', at), l.text.size());
        s.words.push_back({l.text.substr(at, end - at), 8, l.top, left});
        left += 30;
        at = end + 1;
      }
    }
    const std::vector<std::string> faults = readingFaults(s, names);
    EXPECT_EQ(faults.empty(), c.right) << shown << ": " << joined(faults);
  }
}

// A letter sheet written by hand whose content is `content`: boxes stroked
// inside clips as the web engine draws a cell's boxes.
std::string sheetPdf(const QTemporaryDir& dir, const std::string& name, const std::string& content) {
  QPDF pdf;
  pdf.emptyPDF();
  QPDFObjectHandle page = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 612 792] /Resources << >> >>");
  page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
  QPDFPageDocumentHelper(pdf).addPage(page, false);
  const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
  QPDFWriter writer(pdf, path.c_str());
  writer.write();
  return path;
}

TEST(PrintedSheetChecks, ABoxDrawnPastTheCellOrFrameThatHoldsItIsCut) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The page's flip to the web engine's coordinates, a frame's clip and a
  // cell's inside it, then the box stroked under the frame's scale.
  const std::string frame = "1 0 0 -1 0 792 cm q 20 20 572 700 re W* n q 400 60 190 20 re W* n q 0.5 0 0 0.5 0 0 cm ";
  const struct {
    const char* what;
    std::string box;
    std::string cut;
  } cases[] = {
      {"inside its cell", "820 124 60 28 re S", ""},
      // S8's month: past its cell and the frame's edge, cut in half.
      {"past its cell", "1130 124 60 28 re S", "565.0-595.0 pt across, 62.0-76.0 pt down"},
      {"below its cell", "820 150 60 28 re S", "410.0-440.0 pt across, 75.0-89.0 pt down"},
      // A filled rectangle is a cell's own background or a line label, no box.
      {"a fill past its cell", "1130 124 60 28 re f", ""},
  };
  for (const auto& c : cases) {
    const std::vector<Sheet> sheets = readSheets(sheetPdf(dir, std::string(c.what) + ".pdf", frame + c.box + " Q Q Q"));
    ASSERT_EQ(sheets.size(), 1u) << c.what;
    EXPECT_EQ(joined(sheets[0].cutBoxes), c.cut) << c.what;
    EXPECT_EQ(joined(faultsOf(sheets[0], false)).find("a box cut by what holds it: " + c.cut) != std::string::npos,
              !c.cut.empty())
        << c.what;
  }
}

}  // namespace
}  // namespace qbl::printqt::printtest
