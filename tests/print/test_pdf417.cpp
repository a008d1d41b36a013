// The PDF417 encoder: codeword layout, Macro PDF417 control blocks, the
// drawing rectangles, and symbols drawn as the print page draws them and read
// back by an independent decoder.
#include "print/pdf417.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tests/print/pdf417_decode.h"

using namespace qbl::print;
using qbl::print::test::drawAndScan;
using qbl::print::test::Scan;

namespace {

// A text of n characters that is not one repeated byte.
std::string sampleText(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s.push_back(static_cast<char>('0' + i % 10 + (i / 10 % 2) * 17));
  return s;
}

Pdf417Symbol encodeOrFail(const Pdf417Settings& s) {
  Pdf417Result r = encodePdf417(s);
  EXPECT_TRUE(r.symbol) << r.error;
  return r.symbol ? *r.symbol : Pdf417Symbol{};
}

std::vector<int> slice(const std::vector<int>& v, std::size_t from, std::size_t n) {
  return {v.begin() + static_cast<long>(from), v.begin() + static_cast<long>(from + n)};
}

}  // namespace

TEST(Pdf417, FiveCharactersFillThreeRowsAndScanBack) {
  Pdf417Settings s = printSymbolSettings("ABCDE");
  Pdf417Symbol sym = encodeOrFail(s);
  EXPECT_EQ(sym.needed, 39);  // 2 + 5 data + 32 error correction
  EXPECT_EQ(sym.rows, 3);
  ASSERT_EQ(sym.codewords.size(), 42u);
  EXPECT_EQ(sym.codewords[0], 10);  // 42 less the 32 error-correction codewords
  EXPECT_EQ(slice(sym.codewords, 1, 9), (std::vector<int>{901, 'A', 'B', 'C', 'D', 'E', 900, 900, 900}));
  for (const auto& row : sym.modules) EXPECT_EQ(row.size(), 17u * 14 + 69);
  Scan scan = drawAndScan(sym, s);
  ASSERT_TRUE(scan.ok);
  EXPECT_EQ(scan.bytes, "ABCDE");
  EXPECT_EQ(scan.index, -1);
}

TEST(Pdf417, ByteGroupsAndSymbolSizes) {
  struct Case {
    int chars;
    bool t1013;
    int latch;
    int needed;
    int rows;
    int pads;
  };
  const Case cases[] = {
      {6, false, 924, 2 + 5 + 32, 3, 3},
      {7, false, 901, 2 + 6 + 32, 3, 2},
      {12, false, 924, 2 + 10 + 32, 4, 12},
      {800, false, 901, 701, 51, 13},
      {800, true, 901, 701, 78, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.chars) + (c.t1013 ? " characters, 9 columns" : " characters, 14 columns"));
    Pdf417Settings s = printSymbolSettings(sampleText(c.chars), c.t1013);
    Pdf417Symbol sym = encodeOrFail(s);
    EXPECT_EQ(sym.codewords[1], c.latch);
    EXPECT_EQ(sym.needed, c.needed);
    EXPECT_EQ(sym.rows, c.rows);
    int cols = c.t1013 ? 9 : 14;
    int beforeEc = sym.rows * cols - 32;
    EXPECT_EQ(sym.codewords[0], beforeEc);
    EXPECT_EQ(std::count(sym.codewords.begin(), sym.codewords.begin() + beforeEc, 900), c.pads);
    Scan scan = drawAndScan(sym, s);
    ASSERT_TRUE(scan.ok);
    EXPECT_EQ(scan.bytes, s.text);
  }
}

TEST(Pdf417, SplitHalvesCarryTheirMacroControlBlocks) {
  std::string text = sampleText(801);
  BarcodeSymbolTexts parts = splitBarcodeText(text);
  ASSERT_TRUE(parts.split);

  Pdf417Symbol first = encodeOrFail(printSymbolSettings(parts.first, false, 0));
  EXPECT_EQ(first.needed, 373);
  EXPECT_EQ(first.rows, 27);
  // 5 pads, then the control block, then 32 error-correction codewords.
  std::size_t ec = first.codewords.size() - 32;
  EXPECT_EQ(slice(first.codewords, ec - 9, 9), (std::vector<int>{900, 900, 900, 900, 900, 928, 111, 100, 104}));
  EXPECT_EQ(first.codewords[0], static_cast<int>(ec));

  Pdf417Symbol second = encodeOrFail(printSymbolSettings(parts.second, false, 1));
  ec = second.codewords.size() - 32;
  EXPECT_EQ(slice(second.codewords, ec - 5, 5), (std::vector<int>{928, 111, 101, 104, 922}));

  // A whole text has no control block, whatever the file id holds.
  Pdf417Settings plain = printSymbolSettings(parts.first);
  plain.macroFileId = {104};
  Pdf417Symbol p = encodeOrFail(plain);
  EXPECT_EQ(std::count(p.codewords.begin(), p.codewords.end() - 32, 928), 0);
}

