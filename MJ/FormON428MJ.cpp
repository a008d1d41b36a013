// Form "ON428MJ": Ontario tax for multiple jurisdictions. The chart, the
// share and the residence's credits come from the twin's common run on
// Ontario's row; Ontario runs it in its own order (the section's credits come
// off the tax first, the dividend credit only limits the carryover), then
// shares the surtax and the tax reduction too, and closes with the lines the
// residence alone takes: the dividend credit in full, the tax reduction, the
// foreign tax credit, the 25% credit and the health premium.
#include <algorithm>

#include "MJ/form428mj.h"

namespace qbl {
namespace {

// Dereferenced in a constant expression: if the table had no Ontario row and the lookup gave null,
// the build would stop here.
constexpr const Rates428& kON = *rates428("ON");
constexpr std::size_t kRow = rowIndex428("ON");
// The closing figures are one alternative among several kinds of closing. As this too is evaluated
// at compile time, a row holding another province's kind does not build.
constexpr const ClosingON& kClose = std::get<ClosingON>(kON.closing);

// Fixes the page at 1; money2 does the same for page 2, so moving a line between pages means
// switching the helper.
constexpr FieldDef money1(const char* name, const char* label, const char* line) {
  return money(name, label, line, 1);
}
constexpr FieldDef money2(const char* name, const char* label, const char* line) {
  return money(name, label, line, 2);
}
// For the share lines. A percent field is stored as a percentage and read as a fraction: line18 at
// 40% reads as 0.4, the rule for line30_2 multiplies by 100 to store 40, and the Product then
// reads 0.4 again. Dropping the factor of 100 would make the share a hundred times too small.
constexpr FieldDef percent(const char* name, const char* label, int page) {
  return {name, FT_PERCENT, label, "", page, 0, 4};
}

constexpr FieldDef kHeadRows[] = {
    headed("Step 1 - Ontario tax on taxable income",
           outerColumn(money1("line1", "Taxable income (line 260 of your return)", "1"))),
};

constexpr FieldDef kRunRows[] = {
    outerColumn(money1("line9", "Ontario tax on taxable income", "9")),
    innerColumn(money1("lineD_1", "Ontario non-refundable tax credits (Form T2203)", "")),
    outerColumn(money1("line11", "Line 9 minus the credits", "11")),
    innerColumn(money1("line12", "Enter the amount from line 11", "12")),
    innerColumn(money1("line13", "Ontario dividend tax credit", "13")),
    innerColumn(money1("line14", "Line 12 minus line 13", "14")),
    noRow(money1("line15_1", "Federal minimum tax carryover (line 427 of Schedule 1)", "")),
    innerColumn(money1("line15", "Multiply line 427 by 33.67%", "15")),
    innerColumn(money1("line16", "Ontario minimum tax carryover: the smaller of lines 14 and 15", "16")),
    outerColumn(money1("line17", "Line 11 minus line 16", "17")),
    innerColumn(percent("line18", "Percentage of income allocated to Ontario (T2203)", 1)),
    outerColumn(money1("line19", "Multiply line 17 by line 18", "19")),
    noRow(money1("line20_1", "Ontario credit amounts of a resident (T2203)", "")),
    innerColumn(money1("line20", "Multiply by 5.05%", "20")),
    innerColumn(percent("line21", "100% minus line 18", 1)),
    noRow(money1("line22_1", "Multiply line 20 by line 21", "")),
    outerColumn(money1("line22", "Credits of a resident on income not allocated to Ontario", "22")),
    outerColumn(money1("line23", "Line 19 minus line 22", "23")),
    outerColumn(money1("line24", "Ontario tax on split income (Form T1206)", "24")),
    outerColumn(money1("line25", "Add lines 23 and 24", "25")),
    innerColumn(money1("line26", "Enter the amount from line 17", "26")),
    noRow(money1("line27_1", "Enter the amount from line 26", "")),
    innerColumn(money1("line27", "20% of the amount over $4,556", "27")),
    noRow(money1("line28_1", "Enter the amount from line 26", "")),
    innerColumn(money1("line28", "36% of the amount over $5,831", "28")),
    innerColumn(money1("line29", "Ontario surtax: add lines 27 and 28", "29")),
    noRow(money1("line30_1", "Enter the amount from line 29", "")),
    noRow(percent("line30_2", "Percentage of income allocated to Ontario", 1)),
    noRow(money1("line30_3", "Multiply the surtax by the percentage", "")),
    outerColumn(money1("line30", "Ontario surtax on the income allocated", "30")),
    outerColumn(money1("line31", "Add lines 25 and 30", "31")),
};

constexpr FieldDef kTailRows[] = {
    headed("Step 2 - Ontario tax", outerColumn(money2("line32", "Enter the amount from line 31", "32"))),
    outerColumn(money2("line33", "Ontario dividend tax credit", "33")),
    outerColumn(money2("line34", "Line 32 minus line 33", "34")),
    outerColumn(money2("line35", "Ontario additional tax for minimum tax purposes", "35")),
    outerColumn(money2("line36", "Add lines 34 and 35", "36")),
    innerColumn(money(
        "line37_1", "Basic reduction", "", 2, -1, "0")),
    noRow(percent("line37_2", "Percentage of income allocated to Ontario", 2)),
    innerColumn(money2("line37", "Basic reduction for the income allocated", "37")),
    innerColumn({"line6269", FT_NUMBER, "Number of dependent children born in 1999 or later", "6269", 2}),
    noRow(money2("line6269_1", "Multiply the number of children by $434", "")),
    noRow(percent("line6269_2", "Percentage of income allocated to Ontario", 2)),
    noRow(money2("line38_1", "Multiply by the percentage", "")),
    innerColumn(money2("line38", "Amount for children for the income allocated", "38")),
    innerColumn({"line6097", FT_NUMBER, "Number of dependants with a mental or physical impairment", "6097", 2}),
    noRow(money2("line6097_1", "Multiply the number of dependants by $434", "")),
    noRow(percent("line6097_2", "Percentage of income allocated to Ontario", 2)),
    noRow(money2("line39_1", "Multiply by the percentage", "")),
    innerColumn(money2("line39", "Amount for dependants for the income allocated", "39")),
    innerColumn(money2("line40", "Add lines 37 to 39", "40")),
    noRow(money2("line41_1", "Enter the amount from line 40", "")),
    innerColumn(money2("line41", "Multiply line 40 by 2", "41")),
    innerColumn(money2("line42", "Enter the amount from line 36", "42")),
    noRow(money2("line43_1", "Line 41 minus line 42", "")),
    outerColumn(money2("line43", "Ontario tax reduction", "43")),
    outerColumn(money2("line44", "Line 36 minus line 43", "44")),
    outerColumn(money2("line45", "Provincial foreign tax credit (Form T2036)", "45")),
    outerColumn(money2("line46", "Line 44 minus line 45 (at least line 32 of Form T1206)", "46")),
    noRow(money2("line6098_1", "25% of line 6098", "")),
    innerColumn(money2("line6098", "Community food program donation", "6098")),
    outerColumn(money2("line48", "Line 46 minus 25% of line 6098", "48")),
    outerColumn(money2("line49", "Ontario health premium", "49")),
    outerColumn(money2("line50", "Ontario tax", "50")),
};

constexpr auto kFields = joinFields(kForeignRowsON, kHeadRows, chartColumnsMJ428<kRow>(), kRunRows, kTailRows);

// Lines of a common shape. A share line in percent is the fraction times 100.
constexpr Rule kRows[] = {
    {"line11", RuleOp::Net, {"line9", "lineD_1"}},
    {"line12", RuleOp::Sum, {"line11"}},
    {"line14", RuleOp::Net, {"line12", "line13"}},
    {"line17", RuleOp::Net, {"line11", "line16"}},
    {"line25", RuleOp::Sum, {"line23", "line24"}},
    {"line26", RuleOp::Sum, {"line17"}},
    {"line27_1", RuleOp::Sum, {"line26"}},
    {"line27", RuleOp::Extra, {"line27_1"}, kClose.surtax1Rate, 1, kClose.surtax1Threshold},
    {"line28_1", RuleOp::Sum, {"line26"}},
    {"line28", RuleOp::Extra, {"line28_1"}, kClose.surtax2Rate, 1, kClose.surtax2Threshold},
    {"line29", RuleOp::Sum, {"line27", "line28"}},
    {"line30_1", RuleOp::Sum, {"line29"}},
    {"line30_2", RuleOp::Sum, {"line18"}, 100},
    {"line30_3", RuleOp::Product, {"line30_1", "line30_2"}},
    {"line30", RuleOp::Sum, {"line30_3"}},
    {"line31", RuleOp::Sum, {"line25", "line30"}},
    {"line32", RuleOp::Sum, {"line31"}},
    {"line34", RuleOp::Net, {"line32", "line33"}},
    {"line36", RuleOp::Sum, {"line34", "line35"}},
    {"line37_2", RuleOp::Sum, {"line18"}, 100},
    {"line37", RuleOp::Product, {"line37_1", "line37_2"}},
    {"line6269_1", RuleOp::Sum, {"line6269"}, kClose.reductionPerUnit},
    {"line6269_2", RuleOp::Sum, {"line18"}, 100},
    {"line38_1", RuleOp::Product, {"line6269_1", "line6269_2"}},
    {"line38", RuleOp::Sum, {"line38_1"}},
    {"line6097_1", RuleOp::Sum, {"line6097"}, kClose.reductionPerUnit},
    {"line6097_2", RuleOp::Sum, {"line18"}, 100},
    {"line39_1", RuleOp::Product, {"line6097_1", "line6097_2"}},
    {"line39", RuleOp::Sum, {"line39_1"}},
    {"line40", RuleOp::Sum, {"line37", "line38", "line39"}},
    {"line41_1", RuleOp::Sum, {"line40"}},
    {"line41", RuleOp::Sum, {"line41_1"}, 2},
    {"line42", RuleOp::Sum, {"line36"}},
    {"line43", RuleOp::Sum, {"line43_1"}},
    {"line44", RuleOp::Net, {"line36", "line43"}},
    {"line48", RuleOp::Net, {"line46", "line6098_1"}},
    {"line50", RuleOp::Sum, {"line48", "line49"}},
};

// The worksheet's health premium amounts, by band.
constexpr const char* kPremiumFields[] = {"OHP_line1_col3", "OHP_line2_col4", "OHP_line3_col4", "OHP_line4_col4",
                                          "OHP_line5_col4"};
// The health premium indexes this list with the number of the band picked. A band added to the
// rates without a field here would be read past the end; this check turns that into a build error.
static_assert(std::size(kPremiumFields) == kClose.premium.size());

// Ontario's own lines of other shapes.
constexpr Line428 kLines[] = {
    {"line16", [](const Form428& c) { c.result(std::min(c.fv("line14"), c.fv("line15"))); }, {"line14", "line15"}},
    // The dividend credit comes off in full, for the residence only.
    {"line33",
     [](const Form428& c) { return c.resident() ? c.result(c.fv("line13")) : c.resultText("0"); },
     {"line13", shared428::kProvince}},
    {"line35", [](const Form428& c) { c.result(c.fv("line35_line14", c.roles().worksheet)); },
     {Key428(&Roles428::worksheet, "line35_line14"), "ID+dec31_province"}},
    // No tax reduction where line 35 adds minimum tax.
    {"line43_1",
     [](const Form428& c) {
       if (!c.resident() || c.fv("line35") != 0) return c.resultText("0");
       c.result(std::max(0.0, c.fv("line41") - c.fv("line42")));
     },
     {"line41", "line42", "line35", shared428::kProvince}},
    {"line46",
     [](const Form428& c) {
       c.result(std::max(std::max(0.0, c.fv("line44") - c.fv("line45")), c.fv("line32", "T1206")));
     },
     {"line44", "line45", "T1206+line32"}},
    {"line6098_1",
     [](const Form428& c) { return c.resident() ? c.result(c.fv("line6098") * kClose.line6098Rate) : c.resultText("0"); },
     {"line6098", shared428::kProvince}},
    {"line49",
     [](const Form428& c) {
       // The premium follows residence, not the share: a resident owes it in full whatever part of
       // the income is allocated elsewhere, and anyone else gets 0.
       if (!c.resident()) return c.resultText("0");
       const std::string_view ws = c.roles().worksheet;
       // The worksheet's OHP_line1 decides the band. The pick gives either a flat amount, marked
       // by row 0, or the number of a worksheet row counted from 1.
       const PremiumPick p = pickPremium(kClose.premium, kClose.premiumTop, c.fv("OHP_line1", ws));
       // Row 3 reads kPremiumFields[2], which is OHP_line3_col4. Which field is read changes with
       // the income, so the sources below list all five and not just the one in use.
       c.result(p.row == 0 ? p.flat : c.fv(kPremiumFields[p.row - 1], ws));
     },
     {Key428(&Roles428::worksheet, "OHP_line1"), Key428(&Roles428::worksheet, "OHP_line1_col3"),
      Key428(&Roles428::worksheet, "OHP_line2_col4"), Key428(&Roles428::worksheet, "OHP_line3_col4"),
      Key428(&Roles428::worksheet, "OHP_line4_col4"), Key428(&Roles428::worksheet, "OHP_line5_col4"),
      shared428::kProvince}},
};

// Lines with no entry in kRows or kLines, such as line9, line18 and line23, are left to the common
// run. The class itself adds only a start value.
class FormON428MJ : public Member428MJ<FormON428MJ, kRow, kFields, kRows, kLines> {
 public:
  using Member428MJ::Member428MJ;
  // Stored afresh, so that the reduction's lines take it.
  void init_value() override {
    // The base goes first: kTailRows declares line37_1 with a start of 0, and the basic reduction
    // has to be stored after that.
    Form428MJ::init_value();
    FieldData* basic = field("line37_1");
    // Emptied first, so that the store below counts as a change whatever the field held before.
    basic->setFieldValue("");
    basic->setFieldValue(amountText<kClose.reductionBasic>);
  }
};

}  // namespace

// The code must agree with the one used for kRow and kON, or the form would be registered for one
// province and computed on another's row.
QBL_MEMBER_428MJ("ON", FormON428MJ);

}  // namespace qbl
