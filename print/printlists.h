// What Print for CRA and Print All print, in which order and from which print
// pages; whether the return's 2D barcode texts are built or cleared; and the
// small lookups the filling of a print page needs (footer form numbers,
// province names).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "print/printcommands.h"

namespace qbl {
class Engine;
class FormBase;
}  // namespace qbl

namespace qbl::print {

// The return may carry its 2D barcode: reviewed since its last change, the
// review closed with Done and nothing open, and no date of entry into Canada
// on "ID".
bool returnCarriesBarcode(const Engine& e);

// Empties all six texts and split flags; then, when the return may carry its
// barcode, builds the return's text and, unless this is a pre-bankruptcy
// return ("preBankrupt" of "APPENDIX") printed by a list command, the
// statements' texts. True when the texts were built.
enum class StatementTexts { UnlessPreBankrupt, Always };
bool applyBarcodeRule(Engine& e, BarcodeTexts& b, const BarcodeBuilders& build, StatementTexts statements);

// ---- page names

// The T1's print page for the province of residence: the full return, or
// its pages for one or two condensed pages.
enum class T1Layout { Full, CondensedOne, CondensedTwo };
std::string t1PageName(std::string_view province, T1Layout layout);

// The page of a copy in the Print for CRA list; pageCount is the number of
// condensed T1 pages written for this print.
std::string pageNameForCRA(const Engine& e, std::string_view form, int copyIndex, int pageCount);
// The page of a copy in the Print All list.
std::string pageNameForAll(const Engine& e, std::string_view form, int copyIndex);

// ---- the lists

// The copies Print for CRA or Print All prints for the current return, in the
// order the return holds its forms and in copy order, with their pages. The
// messages of T1032, GST370 and (Print All) T1170 are shown one per copy while
// the list is built. Always holds the T1.
std::vector<PrintCopy> printListForCRA(Engine& e, int pageCount);
std::vector<PrintCopy> printListForAll(Engine& e);

// ---- lookups of the page filling

// The form number printed in the footer of a page: n is the 1-based position
// of a div among the print page's divs (a header and a footer per page).
std::string formNumberOnPage(const Engine& e, const FormBase& type, int n);
// The name of a jurisdiction code as printed; any other text comes back as is.
std::string provinceName(std::string_view code);
// The code text of the page footers: ten blanks.
inline constexpr std::string_view kRCCode = "          ";

inline constexpr const char* kPrintT1032 = "Please print an additional copy of T1032 for your spouse's tax return.";
inline constexpr const char* kPrintGST370 =
    "Use menu File->Print to print page 2 and 3 of form GST370 individually. Use menu File->Page Setup to change "
    "page orientation before printing form GST370.";
inline constexpr const char* kPrintT1170 =
    "Use menu File->Print to print form T1170 individually. Use menu File->Page Setup to change page orientation "
    "before printing form T1170.";

}  // namespace qbl::print
