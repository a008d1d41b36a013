// The program-code rules of the harmonized AgriStability statements (T1273
// and its further copies T1274): which codes each section of sections 7 to 12
// takes, the perishable-crop rule, the code descriptions and units the rows
// show (read from the shipped CAIS/agriN.js files), and the `CAIS` flag that
// asks e-filing for a second financial-data record.
//
// Forms call these from form_validate / Form_Change / their row calculations;
// nothing here holds state of a return.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "forms/statements/industrycodes.h"

namespace qbl::programcodes {

// ---- province of the main farmstead
// The mask of the six harmonized provinces (BC 32, MB 16, NL 8, NB 4, NS 2,
// YT 1), compared as exact text; anything else, empty included, is 0.
int provinceMask(std::string_view province);

// ---- entry rules
inline constexpr std::string_view kProvinceNotice =
    "Designate your province/territory of main farmstead. Otherwise, you can't input inventory "
    "valuation code for AgriStability and AgriInvest Programs.\n"
    "If your province/territory of main farmstead is not BC, MB, NB, NS, NL or YT, use form T1163 "
    "instead of T1273.";
inline constexpr std::string_view kInventoryRefusal =
    "Code can't be found in Inventory Code Lists A and B in Farming Income and the AgriStability "
    "and AgriInvest Programs Harmonized Guide for current province.";
inline constexpr std::string_view kPerishableRefusal =
    "Perishable crop inventory valuation codes can't have an ending inventory value.";
inline constexpr std::string_view kExpenseRefusal =
    "Code can't be found in Expense Code List and Commodity List in Farming Income and the "
    "AgriStability and AgriInvest Programs Harmonized Guide.";
inline constexpr std::string_view kPaymentRefusal =
    "Code can't be found in Commodity List and Program Payment Lists in Farming Income and the "
    "AgriStability and AgriInvest Programs Harmonized Guide.";
inline constexpr std::string_view kCapacityRefusal =
    "Code can't be found in Productive Capacity Inventory Codes List in Farming Income and the "
    "AgriStability and AgriInvest Programs Harmonized Guide.";

// What the rule check says of one entry. The form shows `notice` with MsgBox
// (never refuses) and, when `accepted` is false, `refusal` with setMsgBox and
// answers NO.
struct EntryCheck {
  bool notice = false;  // show kProvinceNotice
  bool accepted = true;
  std::string_view refusal;  // one of the k...Refusal texts when refused
};

// Reads another field of the same copy, as its current text (the section-8
// code of a row, for the perishable rule).
using FieldText = std::function<std::string(std::string_view field)>;

// The rule check of a non-empty entry `text` into `field` of a copy whose
// province of main farmstead is `province`, over the reference table `codes`
// (the compiled-in one unless a test gives its own).
EntryCheck checkEntry(std::string_view field, std::string_view text, std::string_view province,
                      const FieldText& copyField, const Industry_code& codes = industry_code());

// After a change of `field` to `text`: the ending-inventory field of the same
// row to set to "0" when `field` is a section-8 code and `text` a perishable
// code of inventory list A; "" otherwise. The caller passes the changed
// field's own new text (not the validated entry), so a calculated or restored
// change applies the rule too.
std::string perishableEndingField(std::string_view field, std::string_view text,
                                  const Industry_code& codes = industry_code());

// ---- code descriptions and units
// The program code file numbers the statements read.
inline constexpr int kCodeFiles[] = {1, 7, 8, 9, 10, 11, 12};

// The path of program code file `n` below the data folder:
// DATA/config/Forms/CAIS/agriN.js.
std::string codeFilePath(std::string_view dataDir, int n);

// A code's text in program code file `n` of the data folder: the entry
// "<option value=''>" + code + one separator character + text + "</option>".
// The code must be followed by its separator (a shorter code never finds a
// longer one's entry). Empty for an empty code, a missing file or a code
// not listed. Each file is read once per data folder and kept.
std::string getDesc(std::string_view dataDir, int n, std::string_view code);
// The text before its first tab (all of it when it has none).
std::string getDesc2(std::string_view dataDir, int n, std::string_view code);
// The text after its first tab up to the next tab; "" when it has no tab.
std::string getUnit2(std::string_view dataDir, int n, std::string_view code);

// The same lookups over a file's text already in hand (tests, the generator).
std::string descIn(std::string_view fileText, std::string_view code);
std::string descPart(std::string_view text);
std::string unitPart(std::string_view text);

// Forgets the files read so far (tests that rewrite a fixture folder).
void clearCodeFileCache();

// The computed rows that show a code's text: `field` + n is computed from
// `codeField` + n for n in firstRow..lastRow, by the lookup in file `file`.
enum class Lookup { Desc, Desc2, Unit2 };
struct CodeTextRow {
  std::string_view field;
  std::string_view codeField;
  int file;
  Lookup lookup;
  int firstRow;
  int lastRow;
};
std::span<const CodeTextRow> codeTextRows();
// The row of the table whose computed field prefix is `field`, or null.
const CodeTextRow* codeTextRow(std::string_view field);
// The text the row shows for `code`.
std::string codeText(std::string_view dataDir, const CodeTextRow& row, std::string_view code);

// Each entry of program code file `n`, made from a reference list's entry
// (code, text, unit): the text and unit are joined by a tab in file 9 only.
// The separator after the code is a blank.
std::string codeFileEntry(int n, std::string_view code, std::string_view text, std::string_view unit);
// The whole text of program code file `n` as the generator writes it from
// the reference lists (the compiled-in ones unless a test gives its own).
std::string codeFileText(int n, const Industry_code& codes = industry_code());

// ---- the CAIS flag
// The fields whose non-zero value counts toward `CAIS` (sections 7 to 12:
// prices, unseedable acres, receivables, amounts, section-9 lines and head
// counts); a form declares them as sources of `CAIS`.
std::span<const std::string> caisSourceFields();
// "3" when `netfile` is "1" and any counted field is not zero, else "".
// `number` reads a field's value as a number (0 for empty).
std::string caisFlag(std::string_view netfile, const std::function<double(std::string_view)>& number);

}  // namespace qbl::programcodes
