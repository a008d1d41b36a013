// Form "T1237": Saskatchewan farm and small business capital gains tax
// credit. The eligible taxable gain is taxed at a flat 10.75%: the bracket tax
// on taxable income without the gain plus that flat tax, less the real bracket
// tax, is the credit (SK428 line 6355). Built whole, so the credit reaches
// SK428 whether or not the form is switched on.
#include <algorithm>

#include "forms/formkit.h"
#include "forms/provincial/creditforms.h"

namespace qbl {
namespace {

// The brackets: lower bounds, rates (percent) and the tax on the lower
// brackets. The columns are chosen by these bounds, not by the line 19 cells.
constexpr double kTop1 = 45225;
constexpr double kTop2 = 129214;
constexpr double kRate1 = 10.75, kRate2 = 12.75, kRate3 = 14.75;
constexpr double kBase2 = 4862, kBase3 = 15570;
constexpr double kInclusion = 50;  // percent of the gains taxable
// Line 173 is farming or fishing income, not a gain: the preparer types it on
// Schedule 3 beside the income reported on T2042 or T2121.
constexpr char kLine173[] = "Farming/fishing income eligible for the capital gains deduction (line 173 of Schedule 3)";

constexpr FieldDef money(const char* name, const char* label, const char* line) {
  return {name, FT_MONEY, label, line, 1};
}
constexpr FieldDef preset(const char* name, const char* label, const char* line, const char* start) {
  return {name, FT_MONEY, label, line, 1, 0, -1, start};
}
constexpr FieldDef rate(const char* name, const char* label, const char* line, const char* start, int dec) {
  return {name, FT_PERCENT, label, line, 1, 0, dec, start};
}
// A bracket column: the income in it, its lower bound, the excess, the rate,
// the tax on the excess, the tax on the lower brackets, the column's tax.
#define QBL_T1237_COLUMN(HEADING, C, BOUND, RATE, BASE)                                                     \
  headed(HEADING, innerColumn(money("col" #C "_line18", "Taxable income less the eligible gain, if in this column", \
                                    "18"))),                                                                 \
      innerColumn(preset("col" #C "_line19", "Lower bound of the column", "19", BOUND)),                       \
      innerColumn(money("col" #C "_line20", "Line 18 minus line 19", "20")),                                   \
      innerColumn(rate("col" #C "_line21", "Rate", "21", RATE, 2)),                                            \
      innerColumn(money("col" #C "_line22", "Line 20 multiplied by line 21", "22")),                          \
      innerColumn(preset("col" #C "_line23", "Tax on the lower brackets", "23", BASE)),                        \
      outerColumn(money("col" #C "_line24", "Line 22 plus line 23", "24"))

constexpr FieldDef kFields[] = {
    headed("Eligible taxable capital gains",
           outerColumn(money("line1", "Taxable income (line 260 of your return)", "1"))),
    innerColumn(money("line2", "Gains on qualified farm or fishing property and small business corporation shares "
                               "(lines 107, 110 and 124 of Schedule 3)",
                      "2")),
    innerColumn(money("line3", "Reserves on those properties (lines C and D of Form T2017)", "3")),
    innerColumn(money("line4", "Line 2 plus line 3", "4")),
    innerColumn(rate("line5", "Inclusion rate", "5", amountText<kInclusion>, -1)),
    innerColumn(money("line6", "Line 4 multiplied by line 5", "6")),
    innerColumn(money("line7", kLine173, "7")),
    innerColumn(money("line8", "Line 6 plus line 7", "8")),
    innerColumn(money("line9", "Taxable capital gains (line 127 of your return)", "9")),
    innerColumn(money("line10", kLine173, "10")),
    innerColumn(money("line11", "Line 9 plus line 10", "11")),
    innerColumn(money("line12", "Net capital losses of other years (line 253 of your return)", "12")),
    innerColumn(money("line13", "Line 11 minus line 12 (if negative, enter \"0\")", "13")),
    innerColumn(money("line14", "Line 8 or line 13, whichever is less", "14")),
    innerColumn(money("line15", "Capital gains deduction (line 254 of your return)", "15")),
    noRow(money("line16_1", "Line 14 minus line 15", "")),
    outerColumn(money("line16", "Eligible taxable capital gains: line 14 minus line 15", "16")),
    outerColumn(money("line17", "Line 1 minus line 16 (if negative, enter \"0\")", "17")),
    QBL_T1237_COLUMN("Saskatchewan tax on line 17: column 1", 1, "0", amountText<kRate1>, "0"),
    QBL_T1237_COLUMN("Saskatchewan tax on line 17: column 2", 2, amountText<kTop1>, amountText<kRate2>, amountText<kBase2>),
    QBL_T1237_COLUMN("Saskatchewan tax on line 17: column 3", 3, amountText<kTop2>, amountText<kRate3>, amountText<kBase3>),
    outerColumn(money("line25", "Add lines 24 of the three columns", "25")),
    headed("Tax on the eligible gain", innerColumn(money("line26", "Amount from line 16", "26"))),
    innerColumn(rate("line27", "Rate", "27", amountText<kRate1>, 2)),
    noRow(money("line28_1", "Line 26 multiplied by line 27", "")),
    outerColumn(money("line28", "Line 26 multiplied by line 27", "28")),
    outerColumn(money("line29", "Line 25 plus line 28", "29")),
    headed("Credit", innerColumn(money("line30", "Saskatchewan tax on taxable income (line 41 of Form SK428)", "30"))),
    innerColumn(money("line31", "Amount from line 29", "31")),
    outerColumn(money("line32", "Line 30 minus line 31 (if negative, enter \"0\"): enter on line 6355 of Form SK428",
                      "32")),
};
#undef QBL_T1237_COLUMN

constexpr Rule kRules[] = {
    {"line1", RuleOp::Sum, {"T1+line260"}},
    {"line2", RuleOp::Sum, {"S3+line107", "S3+line110", "S3+line124"}},
    {"line3", RuleOp::Sum, {"T2017+lineC", "T2017+lineD"}},
    {"line4", RuleOp::Sum, {"line2", "line3"}},
    {"line6", RuleOp::Product, {"line4", "line5"}},
    {"line8", RuleOp::Sum, {"line6", "line7"}},
    {"line9", RuleOp::Sum, {"T1+line127"}},
    {"line11", RuleOp::Sum, {"line9", "line10"}},
    {"line12", RuleOp::Sum, {"T1+line253"}},
    {"line13", RuleOp::Net, {"line11", "line12"}},
    {"line15", RuleOp::Sum, {"T1+line254"}},
    {"line16", RuleOp::Sum, {"line16_1"}},
    {"line25", RuleOp::Sum, {"col1_line24", "col2_line24", "col3_line24"}},
    {"line26", RuleOp::Sum, {"line16"}},
    {"line28_1", RuleOp::Product, {"line26", "line27"}},
    {"line28", RuleOp::Sum, {"line28_1"}},
    {"line29", RuleOp::Sum, {"line25", "line28"}},
    {"line31", RuleOp::Sum, {"line29"}},
};

class FormT1237 : public CreditCopy {
 public:
  using CreditCopy::CreditCopy;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // Line 173 is typed on any copy of Schedule 3: the sum of them all, as T657 and T936 take it.
  void line7_cal() { result(fieldSumValue("line173", "S3")); }
  void line10_cal() { result(fieldSumValue("line173", "S3")); }
  void line14_cal() { result(std::min(fv("line8"), fv("line13"))); }
  void line16_1_cal() { result(fv("line14") - fv("line15")); }
  void line17_cal() {
    const double gain = fv("line16"), rest = fv("line1") - gain;
    result(gain > 0 && rest >= 0 ? rest : 0);
  }
  // The whole of line 17 goes into one column, by the fixed bounds.
  static int columnOf(double income) { return income > kTop2 ? 3 : income > kTop1 ? 2 : 1; }
  static std::string col(int c, int line) { return "col" + std::to_string(c) + "_line" + std::to_string(line); }
  int currentColumn() const { return eng().currCalculationField->fieldName[3] - '0'; }

  void colLine18_cal() {
    const double income = fv("line17");
    result(columnOf(income) == currentColumn() ? income : 0);
  }
  void colLine20_cal() {
    const int c = currentColumn();
    const double in = fv(col(c, 18));
    result(in != 0 ? in - fv(col(c, 19)) : 0);
  }
  void colLine22_cal() {
    const int c = currentColumn();
    result(fv(col(c, 20)) * fv(col(c, 21)));
  }
  void colLine24_cal() {
    const int c = currentColumn();
    result(fv(col(c, 18)) != 0 ? fv(col(c, 22)) + fv(col(c, 23)) : 0);
  }
  // The bracket tax on the whole taxable income, only with an eligible gain.
  void line30_cal() { result(fv("line16") > 0 ? switchedTax() : 0); }
  void line32_cal() {
    const double tax = fv("line30");
    result(tax == 0 ? 0 : std::max(0.0, tax - fv("line31")));
  }
};

class FormT1237s : public CreditFormTypeOf<FormT1237> {
 public:
  using CreditFormTypeOf::CreditFormTypeOf;

 protected:
  void declareLinks() override {
    declareRows<Rule>(*this, kRules);
    links("line7", {"S3+line173"});
    links("line10", {"S3+line173"});
    links("line14", {"line8", "line13"});
    links("line16_1", {"line14", "line15"});
    links("line17", {"line1", "line16"});
    for (int c = 1; c <= 3; ++c) {
      const std::string n = std::to_string(c);
      const std::string l18 = "col" + n + "_line18", l19 = "col" + n + "_line19", l20 = "col" + n + "_line20",
                        l21 = "col" + n + "_line21", l22 = "col" + n + "_line22", l23 = "col" + n + "_line23",
                        l24 = "col" + n + "_line24";
      links(l18, {"line17"});
      links(l20, {l18, l19});
      links(l22, {l20, l21});
      links(l24, {l18, l22, l23});
    }
    // The tax switch's links are the base's; the line also waits for a gain.
    links("line30", {"line16"});
    links("line32", {"line30", "line31"});
  }
};

// Each column's cell of a line computes by one method.
#define QBL_T1237_COLUMNS(LINE, METHOD)                                                             \
  CalcEntry{"col1_" #LINE "_cal", [](FormData& f) { static_cast<FormT1237&>(f).METHOD(); }, nullptr}, \
      CalcEntry{"col2_" #LINE "_cal", [](FormData& f) { static_cast<FormT1237&>(f).METHOD(); }, nullptr}, \
      CalcEntry{"col3_" #LINE "_cal", [](FormData& f) { static_cast<FormT1237&>(f).METHOD(); }, nullptr}

const CalcTable& FormT1237::calcTable() const {
  static const CalcTable t = creditCalcTableWithRows<FormT1237, kRules>(
      *creditForm("T1237"), CALC(FormT1237, line7), CALC(FormT1237, line10), CALC(FormT1237, line14),
      CALC(FormT1237, line16_1), CALC(FormT1237, line17), CALC(FormT1237, line30), CALC(FormT1237, line32),
      QBL_T1237_COLUMNS(line18, colLine18_cal),
      QBL_T1237_COLUMNS(line20, colLine20_cal), QBL_T1237_COLUMNS(line22, colLine22_cal),
      QBL_T1237_COLUMNS(line24, colLine24_cal));
  return t;
}
#undef QBL_T1237_COLUMNS

}  // namespace

QBL_REGISTER_FORM("T1237", FormT1237s);

}  // namespace qbl
