// The HTML of one form page, made from the form's field declarations: a title,
// then the form's rows in declaration order under its section headings: printed
// wording, then the line number in a box before the entry, amounts in the inner
// or the outer column. Fields of one printed line, the year, month and day of
// one date, and the boxes of one choice asking one question, share a row.
// The page holds no values; the editor fills them after every load.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qbl::pages {

struct PageField {
  std::string name;
  int type = 0;
  int subType = 0;
  std::string label;     // printed wording; empty shows the field name
  std::string line;      // printed line or box number
  bool readOnly = false;  // computed or preset and not a spouse field: never typed into
  std::string heading{};  // section heading printed before this row
  bool outer = false;     // an amount in the outer (line total) column
  std::string only{};     // jurisdiction codes whose page variants alone show the row ("QC", "BC YT"); empty: all
  std::string except{};   // jurisdiction codes whose page variants leave the row out
  std::string group{};    // the exclusive choice the box belongs to; shown as a check box
  std::vector<std::string> words{};  // the only words the field takes: a list to choose from
  std::string grid{};        // the row family the field is a cell of; shown as one table
  std::string gridColumn{};  // the cell's column: its name less the row number ("cost_of_addition")
  int gridRow = 0;           // the cell's row number; 0: not placed, shown as a row of its own
  std::vector<std::string> blocks{};  // the named blocks whose span holds the field
  std::string date{};  // the date the field is a part of: its name less the part's word ("fiscal_from")
  int datePart = 0;    // 1 its year, 2 its month, 3 its day; 0 no part of a date
};

struct FormPage {
  std::string form;    // form name, "T1"
  std::string number;  // CRA form number, may be empty
  std::string title;   // title from the form list, blanks restored
  int page = 1;
  int pageCount = 1;
  bool formHasFields = false;  // any page of the form has fields
  std::vector<PageField> fields;  // this page's fields in order
};

// Text made safe for HTML content and attribute values.
std::string escapeHtml(std::string_view text);

// Input width in characters by field type and subtype.
int inputSize(int type, int subType);

// The CSS class of an input: "amount" (right-aligned), "box" or "text".
std::string inputClass(int type, int subType);

// A box the preparer ticks: stored as "X", shown as a check box.
bool isMark(int type, int subType);
bool isMark(const PageField& f);

// Places the cells of each run of one grid's fields: the row number is the
// one the name carries (after its column's prefix, or before a "_" or the
// small letters of the rest), counted up from 1 in declaration order; a
// family declared column by column starts each column again at its first
// row. A field that does not fit the count keeps a row of its own.
void placeGridCells(std::vector<PageField>& fields);

// Brings the parts of each date together, year, month and day in that
// order, where the date's first part stands, and a period's to-date right
// after its from-date, both where the from-date stands: a date's part is
// named for it ("fiscal_from_year", "toMonth1"), the period's two dates
// differ by their from (start) and to (end). A heading of a part that moves
// stays with the row after it. Cells of a row family stay where they are.
void gatherDates(std::vector<PageField>& fields);

// Whether `f` is a later part of the date `last` is a part of, on the row
// that date takes: the month or day after its year.
bool continuesDate(const PageField& last, const PageField& f);

// A row family's table: each column's first cell, in the order the columns
// take in each row, and the row numbers, in the order the cells come.
struct GridShape {
  std::vector<const PageField*> heads;
  std::vector<int> rows;
};
GridShape gridShape(const std::vector<const PageField*>& cells);

// A column's caption over its cells: the first row's wording, less the row
// it names ("Partner 1: first name" heads its column as "first name",
// "Amount 1" as "Amount").
std::string gridCaption(const PageField& head);

std::string pageHtml(const FormPage& page);

}  // namespace qbl::pages
