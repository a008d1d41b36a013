// Form "T2204": employee overpayment of employment insurance premiums (the EI
// part only). The insurable earnings of the T4 slips, capped at the year's
// maximum, and the premiums deducted on them are set against the premiums
// payable at the rate of the province of residence; the excess is refunded on
// T1 line 450, and Schedule 1 line 312 takes the premiums that were due.
#include <algorithm>

#include "forms/formkit.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- 2017 amounts

constexpr double kMaxInsurable = 51300;
// Below this much insurable earnings the premiums deducted are refunded.
constexpr double kRefundThreshold = 2000;

struct EIRates {
  double rate;
  double maxPremium;
  double threshold;  // total insurable earnings below which self-employed premiums may owe nothing
};
constexpr EIRates kRates{0.0163, 836.19, 2033};
constexpr EIRates kRatesQuebec{0.0127, 651.51, 2025};

constexpr FieldDef kFields[] = {
    headed("Part 2 - Employment insurance premium overpayment",
           innerColumn({"part2_line1", FT_MONEY,
                        "Insurable earnings from box 24 (or box 14) of your T4 slips (maximum $51,300)", "1", 1})),
    innerColumn({"part2_line2", FT_MONEY,
                 "Self-employment and other eligible earnings under an EI agreement (line 1 of Schedule 13)", "2",
                 1}),
    outerColumn({"part2_line3", FT_MONEY, "Total insurable earnings: line 1 plus line 2", "3", 1}),
    innerColumn({"part2_line4", FT_MONEY, "EI premiums deducted (box 18 and box 55 of your T4 slips)", "4", 1}),
    innerColumn({"part2_line5", FT_MONEY,
                 "EI premiums payable on self-employment and other eligible earnings (line 10 of Schedule 13)", "5",
                 1}),
    noRow({"part2_line6_1", FT_MONEY, "Line 4 plus line 5", "", 1}),
    outerColumn({"part2_line6", FT_MONEY, "Total EI premiums: line 4 plus line 5", "6", 1}),
    outerColumn({"part2_line7", FT_MONEY, "Line 3 minus $2,000 (if negative, enter \"0\")", "7", 1}),
    outerColumn({"part2_line8", FT_MONEY, "Line 6 minus line 7 (if negative, enter \"0\")", "8", 1}),
    outerColumn({"part2_line9", FT_MONEY, "EI premiums deducted (line 4)", "9", 1}),
    outerColumn({"part2_line10", FT_MONEY, "EI premiums payable on your insurable earnings", "10", 1}),
    outerColumn({"part2_line11", FT_MONEY, "Line 9 minus line 10 (if negative, enter \"0\")", "11", 1}),
    outerColumn({"part2_line12", FT_MONEY,
                 "Employee's EI overpayment: line 8 or line 11, whichever is more (enter on line 450)", "12", 1}),
};

constexpr Rule kRules[] = {
    {"part2_line2", RuleOp::Sum, {"S13+line1"}},
    {"part2_line3", RuleOp::Sum, {"part2_line1", "part2_line2"}},
    {"part2_line5", RuleOp::Sum, {"S13+line10"}},
    {"part2_line6_1", RuleOp::Sum, {"part2_line4", "part2_line5"}},
    {"part2_line6", RuleOp::Sum, {"part2_line6_1"}},
    {"part2_line8", RuleOp::Net, {"part2_line6", "part2_line7"}},
    {"part2_line9", RuleOp::Sum, {"part2_line4"}},
    {"part2_line11", RuleOp::Net, {"part2_line9", "part2_line10"}},
};

class FormT2204 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  int printNum() override { return field("part2_line12")->numValue != 0 ? 0 : -1; }

  void part2_line1_cal() {
    double earnings = fieldSumValue("line5478", "T4") + fieldSumValue("line5480", "T4");
    // Small earnings count only for a person insured by agreement.
    if (earnings < kRefundThreshold && ftext("agreement", "S13").empty()) earnings = 0;
    result(std::min(earnings, kMaxInsurable));
  }
  void part2_line4_cal() { result(fieldSumValue("EIpremium", "T4")); }
  void part2_line7_cal() { result(std::max(0.0, fv("part2_line3") - kRefundThreshold)); }
  void part2_line10_cal() {
    const EIRates& r = quebec() ? kRatesQuebec : kRates;
    const double insurable = fv("part2_line1");
    const double premium = std::min(insurable * r.rate, r.maxPremium);
    // Employment earnings too small for premiums, topped up by self-employment
    // earnings whose own premiums leave less than the threshold: nothing was payable.
    const double total = fv("part2_line3");
    if (fv("part2_line2") != 0 && total < r.threshold && insurable < kRefundThreshold &&
        total - fv("part2_line6") >= kRefundThreshold)
      return resultText("0");
    result(premium);
  }
  void part2_line12_cal() { result(std::max(fv("part2_line8"), fv("part2_line11"))); }
};

class FormT2204s : public FormTypeOf<FormT2204> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    links("part2_line1", {"T4+line5478", "T4+line5480", "S13+agreement"});
    links("part2_line4", {"T4+EIpremium"});
    links("part2_line7", {"part2_line3"});
    links("part2_line10", {"part2_line1", "part2_line2", "part2_line3", "part2_line6", "ID+dec31_province_internal"});
    links("part2_line12", {"part2_line8", "part2_line11"});
    declareRows<Rule>(*this, kRules);
  }
};

const CalcTable& FormT2204::calcTable() const {
  static const CalcTable t = calcTableWithRows<FormT2204, kRules>(
      CALC(FormT2204, part2_line1), CALC(FormT2204, part2_line4), CALC(FormT2204, part2_line7),
      CALC(FormT2204, part2_line10), CALC(FormT2204, part2_line12));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T2204", FormT2204s);

}  // namespace qbl
