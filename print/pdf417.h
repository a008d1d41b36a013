// The PDF417 symbol encoder of the printed 2D barcode: a text in byte
// compaction, optionally one segment of a Macro PDF417 file, turned into its
// codewords, its module rows and the rectangles the print page's
// "PDF417_cls"/"PDF417_line" scripts draw. No drawing happens here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qbl::print {

// What one symbol is made from. The defaults are the encoder's own; the print
// run uses printSymbolSettings().
struct Pdf417Settings {
  std::string text = "PDF417 Test";  // UTF-8; every character must be Latin-1
  int columns = 10;                  // data columns, 1 to 30
  int ecLevel = 2;                   // error-correction level, 0 to 8
  int maxRows = 30;                  // 0: no limit of its own; above 90 counts as 90
  int minRows = 0;
  int barWidth = 1;   // module width in canvas units
  int barHeight = 7;  // row height in canvas units; 0 counts as 6
  int leftMargin = 10;
  int topMargin = 10;
  // Macro PDF417: segment -1 is a plain symbol without a control block.
  int macroSegment = -1;
  int macroSegmentCount = 0;  // negative: left out of the control block
  bool macroLastSegment = false;
  std::vector<int> macroFileId;
};

// The settings the print run draws a barcode text with: 14 columns (9 while
// form T1013 prints), level 4, no row limit, rows 3 units high. segment is -1
// for a whole text, 0 or 1 for the halves of a split one (file id 104, the
// second the last segment).
Pdf417Settings printSymbolSettings(std::string text, bool t1013 = false, int segment = -1);

struct Pdf417Symbol {
  int rows = 0;
  int columns = 0;
  int ecLevel = 0;
  // Codewords the text needs: length descriptor, mode latch, data, error
  // correction and control block, before padding to whole rows.
  int needed = 0;
  // All rows × columns codewords in reading order: length descriptor, mode
  // latch, data, pads (900), control block, error correction.
  std::vector<int> codewords;
  // One row of modules per symbol row, left to right (true = bar): start
  // pattern, left row indicator, the data columns, right row indicator, stop
  // pattern; 17 × columns + 69 modules.
  std::vector<std::vector<bool>> modules;
};

// A symbol, or why there is none. A text that does not fit gives no symbol,
// never a cut one.
struct Pdf417Result {
  std::optional<Pdf417Symbol> symbol;
  std::string error;  // empty when a symbol was made
};

Pdf417Result encodePdf417(const Pdf417Settings& s);

// One "PDF417_line" call: a filled rectangle in canvas units.
struct Pdf417Line {
  int x = 0, y = 0, width = 0, height = 0;
  bool bar = false;
  bool operator==(const Pdf417Line&) const = default;
};
inline constexpr const char* kPdf417BarColour = "rgb(0,0,0)";
inline constexpr const char* kPdf417SpaceColour = "rgb(255,255,255)";

// The rectangles that draw the symbol at the settings' margins, in call order
// (after one "PDF417_cls"). Each element's rectangle is one unit wider than
// the element (the next one covers it); every stop-pattern element is
// followed by a 4-unit blank strip.
std::vector<Pdf417Line> pdf417Lines(const Pdf417Symbol& sym, const Pdf417Settings& s);

// The symbol as the page shows it once every line is drawn in order (a line
// covers what earlier ones drew beneath it): for each colour, an SVG path of
// the rectangles it keeps. Two fills draw what thousands of line calls do.
// None when rows overlap, which no symbol of pdf417Lines does.
struct Pdf417Paths {
  std::string bars, spaces;
};
std::optional<Pdf417Paths> pdf417Paths(const std::vector<Pdf417Line>& lines);

// The arguments of one "PDF417_line" call: canvas id, x, y, width, height,
// colour.
std::array<std::string, 6> pdf417LineArgs(const std::string& canvasId, const Pdf417Line& l);

// A UTF-8 text as the bytes byte compaction encodes (each character's code);
// nothing for a character above U+00FF or a text that is not UTF-8.
std::optional<std::string> latin1Bytes(std::string_view utf8);

// ---- how a barcode text is divided over symbols
inline constexpr int kBarcodeSplitLength = 800;   // longer: two symbols
inline constexpr int kBarcodeLengthLimit = 1337;  // longer: no symbol at all

struct BarcodeSymbolTexts {
  std::string first;   // the whole text, or the first half of a split one
  std::string second;  // the second half; empty unless split
  bool split = false;
  bool tooLong = false;  // above the limit: no symbol; barcodeTooLongMessage says why
};
// Counts characters (charLength), not bytes: a text of L characters above 800 splits after
// character ⌊L/2⌋ + 1 (801 into 401 + 400, 802 into 402 + 400).
BarcodeSymbolTexts splitBarcodeText(std::string_view utf8);

// What the user is told when a barcode text gets no symbol.
std::string barcodeTooLongMessage(std::size_t characters);

}  // namespace qbl::print
