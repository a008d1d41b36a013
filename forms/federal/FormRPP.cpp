// Form "RPP": registered pension plan deduction worksheet. The contributions of
// the T4 and T4A slips, less the past-service amounts the slips show apart,
// are deductible in full; two blocks of past-service contributions come on
// top, each held down by fixed 3,500 amounts. Line 24 goes to T1 line 207.
// A worksheet: never printed.
#include <algorithm>

#include "forms/formkit.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- 2017 amounts

// The yearly amount of each past-service block, and the amount per year of
// service of the first block.
constexpr double kPastServiceYear = 3500;

constexpr FieldDef money(const char* name, const char* label, const char* line, int page = 1) {
  return {name, FT_MONEY, label, line, page};
}

// A fixed amount of the form (shown read-only).
constexpr FieldDef preset(const char* name, const char* label, const char* line) {
  return {name, FT_MONEY, label, line, 1, 0, -1, amountText<kPastServiceYear>};
}

constexpr FieldDef kFields[] = {
    headed("Current service and past service for 1990 and later years",
           innerColumn(money("line1_1", "Contributions not shown on a slip", "1"))),
    innerColumn(money("line1", "RPP contributions shown in box 20 of your T4 slips and box 032 of your T4A slips", "1")),
    innerColumn(money("line2",
                      "Past-service contributions shown in boxes 74 and 75 of your T4 slips and boxes 126 and 162 "
                      "of your T4A slips",
                      "2")),
    outerColumn(money("line3", "Line 1 minus line 2 (if negative, enter \"0\"): deductible in full", "3")),
    headed("Past service for years before 1990 while you were not a contributor",
           innerColumn(money("line4", "Past-service contributions available to deduct", "4"))),
    innerColumn(money("line5", "Amount of these contributions you deducted in earlier years", "5")),
    outerColumn(money("line6", "Line 4 minus line 5 (if negative, enter \"0\")", "6")),
    outerColumn(preset("line7", "Yearly maximum", "7")),
    outerColumn(money("line8", "$3,500 multiplied by the number of years on line 8", "8")),
    innerColumn({"line8_1", FT_NUMBER, "Number of years of past service bought", "8", 1}),
    outerColumn(money("line9", "Amount from line 5", "9")),
    outerColumn(money("line10", "Line 8 minus line 9 (if negative, enter \"0\")", "10")),
    outerColumn(money("line11", "The least of lines 6, 7 and 10: deduction for these years", "11")),
    headed("Past service for years before 1990 while you were a contributor",
           innerColumn(money("line12", "Past-service contributions available to deduct", "12"))),
    innerColumn(money("line13", "Amount of these contributions you deducted in earlier years", "13")),
    noRow(money("line14_1", "Line 12 minus line 13 (if negative, enter \"0\")", "")),
    outerColumn(money("line14", "Line 12 minus line 13 (if negative, enter \"0\")", "14")),
    outerColumn(preset("line15", "Yearly maximum", "15")),
    innerColumn(money("line16", "Amount from line 3", "16")),
    innerColumn(money("line17", "Amount from line 11", "17")),
    outerColumn(money("line18", "Line 16 plus line 17", "18")),
    noRow(money("line18_1", "Line 16 plus line 17", "")),
    outerColumn(money("line19", "Line 15 minus line 18 (if negative, enter \"0\")", "19")),
    noRow(money("line19_1", "Line 15 minus line 18 (if negative, enter \"0\")", "")),
    outerColumn(money("line20", "Line 14 or line 19, whichever is less: deduction for these years", "20")),
    headed("RPP deduction",
           innerColumn(money("line21", "Current service and past service for 1990 and later years (line 3)", "21",
                             2))),
    innerColumn(money("line22", "Past service while not a contributor (line 11)", "22", 2)),
    innerColumn(money("line23", "Past service while a contributor (line 20)", "23", 2)),
    outerColumn(money("line24", "Registered pension plan deduction: lines 21 to 23 (enter on line 207)", "24", 2)),
};

