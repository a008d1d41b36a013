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
};

// One printed sheet: its words, its ink in pixels at kSheetDpi, and its
// smallest visible text as drawn: the size of its glyphs, across or up
// whichever is less (a text squeezed into its box counts at its width).
struct Sheet {
  std::vector<Word> words;
  QImage image;
  double leastSize = 0;  // points; 0 when the sheet holds no text
  std::string leastText;
};

inline constexpr int kSheetDpi = 36;

std::vector<Sheet> readSheets(const std::string& pdf);

// Whether the words hold `phrase` whole: its words in a row.
bool holds(const std::vector<Word>& words, const std::string& phrase);

// The "Page n/N" of the sheet, in the order they print.
std::vector<std::string> pageNumbersOf(const Sheet& s);
int pageNumbers(const Sheet& s);

// What is wrong with a sheet as paper; nothing for a good one. `numbered`:
// it carries a page number and the footer's notice.
std::vector<std::string> faultsOf(const Sheet& s, bool numbered);

std::string joined(const std::vector<std::string>& v);

// The number the sheet's title band shows after the form's name when it is
// one of the CRA's numbered forms ("5005-R" of "T1 5005-R"), or nothing.
std::string titleNumberOf(const Sheet& s, const std::string& form);
// When the title band shows such a number, whether it is the one its footer
// prints: what is wrong, or nothing.
std::string numberFault(const Sheet& s, const std::string& form);

// Whether the sheets print the value whole: its characters in order over
// words that follow one another, where its box wraps it (the decimal bar of
// the T1's amounts read as their point).
bool printedWhole(const std::vector<Sheet>& sheets, const std::string& value);

// The names of the value elements of a print page's frames.
std::set<std::string> valueNames(const std::string& pageName);

// How many form pages (frames) the print page holds.
int framesOf(const std::string& pageName);

}  // namespace qbl::printqt::printtest
