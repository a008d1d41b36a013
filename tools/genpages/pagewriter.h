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
// one the name carries (after its column's prefix, or before a "_" of the
// rest), counted up from 1 in declaration order. A field that does not fit
// the count keeps a row of its own.
void placeGridCells(std::vector<PageField>& fields);

// A row family's table: each column's first cell and the row numbers, in
// the order the cells come.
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
