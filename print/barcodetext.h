// The data texts the return's PDF417 symbols carry: the return's own text, the
// marked statements' texts and the T1013's, each cut into one or two symbol
// texts by its length. The fixed part of each text is laid out by short files
// in the help folder; the line items come from the e-file maps' reader.
// No barcode text is ever written to a log: it holds the whole return.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "print/pdf417.h"

namespace qbl {
class Engine;
class FormBase;
class FormData;
}  // namespace qbl

namespace qbl::print {

// Six symbol texts, entry 2 x page + symbol: page 0 the return's or the
// T1013's text, page 1 the statements'. An empty entry draws no symbol; a
// split flag marks one half of a text carried by a Macro pair.
struct BarcodeTexts {
  std::array<std::string, 6> barcodes;
  std::array<bool, 6> barcodeSplit{};
  static constexpr int entry(int page, int symbol) { return 2 * page + symbol; }
  // Every text empty, every flag off.
  void clear();
  bool anyText() const;
};

// How a text went into its page's two entries.
enum class Stored { One, Split, None };
// A page's two entries from a text, split as splitBarcodeText says (one
// symbol, two flagged halves, or none: both entries empty, never a cut text).
Stored storeText(BarcodeTexts& b, int page, const std::string& text);

// One line of a layout file: width|source|format|argument[|code].
struct LayoutLine {
  int width = 0;
  std::string source, format, argument, code;
};
// Lines split at CR LF (a bare LF is taken too); empty and "#" lines skipped.
std::vector<LayoutLine> parseLayout(std::string_view text);
// The layout file NAME of the help folder; none when it cannot be read.
std::vector<LayoutLine> readLayout(const Engine& e, std::string_view name);
// Where the layout files are shipped: the data folder's "config/HelpFiles".
std::string helpFolder(const Engine& e);

// The fitting of a value to its width by its format code; alerts go to the engine.
enum class Layout { Return, T1013 };
std::string fitValue(Engine& e, Layout which, const LayoutLine& line, std::string value);
std::string fitStatementValue(Engine& e, std::string_view form, const LayoutLine& line, std::string value);

// A number as a layout reads it: decimal text without trailing zeros,
// decimals past the second cut (not rounded) when `cutCents`.
std::string layoutNumber(double v, bool cutCents);

// The length prefix (four digits, the text's real length) before `body`, and
// "-EOD" after it.
std::string withLength(std::string_view body);

// The texts, built without storing them.
std::string returnText(Engine& e);
std::string t1013Text(Engine& e);
// `k`: the statement symbols already made (0 or 1).
std::string statementText(Engine& e, const FormData& copy, int k);
// Whether the copy is marked for filing with its statement text.
bool isMarkedStatement(const FormBase& type, const FormData& copy);

// Build and store: the return's text into page 0; a statement into page 1
// (the number of symbols it used); every marked statement into page 1; the
// T1013's text into page 0. A text too long for its symbols alerts.
void generate2D(Engine& e, BarcodeTexts& b);
int generate2DSFD(Engine& e, const FormData& copy, int k, BarcodeTexts& b);
void runGenerateSFD2D(Engine& e, BarcodeTexts& b);
void generateT1013_2D(Engine& e, BarcodeTexts& b);

}  // namespace qbl::print
