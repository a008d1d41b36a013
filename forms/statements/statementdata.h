// The selected financial data of the statements: each statement form's
// financial-data rows (code, value type, value expression) and the by-name
// accessors that the filing maps, the barcode layouts and the "$" rows call.
// One accessor set serves every statement: an accessor reads roles, and each
// form's role table says which of its fields plays a role (a form whose field
// names are the roles' own needs none).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qbl {
class FormData;
class FormDataSFD;
}  // namespace qbl

namespace qbl::statements {

struct FinancialRow {
  std::string_view code, type, expr;
};

// The financial-data rows of a form, in filing order; empty for a form that
// files none.
std::span<const FinancialRow> financialRows(std::string_view form);

// Fills the copy's table afresh from its form's rows: the count set to 0, the
// rows appended in order. A row the table refuses (it holds 600) is reported
// and the rows after it dropped. Returns the rows in use.
int addFinancialRows(FormDataSFD& copy);

// An accessor's answer: a text, or yes/no for a predicate (a name in "Is").
struct Answer {
  bool predicate = false;
  bool yes = false;
  std::string text;
  // As the documents take it: the text, or "YES"/"NO".
  std::string shown() const { return predicate ? (yes ? "YES" : "NO") : text; }
};

// Performs the accessor NAME on the copy. A name the copy's form does not
// offer answers nothing and is reported on stderr; it never stops the run.
std::optional<Answer> callAccessor(const FormData& copy, std::string_view name);

// Whether the form offers the accessor, and every name it offers (table order).
bool hasAccessor(std::string_view form, std::string_view name);
std::vector<std::string> accessorNames(std::string_view form);

// The forms with financial data here: their rows and accessors.
std::vector<std::string> statementForms();

}  // namespace qbl::statements
