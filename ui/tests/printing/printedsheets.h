// Printed sheets read back as a preparer checks paper: each sheet's words
// and their sizes (pdftotext -bbox) and its ink (pdftoppm at 36 dpi), and
// what is wrong with a sheet as paper. Shared by the print tests that run
// the driver's print commands over the shipped print pages.
#pragma once

#include <QImage>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace qbl::printqt::printtest {

// The shipped print pages of the build.
const std::filesystem::path& shippedPrintDir();

struct Word {
  std::string text;
  double height = 0;  // points
  double top = 0;     // points from the sheet's top
  double left = 0;    // points from the sheet's left edge
};

// One printed sheet: its words, its ink in pixels at kSheetDpi, and its
// smallest visible text as drawn: the size of its glyphs, across or up
// whichever is less (a text squeezed into its box counts at its width).
struct Sheet {
  std::vector<Word> words;
  QImage image;
  double leastSize = 0;  // points; 0 when the sheet holds no text
  std::string leastText;
  // The boxes drawn past what holds them (their cell, the frame, the
  // sheet), each where it is drawn: "585.1-611.9 pt across, 69.2-79.0 pt down".
  std::vector<std::string> cutBoxes;
};

inline constexpr int kSheetDpi = 36;

std::vector<Sheet> readSheets(const std::string& pdf);

// Whether the words hold `phrase` whole: its words in a row.
bool holds(const std::vector<Word>& words, const std::string& phrase);

// The "Page n/N" of the sheet, in the order they print.
std::vector<std::string> pageNumbersOf(const Sheet& s);
int pageNumbers(const Sheet& s);

// Whether the sheet's footer says that it continues a page.
bool continues(const Sheet& s);

// What is wrong with the page numbers of the sheets one form copy printed
// onto, its `pages` pages in order: each page's first sheet numbered from 1
// to the count, each further sheet of the page with the same number saying
// that it continues it. `blankEnds`: the first and last pages print
// unnumbered, the middle ones from 1 to pages − 2, and a sheet a blank page
// goes on to says that alone. Nothing when they are right.
std::string numberingFault(const std::vector<Sheet>& sheets, int pages, bool blankEnds);

// How many sheets from `at` on one copy of a form printed onto, read from
// their page numbers (`blankEnds` as above).
std::size_t sheetsOfCopy(const std::vector<Sheet>& sheets, std::size_t at, bool blankEnds);

// What a preparer would have to guess at on the sheet: a label that is one
// of `fieldNames` (those with a digit or "_", which no word of a form has),
// a label cut with "…", a period whose to-date comes before its from-date or
// on its row.
std::vector<std::string> readingFaults(const Sheet& s, const std::set<std::string>& fieldNames);

// What is wrong with a sheet as paper, a box cut by its cell or the frame
// among it; nothing for a good one. `numbered`:
// it carries a page number and the footer's notice.
std::vector<std::string> faultsOf(const Sheet& s, bool numbered);

std::string joined(const std::vector<std::string>& v);

// The number the sheet's title band shows after the form's name when it is
// one of the CRA's numbered forms ("5005-R" of "T1 5005-R"), or nothing.
std::string titleNumberOf(const Sheet& s, const std::string& form);
// When the title band shows such a number, whether it is the one its footer
// prints: what is wrong, or nothing.
std::string numberFault(const Sheet& s, const std::string& form);

// When the footer prints a form number (`numberFault`'s), whether the
// title band shows it after the form's name: what is wrong, or nothing.
std::string bandFault(const Sheet& s, const std::string& form);

// Whether the sheet's title band, in its top quarter, names the form.
bool bandNames(const Sheet& s, const std::string& form);

// Whether the sheets print the value whole: its characters in order over
// words that follow one another, where its box wraps it (the decimal bar of
// the T1's amounts read as their point).
bool printedWhole(const std::vector<Sheet>& sheets, const std::string& value);

// The names of the value elements of a print page's frames.
std::set<std::string> valueNames(const std::string& pageName);

// How many form pages (frames) the print page holds.
int framesOf(const std::string& pageName);

}  // namespace qbl::printqt::printtest
