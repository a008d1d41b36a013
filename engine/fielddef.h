// A row of a form's field table and the layout a row may say.
#pragma once



namespace qbl {

// Flags of a field declaration.
enum FieldFlag : unsigned {
  FF_NONE = 0,
  FF_CHART = 1u << 0,     // a chart cell computed by its row method
  FF_SPOUSE = 1u << 1,    // reads the other return
  FF_INTERNAL = 1u << 2,  // built when the form is first used
  FF_ENTERABLE = 1u << 3, // computed, but the preparer may type over the result
};

// The amount column of a field's row: the inner one for sub-amounts, the
// outer one for line totals; FC_AUTO puts computed amounts outer, entered ones inner.
enum FieldColumn : unsigned char { FC_AUTO = 0, FC_INNER, FC_OUTER };

// Whether a field on a page prints a row, and on which variants of the page.
// On a page with a Quebec layout ("S1-QC") fields named "..._QC" are FR_QUEBEC
// without saying so.
enum FieldRow : unsigned char {
  FR_PRINTED = 0,
  FR_NONE,    // carries a value between calculations; no row
  FR_QUEBEC,  // a row only on the pages of a Quebec resident
};

// One row of a form's field table: what the paper form prints (label, line,
// page) and how the field is declared.
struct FieldDef {
  const char* name;
  int type;
  const char* label = "";  // the line's wording on the printed form
  const char* line = "";   // the printed line or box number
  int page = 0;            // 0: an inner field, on no page
  int subType = 0;
  int dec = -1;                  // decimals; -1: the type's default
  const char* start = nullptr;   // starting value
  unsigned flags = FF_NONE;
  const char* heading = nullptr;  // section heading printed before this row
  FieldColumn column = FC_AUTO;
  FieldRow row = FR_PRINTED;
  const char* group = nullptr;  // boxes of one exclusive choice share a group name
  const char* only = nullptr;   // jurisdiction codes ("ON", "BC YT") whose page variants alone show the row
  const char* except = nullptr; // jurisdiction codes whose page variants leave the row out
  const char* words = nullptr;  // the only words a text field takes, blank-separated; the page offers them
  const char* grid = nullptr;   // the row family (named prefix + row number) whose one table the page shows it in
};

// A table row's page layout, said where the row is declared.
constexpr FieldDef headed(const char* heading, FieldDef d) { d.heading = heading; return d; }
constexpr FieldDef innerColumn(FieldDef d) { d.column = FC_INNER; return d; }
constexpr FieldDef outerColumn(FieldDef d) { d.column = FC_OUTER; return d; }
constexpr FieldDef noRow(FieldDef d) { d.row = FR_NONE; return d; }
constexpr FieldDef quebecRow(FieldDef d) { d.row = FR_QUEBEC; return d; }
// One box of an exclusive choice (marital status, a yes/no pair): ticking it
// clears the group's other boxes in the same copy (keepChoice), and the page
// shows the group as one choice.
constexpr FieldDef choice(const char* group, FieldDef d) { d.group = group; return d; }
// A row printed only on the page variants of the jurisdictions named.
constexpr FieldDef onlyIn(const char* codes, FieldDef d) { d.only = codes; return d; }
// A row every page variant shows but those of the jurisdictions named, whose
// own line of another number takes its place ("36" is "39" on Quebec's S1).
constexpr FieldDef notIn(const char* codes, FieldDef d) { d.except = codes; return d; }
// A text field whose page offers just these words (blank-separated) to choose
// from, spelled as the calculations compare them.
constexpr FieldDef offering(const char* words, FieldDef d) { d.words = words; return d; }
// A cell of a row family ("cost_of_addition3": column "cost_of_addition",
// row 3): the page shows the family named `grid` as one table, a column per
// prefix in declaration order, a row per row number.
constexpr FieldDef inGrid(const char* grid, FieldDef d) { d.grid = grid; return d; }

}  // namespace qbl
