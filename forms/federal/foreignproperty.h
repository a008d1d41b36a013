// The seven property categories of the foreign income verification statement
// ("T1135") and of its further rows ("T1135A"): one table gives both forms
// their fields, totals, print rows, row counts and e-filing accessors.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "forms/statements/statementdata.h"

namespace qbl {
class FormData;
class FieldData;
}  // namespace qbl

namespace qbl::foreignproperty {

struct Column {
  const char* name;   // "chart2_income"; a row's cell appends the row number
  const char* label;  // the wording on the form
  bool negative;      // accepts a negative entry
};

struct Category {
  int number;             // 1 to 7
  const char* title;      // the section heading
  const char* partABox;   // the kind of property ticked in Part A
  const char* group;      // the record of the filing document ("ForeignFunds")
  const char* predicate;  // whether a row is filed ("IsForeignFundsRecord")
  Column name;            // the name or description
  Column code;            // the country code
  std::span<const Column> money;  // the first one, the highest amount of the year, has no total
};

// Rows of a worksheet copy: 0 is the print row, 1 to 5 are entered.
inline constexpr int kWorksheetRows = 5;

std::span<const Category> categories();
// Category 1 to 7; none for any other number.
const Category* category(int n);
// The category of a trigger or row-count field ("trigger3", "chart3"); none
// for any other name.
const Category* categoryOfControl(std::string_view field, std::string_view prefix);

// A field name made from the table, kept for the run (field tables and
// calculation tables hold names by pointer).
const char* keptName(std::string name);

// A column's cell in a row: "chart2_income" row 3 is "chart2_income3".
std::string cell(std::string_view column, int row);
// The total of a column: "chart2_income_total".
std::string total(std::string_view column);
// The totalled columns of a category: every money column but the first.
std::span<const Column> totalled(const Category& c);
// The column a total adds up ("chart2_income" for "chart2_income_total"); none
// for a name that is not a total.
const Column* columnOfTotal(std::string_view total, const Category** in = nullptr);

// The category of the trigger being calculated on the copy; none when the
// field being calculated is not a trigger.
const Category* triggeredCategory(const FormData& copy);
// A category's print row (row 0) of the copy: emptied, zeros in its amounts,
// its zeros no longer kept visible.
void clearPrintRow(FormData& copy, const Category& c);
// The print row filled from the category's own fields of `fromForm` (the
// copy itself when empty), its zeros kept visible.
void fillPrintRow(FormData& copy, const Category& c, std::string_view fromForm = {});

// An amount as filed: empty when its display is empty, else whole units
// ("%01.f": 1234.56 gives "1235", -12.30 gives "-12").
std::string filedAmount(const FieldData* amount);

// The statement's and the worksheet's accessors, as the filing maps name
// them: the statement's without a row, the worksheet's
// with one ("chart2_income:" and row 3). Nothing for a name the form does not
// offer.
bool isPropertyForm(std::string_view form);
bool offers(std::string_view form, std::string_view name, bool withRow);
std::optional<statements::Answer> accessor(const FormData& copy, std::string_view name, std::optional<int> row);

}  // namespace qbl::foreignproperty
