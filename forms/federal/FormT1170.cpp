// Form "T1170": capital gains on gifts of certain capital property. Each row
// (three of fund units or shares, three of bonds, one of land) gives its gain,
// the part of it that goes with the eligible amount of the gift (column 7) and
// the rest (column 8); Schedule 3 takes the proceeds and the rest.
//
// What others read (the eligible amounts and the totals) is built with the
// return; the rows when the form is first used.
#include <iterator>
#include <string>
#include <utility>

#include "forms/federal/amountlines.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

using amountlines::Line;
using amountlines::Shape;

// Has to be constexpr, unlike a helper filling a vector, because kFields is a compile-time table.
constexpr FieldDef inner(FieldDef d) {
  d.flags |= FF_INTERNAL;
  return d;
}
// A cell of a row: the fund and bond rows are chart rows, the land row is not.
constexpr FieldDef cell(const char* name, int type, const char* label, const char* line, bool chart,
                        bool built = false) {
  // Cells are internal unless `built` is true. Column 6 passes true, since the eligible amounts
  // are read before the form is first used.
  FieldDef d{name, type, label, line, 1, 0, -1, nullptr, chart ? FF_CHART : FF_NONE};
  return built ? d : inner(d);
}

// The names are joined from literals at compile time, so `kind` must be a string literal and `n` a
// plain digit: "bond" and 2 give "bond_col7_line2" for column 7. They have to agree with the names
// col() puts together at run time.
#define QBL_T1170_AMOUNTS(kind, n, chart, line, who)                                                            \
  cell(kind "_col2_line" #n, FT_MONEY, who " row " line ": proceeds (2)", line, chart),                         \
      cell(kind "_col3_line" #n, FT_MONEY, who " row " line ": cost (3)", line, chart),                         \
      cell(kind "_col4_line" #n, FT_MONEY, who " row " line ": expenses (4)", line, chart),                     \
      cell(kind "_col5_line" #n, FT_MONEY, who " row " line ": gain (5)", line, chart),                         \
      cell(kind "_col6_line" #n, FT_MONEY, who " row " line ": eligible amount of the gift (6)", line, chart, true), \
      cell(kind "_col7_line" #n, FT_MONEY, who " row " line ": gain on the eligible amount (7)", line, chart),   \
      cell(kind "_col8_line" #n, FT_MONEY, who " row " line ": rest of the gain (8)", line, chart)

// Three descriptive cells and seven amounts make the ten fields of a fund row. A null heading
// keeps rows 2 and 3 under the heading of row 1.
#define QBL_T1170_FUND(n, heading)                                                                        \
  headed(heading, cell("mutual_fund_number" #n, FT_NUMBER, "Number of units or shares", "", true)),      \
      cell("mutual_fund_name" #n, FT_TEXT, "Name of the fund or corporation", "", true),                 \
      cell("mutual_fund_year_line" #n, FT_YEAR, "Year of acquisition", "", true),                        \
      QBL_T1170_AMOUNTS("mutual_fund", n, true, #n, "Units or shares")

// A bond row has four descriptive cells, one more than a fund row, so it comes to eleven fields.
#define QBL_T1170_BOND(n, heading)                                                                        \
  headed(heading, cell("bond_face_value" #n, FT_MONEY, "Face value", "", true)),                         \
      cell("bond_maturity_date" #n, FT_TEXT, "Maturity date", "", true),                                 \
      cell("bond_name" #n, FT_TEXT, "Name of the issuer", "", true),                                     \
      cell("bond_year_line" #n, FT_YEAR, "Year of acquisition", "", true),                              \
      QBL_T1170_AMOUNTS("bond", n, true, #n, "Bond")

// The land row is number 4 because it follows the three bonds in the same block; its cells
// therefore end in "line4" although there is just one land row.
constexpr FieldDef kFields[] = {
    QBL_T1170_FUND(1, "Mutual fund units and shares"),
    QBL_T1170_FUND(2, nullptr),
    QBL_T1170_FUND(3, nullptr),
    headed("Totals of the mutual fund units and shares",
           outerColumn({"line6822", FT_MONEY, "Total proceeds (column 2)", "6822", 1})),
    outerColumn({"line6823", FT_MONEY, "Total gains on the eligible amounts (column 7)", "6823", 1}),
    outerColumn({"line1", FT_MONEY, "Total rest of the gains (column 8): to line 132 of Schedule 3", "", 1}),
    QBL_T1170_BOND(1, "Bonds, debentures, promissory notes and land"),
    QBL_T1170_BOND(2, nullptr),
    QBL_T1170_BOND(3, nullptr),
    cell("land_address", FT_TEXT, "Address of the land", "", false),
    cell("land_year_line4", FT_YEAR, "Year of acquisition", "", false),
    QBL_T1170_AMOUNTS("land", 4, false, "4", "Land"),
    headed("Totals of the bonds and land",
           outerColumn({"line6824", FT_MONEY, "Total proceeds (column 2)", "6824", 1})),
    outerColumn({"line6825", FT_MONEY, "Total gains on the eligible amounts (column 7)", "6825", 1}),
    outerColumn({"line2", FT_MONEY, "Total rest of the gains (column 8): to line 153 of Schedule 3", "", 1}),
};
#undef QBL_T1170_BOND
#undef QBL_T1170_FUND
#undef QBL_T1170_AMOUNTS
// Three fund rows of 10, three bond rows of 11, the land row of 9, six totals.
static_assert(std::size(kFields) == 3 * 10 + 3 * 11 + 9 + 6);

// Land is added into the bond totals, not given its own. This one list supplies both the sources,
// through declareRows, and the calculation, through calcTableWithRows, so a cell added here
// reaches both.
constexpr Line kTotals[] = {
    {"line6822", Shape::Total, {"mutual_fund_col2_line1", "mutual_fund_col2_line2", "mutual_fund_col2_line3"}},
    {"line6823", Shape::Total, {"mutual_fund_col7_line1", "mutual_fund_col7_line2", "mutual_fund_col7_line3"}},
    {"line1", Shape::Total, {"mutual_fund_col8_line1", "mutual_fund_col8_line2", "mutual_fund_col8_line3"}},
    {"line6824", Shape::Total, {"bond_col2_line1", "bond_col2_line2", "bond_col2_line3", "land_col2_line4"}},
    {"line6825", Shape::Total, {"bond_col7_line1", "bond_col7_line2", "bond_col7_line3", "land_col7_line4"}},
    {"line2", Shape::Total, {"bond_col8_line1", "bond_col8_line2", "bond_col8_line3", "land_col8_line4"}},
};

// col("land", 8, 4) gives "land_col8_line4". A name that differs from the field table would miss
// its cell.
std::string col(const char* kind, int column, int row) {
  return std::string(kind) + "_col" + std::to_string(column) + "_line" + std::to_string(row);
}

class FormT1170 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  // Printing depends on column 8 alone. If the eligible amount equals the proceeds in every row,
  // the whole gain is in column 7, both totals are 0 and the result is -1.
  int printNum() override { return field("line1")->numValue != 0 || field("line2")->numValue != 0 ? 0 : -1; }

  // ROWCALC supplies the row number, so one method covers rows 1 to 3 of a kind. The land methods
  // have their row fixed at 4 and use CALC instead.
  void mutual_fund_col5_line_cal(int r) { gain("mutual_fund", r); }
  void mutual_fund_col7_line_cal(int r) { eligiblePart("mutual_fund", r); }
  void mutual_fund_col8_line_cal(int r) { rest("mutual_fund", r); }
  void bond_col5_line_cal(int r) { gain("bond", r); }
  void bond_col7_line_cal(int r) { eligiblePart("bond", r); }
  void bond_col8_line_cal(int r) { rest("bond", r); }
  void land_col5_line4_cal() { gain("land", 4); }
  void land_col7_line4_cal() { eligiblePart("land", 4); }
  void land_col8_line4_cal() { rest("land", 4); }

 private:
  // No loss is carried.
  void gain(const char* kind, int r) const {
    // Proceeds of 1,000, cost of 700 and expenses of 50 give 250. With a cost of 1,200 the
    // difference is -250 and the result is 0.
    const double v = fv(col(kind, 2, r)) - fv(col(kind, 3, r)) - fv(col(kind, 4, r));
    result(v < 0 ? 0.0 : v);
  }
  // The gain in the proportion of the eligible amount to the proceeds; none
  // without proceeds.
  void eligiblePart(const char* kind, int r) const {
    // The zero test must come before the division. With a gain of 250, an eligible amount of 800
    // and proceeds of 1,000, column 7 is 250 * 800 / 1,000 = 200.
    const double proceeds = fv(col(kind, 2, r));
    if (proceeds == 0) return resultText("0");
    result(fv(col(kind, 5, r)) * fv(col(kind, 6, r)) / proceeds);
  }
  // Continuing that example, 250 - 200 leaves 50. If the eligible amount exceeds the proceeds, say
  // 1,200 against 1,000, column 7 becomes 300 and the limit holds the rest at 0 instead of -50.
  void rest(const char* kind, int r) const {
    const double v = fv(col(kind, 5, r)) - fv(col(kind, 7, r));
    result(v < 0 ? 0.0 : v);
  }
};

class FormT1170s : public FormTypeOf<FormT1170> {
 public:
  using FormTypeOf::FormTypeOf;
  // Tells the form type that part of the table is internal, which is the case for the cells that
  // inner() marks.
  bool hasInternalFields() const override { return true; }
  void add_cal_srcs() override {
    if (!internalField) add_internal_srcs();
  }
  void add_internal_srcs() override {
    // The row numbers must be those used in the field names, so land is paired with 4, not 1.
    const std::pair<const char*, int> rows[] = {{"mutual_fund", 1}, {"mutual_fund", 2}, {"mutual_fund", 3},
                                                {"bond", 1},        {"bond", 2},        {"bond", 3},
                                                {"land", 4}};
    for (const auto& [kind, r] : rows) {
      // The three loops follow the order of calculation: column 5 from 2, 3 and 4, then column 7
      // from 5, 6 and 2, then column 8 from 5 and 7. A changed cost thus reaches column 8 both
      // directly through the gain and by way of column 7.
      for (int c : {2, 3, 4}) add_field_src(col(kind, 5, r), col(kind, c, r));
      for (int c : {5, 6, 2}) add_field_src(col(kind, 7, r), col(kind, c, r));
      for (int c : {5, 7}) add_field_src(col(kind, 8, r), col(kind, c, r));
    }
    declareRows<Line>(*this, kTotals);
  }
};

const CalcTable& FormT1170::calcTable() const {
  // The rows of kTotals are added to the methods listed here, so the six totals need no method of
  // their own in the class.
  static const CalcTable t = calcTableWithRows<FormT1170, kTotals>(
      ROWCALC(FormT1170, mutual_fund_col5_line), ROWCALC(FormT1170, mutual_fund_col7_line),
      ROWCALC(FormT1170, mutual_fund_col8_line), ROWCALC(FormT1170, bond_col5_line),
      ROWCALC(FormT1170, bond_col7_line), ROWCALC(FormT1170, bond_col8_line), CALC(FormT1170, land_col5_line4),
      CALC(FormT1170, land_col7_line4), CALC(FormT1170, land_col8_line4));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T1170", FormT1170s);

}  // namespace qbl
