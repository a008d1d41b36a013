// Form "T1172": additional tax on accumulated income payments from RESPs. The
// payments of the T4A slips are taxed at 20 %, in part A after the RRSP
// deduction the return claims (within an amount that starts at 50,000), in
// part B in full; a Quebec resident then takes 60 % of the greater tax.
// Schedule 1 line 418 reads the three taxes.
#include <algorithm>

#include "forms/formkit.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- 2017 amounts

constexpr double kReductionLimit = 50000;
constexpr double kRate = 20;         // %
constexpr double kQuebecShare = 60;  // %

constexpr FieldDef money(const char* name, const char* label, const char* line, int dec = -1) {
  return {name, FT_MONEY, label, line, 1, 0, dec};
}
// The percent text is preset in the field definition, so a rate line needs neither a calculation
// method nor a source link.
constexpr FieldDef rate(const char* name, const char* percent, const char* line) {
  return {name, FT_PERCENT, "Rate", line, 1, 0, -1, percent};
}

constexpr FieldDef kFields[] = {
    headed("Identification", innerColumn({"first_name", FT_TEXT, "First name", "", 1})),
    innerColumn({"last_name", FT_TEXT, "Last name", "", 1}),
    innerColumn({"address", FT_TEXT, "Address", "", 1}),
    innerColumn({"SIN", FT_SIN, "Social insurance number", "", 1}),
    headed("Part A",
           innerColumn(money("line6827", "Accumulated income payments (box 040 of your T4A slips)", "6827", 0))),
    innerColumn(money("line2", "RRSP deduction you claim (line 208 of your return)", "2")),
    innerColumn(money("line3", "Line 1 or line 2, whichever is less", "3")),
    innerColumn(money("line4", "Limit on the reduction", "4")),
    innerColumn(money("line5", "Amounts deducted for accumulated income payments in earlier years", "5")),
    innerColumn(money("line6", "Line 4 minus line 5 (if negative, enter \"0\")", "6")),
    innerColumn(money("line7", "Line 3 or line 6, whichever is less", "7")),
    innerColumn(money("line8", "Line 1 minus line 7", "8")),
    innerColumn(rate("line9", amountText<kRate>, "9")),
    outerColumn(money("line10", "Tax on the payments: line 8 multiplied by line 9", "10")),
    headed("Part B",
           innerColumn({"part_B", FT_TEXT, "The payments are taxed in part B (the plan's beneficiary is not resident)",
                        "", 1, ST_MARK})),
    innerColumn(money("line6828", "Accumulated income payments (box 040 of your T4A slips)", "6828", 0)),
    innerColumn(rate("line12", amountText<kRate>, "12")),
    outerColumn(money("line13", "Tax on the payments: line 6828 multiplied by line 12", "13")),
    headed("Quebec residents", innerColumn(money("line14", "Line 10 or line 13, whichever is more", "14"))),
    innerColumn(rate("line15", amountText<kQuebecShare>, "15")),
    outerColumn(money("line16", "Tax for Quebec residents: line 14 multiplied by line 15", "16")),
};

constexpr Rule kRules[] = {
    {"line10", RuleOp::Product, {"line8", "line9"}},
    {"line13", RuleOp::Product, {"line6828", "line12"}},
    {"line16", RuleOp::Product, {"line14", "line15"}},
    // An amount deducted before above the limit leaves no reduction.
    {"line6", RuleOp::Net, {"line4", "line5"}},
};

class FormT1172 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // The limit starts at 50,000 and stays open to entry.
  void init_value() override { field("line4")->setFieldValue(amountText<kReductionLimit>); }
  // Gives 0 as soon as one of the three taxes is nonzero and -1 when all are zero. Payments that
  // the reduction wipes out entirely do not count by themselves.
  int printNum() override {
    for (const char* name : {"line10", "line13", "line16"})
      if (field(name)->numValue != 0) return 0;
    return -1;
  }

  // The mark is held as text, so the test is whether the box holds anything, not what it holds.
  bool partB() const { return !ftext("part_B").empty(); }

  void first_name_cal() { resultText(ftext("first_name", "ID")); }
  void last_name_cal() { resultText(ftext("last_name", "ID")); }
  void SIN_cal() { resultText(ftext("SIN", "ID")); }
  void line6827_cal() { partB() ? resultText("0") : result(fieldSumValue("line6827", "T4A")); }
  void line6828_cal() { partB() ? result(fieldSumValue("line6828", "T4A")) : resultText("0"); }
  // The slips' payment, not line 1: with part B chosen the deduction still shows.
  void line2_cal() { fieldSumValue("box040", "T4A") != 0 ? result(fv("line208", "S7")) : resultText("0"); }
  void line3_cal() { result(std::min(fv("line6827"), fv("line2"))); }
  void line7_cal() { result(std::min(fv("line3"), fv("line6"))); }
  void line8_cal() { result(fv("line6827") - fv("line7")); }
  void line14_cal() {
    if (!quebec()) return resultText("0");
    const double a = fv("line10"), b = fv("line13");
    result(a > b ? a : b);
  }
};

class FormT1172s : public FormTypeOf<FormT1172> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    links("first_name", {"ID+first_name"});
    links("last_name", {"ID+last_name"});
    links("SIN", {"ID+SIN"});
    // part_B is a source of both payment lines, because marking or clearing the box has to move
    // the payments from one part to the other.
    links("line6827", {"T4A+line6827", "part_B"});
    links("line6828", {"T4A+line6828", "part_B"});
    links("line2", {"T4A+box040", "S7+line208"});
    links("line3", {"line6827", "line2"});
    links("line7", {"line3", "line6"});
    links("line8", {"line6827", "line7"});
    links("line14", {"ID+dec31_province_internal", "line10", "line13"});
    declareRows<Rule>(*this, kRules);
  }
};

// A line computed by its own method needs an entry here as well as its links in add_cal_srcs. The
// lines of kRules get both from the table.
const CalcTable& FormT1172::calcTable() const {
  static const CalcTable t = calcTableWithRows<FormT1172, kRules>(
      CALC(FormT1172, first_name), CALC(FormT1172, last_name), CALC(FormT1172, SIN), CALC(FormT1172, line6827),
      CALC(FormT1172, line6828), CALC(FormT1172, line2), CALC(FormT1172, line3), CALC(FormT1172, line7),
      CALC(FormT1172, line8), CALC(FormT1172, line14));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T1172", FormT1172s);

}  // namespace qbl