// Net is the first field minus the second, not below zero; Sum adds its fields and applies the
// factor when one is given. Four years on line8_1 give 14,000 on line8, and 2,000 deducted earlier
// then leaves 12,000 on line10.
constexpr Rule kRules[] = {
    {"line6", RuleOp::Net, {"line4", "line5"}},
    {"line8", RuleOp::Sum, {"line8_1"}, kPastServiceYear},
    {"line9", RuleOp::Sum, {"line5"}},
    {"line10", RuleOp::Net, {"line8", "line9"}},
    {"line14_1", RuleOp::Net, {"line12", "line13"}},
    {"line14", RuleOp::Sum, {"line14_1"}},
    {"line16", RuleOp::Sum, {"line3"}},
    {"line17", RuleOp::Sum, {"line11"}},
    {"line18_1", RuleOp::Sum, {"line16", "line17"}},
    {"line18", RuleOp::Sum, {"line18_1"}},
    {"line19_1", RuleOp::Net, {"line15", "line18"}},
    {"line19", RuleOp::Sum, {"line19_1"}},
    {"line21", RuleOp::Sum, {"line3"}},
    {"line22", RuleOp::Sum, {"line11"}},
    {"line23", RuleOp::Sum, {"line20"}},
    {"line24", RuleOp::Sum, {"line21", "line22", "line23"}},
};

// Neither term uses kFirst, so the boxes of every slip copy count towards the total.
constexpr Term kLine1[] = {{"T4", "box20"}, {"T4A", "box032"}};
constexpr Term kLine2[] = {{"T4", "box74"}, {"T4", "box75"}, {"T4A", "box126"}, {"T4A", "box162"}};
// The order matters: line1_cal uses entry 0 and line2_cal entry 1, so a new row belongs at the
// end.
constexpr SumLine kSums[] = {{"line1", kLine1}, {"line2", kLine2}};

class FormRPP : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // The room of the second block reads the preset alone until something is
  // entered: worked out whenever the values start over.
  void init_value() override { field("line19_1")->calculate(); }

  // Slip totals over every copy.
  void line1_cal() { computeRow(*this, kSums[0]); }
  void line2_cal() { computeRow(*this, kSums[1]); }
  // With 500 off-slip, 4,000 on slips and 1,200 of past service, the line is 3,300. Past service
  // above the contributions gives 0.
  void line3_cal() { result(std::max(0.0, fv("line1_1") + fv("line1") - fv("line2"))); }
  // All three limits hold at once. With 8,000 left on line6, the yearly 3,500 on line7 and 12,000
  // on line10, the deduction is 3,500.
  void line11_cal() { result(std::min(std::min(fv("line6"), fv("line7")), fv("line10"))); }
  void line20_cal() { result(std::min(fv("line14"), fv("line19"))); }
};

class FormRPPs : public FormTypeOf<FormRPP> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    declareRows<SumLine>(*this, kSums);
    links("line3", {"line1_1", "line1", "line2"});
    links("line11", {"line6", "line7", "line10"});
    links("line20", {"line14", "line19"});
    declareRows<Rule>(*this, kRules);
  }
};

const CalcTable& FormRPP::calcTable() const {
  // Only kRules is passed as the row table, so line1 and line2 need CALC entries although their
  // terms sit in kSums. Leaving them out would cut the slip totals off from the calculation.
  static const CalcTable t = calcTableWithRows<FormRPP, kRules>(
      CALC(FormRPP, line1), CALC(FormRPP, line2), CALC(FormRPP, line3), CALC(FormRPP, line11),
      CALC(FormRPP, line20));
  return t;
}

}  // namespace

// The name given here is the one under which the worksheet is registered, separate from the class
// name.
QBL_REGISTER_FORM("RPP", FormRPPs);

}  // namespace qbl