TEST(Pdf417, TextsAreDividedAndScanBackJoined) {
  struct Case {
    int chars;
    int first;
    int second;  // 0: one symbol; -1: none
  };
  const Case cases[] = {{800, 800, 0}, {801, 401, 400}, {802, 402, 400}, {1337, 669, 668}, {1338, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.chars) + " characters");
    std::string text = sampleText(c.chars);
    BarcodeSymbolTexts parts = splitBarcodeText(text);
    if (c.second < 0) {
      EXPECT_TRUE(parts.tooLong);
      EXPECT_TRUE(parts.first.empty() && parts.second.empty());
      EXPECT_EQ(barcodeTooLongMessage(1338), "The 2D barcode text is 1338 characters long, more than 1337. No 2D "
                                             "barcode is printed.");
      continue;
    }
    EXPECT_FALSE(parts.tooLong);
    EXPECT_EQ(parts.first.size(), static_cast<std::size_t>(c.first));
    EXPECT_EQ(parts.second.size(), static_cast<std::size_t>(c.second));
    EXPECT_EQ(parts.split, c.second > 0);
    if (!parts.split) {
      Pdf417Settings s = printSymbolSettings(parts.first);
      Scan scan = drawAndScan(encodeOrFail(s), s);
      ASSERT_TRUE(scan.ok);
      EXPECT_EQ(scan.bytes, text);
      continue;
    }
    std::string joined;
    for (int seg = 0; seg < 2; ++seg) {
      SCOPED_TRACE("segment " + std::to_string(seg));
      Pdf417Settings s = printSymbolSettings(seg == 0 ? parts.first : parts.second, false, seg);
      Scan scan = drawAndScan(encodeOrFail(s), s);
      ASSERT_TRUE(scan.ok);
      EXPECT_EQ(scan.index, seg);
      EXPECT_EQ(scan.id, "104");
      EXPECT_EQ(scan.last, seg == 1);
      joined += scan.bytes;
    }
    EXPECT_EQ(joined, text);
  }
}

TEST(Pdf417, LatinOneCharactersAreOneByteEach) {
  std::string text = "Montr\xC3\xA9" "al \xC3\xA9\xC3\xBF!";  // "Montréal éÿ!"
  Pdf417Settings s = printSymbolSettings(text);
  Pdf417Symbol sym = encodeOrFail(s);
  EXPECT_EQ(sym.codewords[1], 924);  // 12 characters; their 15 bytes of UTF-8 would latch 901
  Scan scan = drawAndScan(sym, s);
  ASSERT_TRUE(scan.ok);
  EXPECT_EQ(scan.bytes, "Montr\xE9" "al \xE9\xFF!");

  // Characters are counted, not bytes, when a text is divided.
  std::string accents;
  for (int i = 0; i < 801; ++i) accents += "\xC3\xA9";
  BarcodeSymbolTexts parts = splitBarcodeText(accents);
  ASSERT_TRUE(parts.split);
  EXPECT_EQ(parts.first.size(), 2u * 401);

  // A character the bytes cannot carry gives no symbol.
  Pdf417Result euro = encodePdf417(printSymbolSettings("10 \xE2\x82\xAC"));
  EXPECT_FALSE(euro.symbol);
  EXPECT_FALSE(euro.error.empty());
}

TEST(Pdf417, TextThatDoesNotFitGivesNoSymbol) {
  struct Case {
    const char* what;
    Pdf417Settings s;
  };
  Pdf417Settings rowLimited;  // the encoder's own defaults: 10 columns, at most 30 rows
  rowLimited.text = sampleText(400);
  const Case cases[] = {
      {"more than 928 codewords", printSymbolSettings(sampleText(1100))},
      {"more than 90 rows of 9 columns", printSymbolSettings(sampleText(1000), true)},
      {"more rows than the limit", rowLimited},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pdf417Result r = encodePdf417(c.s);
    EXPECT_FALSE(r.symbol);
    EXPECT_NE(r.error.find("too long"), std::string::npos) << r.error;
  }
}

