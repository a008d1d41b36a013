// The condensed T1 printed for mailing to the CRA: data pages that list, group
// by group, every return line carrying an amount and grids of further line
// codes, laid out by the help folder's "CONDENSE" file and valued through the
// e-file maps' condensed reading. The page markup rows and their heights are
// fixed here; the page head and tail come from the templates "T1-C.htm" and
// "T1-C1.htm" of the form folder.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/numtext.h"

namespace qbl {
class Engine;
}

namespace qbl::print {

// One position of a layout line after its lookup.
struct CondensedItem {
  std::string code;         // as printed (a grid code without jurisdictions and suffix)
  std::string description;  // empty for a grid item
  std::string secondLabel;  // the text after "&" of the description
  std::string value = "0";  // the value text before formatting
  std::string type;         // the map row's type ("A", "N", "$", "$/C", "M")
  bool fromFieldMaps = true;  // found in "Field" or "Sfield", not in "Condense"
};
struct CondensedLine {
  int count = 0;  // codes on the line: 1 or 2
  std::array<CondensedItem, 2> items;
};

// A layout line split at "|": the kind first.
using CondenseFields = std::vector<std::string>;
// Lines split at CR LF (a bare LF is taken too); empty and "#" lines skipped.
std::vector<CondenseFields> parseCondenseLayout(std::string_view text);
// The help folder's "CONDENSE"; empty when it cannot be read.
std::string readCondenseLayout(const Engine& e);

// Looks the codes of one item line (kinds "3" to "6") up in "Condense",
// "Field" then "Sfield"; alerts "Undefined field number: CODE" for a code no
// map holds. Leaves condenseField/condenseNoField as the lookup left them.
CondensedLine lookupCondensedLine(Engine& e, const CondenseFields& fields);

// Whether a value text reads as zero (empty and non-numeric texts do).
bool readsZero(std::string_view value);

// The amount texts of the pages: an item line's amount with the decimal bar;
// a grid amount by its type (an empty box when the lookup asked for one).
std::string itemAmount(std::string_view value, const NumberFormatter& fmt);
std::string gridAmount(std::string_view type, std::string_view value, bool emptyBox, const NumberFormatter& fmt);

// The two templates: the first page (split at its "insert point" line into
// head and tail) and the head of every further page.
struct CondensedTemplates {
  std::string first;
  std::string further;
};

// The templates the print folder is given: an HTML page on the print style
// sheet with the row classes' own rules and a 28-column table whose rows go
// in at the "insert point" line.
CondensedTemplates condensedTemplates();

// The pages of one run, in order; the page count is their number.
struct CondensedPages {
  std::vector<std::string> pages;
  int pageCount() const { return static_cast<int>(pages.size()); }
};

// The height units a page holds and where the first page's rows start.
inline constexpr int kCondensedPageHeight = 900;
inline constexpr int kCondensedFirstPageHead = 102;

// Builds the pages of the current return from the templates and the layout
// text. Every text the return or the layout puts into a page is HTML-escaped.
CondensedPages buildCondensedPages(Engine& e, const CondensedTemplates& templates, std::string_view layout,
                                   const NumberFormatter& fmt = NumberFormatter());

// The file each page goes to: the first "T1-C-3.htm", the second
// "T1-C-4.htm". The T1 print pages lay out two condensed pages at most, so a
// third page has no file and never replaces the second ("" past the second).
std::string condensedPageFile(int pageIndex);

// Writes the pages that have a file into `folder` (whole, replacing what is
// there). False when a write failed.
bool writeCondensedPages(const CondensedPages& pages, const std::string& folder);

// The whole step of Print for CRA: templates from `formFolder`, the layout
// from the help folder, the pages written into `outFolder`; the page count
// for the print list (which prints the full T1 past two pages).
int generateCondense(Engine& e, const std::string& formFolder, const std::string& outFolder,
                     const NumberFormatter& fmt = NumberFormatter());

inline constexpr const char* kCondenseUndefinedKind = "Undefined first parameter: ";
inline constexpr const char* kCondenseUndefinedCode = "Undefined field number: ";
inline constexpr const char* kCondenseNote1 =
    "As a resident of Canada, you have to report your income from all sources both inside and outside Canada.";
inline constexpr const char* kCondenseNote2 =
    "When you come to a line on the return that applies to you, go to the line number in the guide for more "
    "information.";

}  // namespace qbl::print