TEST(Pdf417, PageRectanglesFollowTheModules) {
  Pdf417Settings s = printSymbolSettings("ABCDE");
  Pdf417Symbol sym = encodeOrFail(s);
  std::vector<Pdf417Line> lines = pdf417Lines(sym, s);
  // Per row: start 8, indicators 8 + 8, data 8 × 14, stop 9 plus 9 blank strips.
  const std::size_t perRow = 8 + 8 + 8 * 14 + 8 + 9 + 9;
  ASSERT_EQ(lines.size(), 3 * perRow);
  EXPECT_EQ(lines[0], (Pdf417Line{10, 10, 9, 3, true}));   // the start pattern's 8-module bar
  EXPECT_EQ(lines[1], (Pdf417Line{18, 10, 2, 3, false}));  // each one unit wider than its element
  EXPECT_EQ(lines[perRow], (Pdf417Line{10, 13, 9, 3, true}));
  // The last bar of the stop pattern ends at 10 + 307, followed by a blank strip.
  EXPECT_EQ(lines[perRow - 2], (Pdf417Line{316, 10, 2, 3, true}));
  EXPECT_EQ(lines[perRow - 1], (Pdf417Line{317, 10, 4, 3, false}));
  EXPECT_EQ(pdf417LineArgs("pdf0", lines[0]),
            (std::array<std::string, 6>{"pdf0", "10", "10", "9", "3", "rgb(0,0,0)"}));
  EXPECT_EQ(pdf417LineArgs("pdf0", lines[1])[5], "rgb(255,255,255)");
}

namespace {
// Units of a canvas: -1 nothing drawn, 0 space, 1 bar.
using Grid = std::vector<std::vector<int>>;

void paint(Grid& g, int x, int y, int w, int h, int colour) {
  for (int r = y; r < y + h; ++r)
    for (int c = x; c < x + w; ++c) g.at(static_cast<std::size_t>(r)).at(static_cast<std::size_t>(c)) = colour;
}

// Fills the rectangles of a path as pdf417Paths writes them; false when one
// covers a unit another already took.
bool fillPath(Grid& g, const std::string& d, int colour) {
  for (std::size_t at = 0; at < d.size();) {
    int x = 0, y = 0, w = 0, h = 0, w2 = 0, used = 0;
    if (std::sscanf(d.c_str() + at, "M%d %dh%dv%dh-%dz%n", &x, &y, &w, &h, &w2, &used) != 5 || w2 != w) return false;
    for (int r = y; r < y + h; ++r)
      for (int c = x; c < x + w; ++c)
        if (g.at(static_cast<std::size_t>(r)).at(static_cast<std::size_t>(c)) != -1) return false;
    paint(g, x, y, w, h, colour);
    at += static_cast<std::size_t>(used);
  }
  return true;
}
}  // namespace

TEST(Pdf417, PathsShowWhatTheLinesDrawInOrder) {
  // A bar one unit wider than its element, the next space over that unit.
  const std::vector<Pdf417Line> two{{0, 0, 3, 2, true}, {2, 0, 2, 2, false}};
  const std::optional<Pdf417Paths> p = pdf417Paths(two);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->bars, "M0 0h2v2h-2z");
  EXPECT_EQ(p->spaces, "M2 0h2v2h-2z");

  // A whole symbol, its stop strips included, unit for unit.
  Pdf417Settings s = printSymbolSettings("0005HELLO-EOD");
  const std::vector<Pdf417Line> lines = pdf417Lines(encodeOrFail(s), s);
  int right = 0, bottom = 0;
  for (const Pdf417Line& l : lines) {
    right = std::max(right, l.x + l.width);
    bottom = std::max(bottom, l.y + l.height);
  }
  Grid drawn(static_cast<std::size_t>(bottom), std::vector<int>(static_cast<std::size_t>(right), -1));
  Grid filled = drawn;
  for (const Pdf417Line& l : lines) paint(drawn, l.x, l.y, l.width, l.height, l.bar ? 1 : 0);
  const std::optional<Pdf417Paths> all = pdf417Paths(lines);
  ASSERT_TRUE(all);
  ASSERT_TRUE(fillPath(filled, all->spaces, 0));
  ASSERT_TRUE(fillPath(filled, all->bars, 1));
  EXPECT_EQ(filled, drawn);

  // Rows that overlap have no paths: the order between them would count.
  EXPECT_FALSE(pdf417Paths({{0, 0, 2, 4, true}, {0, 2, 2, 4, false}}));
}
