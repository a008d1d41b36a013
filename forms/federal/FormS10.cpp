// Form "S10": Schedule 10, EI and PPIP premiums of a Quebec resident. Part 1
// gives the PPIP premium on self-employment income and its deductible part,
// Part 2 the PPIP premium on employment income earned outside Quebec, Part 3
// the EI premiums at the Quebec rate and the overpayment on the T4 slips.
#include <algorithm>

#include "engine/numtext.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- 2017 amounts

constexpr double kPPIPMaxInsurable = 72500;  // lines 2, 14 and 380
constexpr double kPPIPDeductibleShare = 0.4368;  // line 9: the deductible part of line 8
constexpr double kPPIPPremiumMax = 397.3;    // lines 12 and 19 at most (72,500 x 0.548 %)
constexpr double kEIMinimumEarnings = 2000;  // line 20: below this no EI premium is payable
constexpr double kEIMaxInsurable = 51300;    // line 20 at most
// A product of two other amounts: when kEIMaxInsurable or kEIRateQuebec changes, this one has to
// change with it. kPPIPPremiumMax depends on kPPIPMaxInsurable and kPPIPEmploymentRate in the same
// way.
constexpr double kEIPremiumMax = 651.51;     // line 22 at most (51,300 x 1.27 %)

// The preset rates, in percent as the fields show them.
constexpr const char* kPPIPSelfEmployedRate = "0.973";  // line 6
constexpr const char* kPPIPEmploymentRate = "0.548";    // line 18
constexpr const char* kEIRateQuebec = "1.27";           // line 21

constexpr FieldDef kFields[] = {
    headed("Part 1 - PPIP premiums payable on self-employment income",
           innerColumn({"line379", FT_MONEY, "Self-employment income on which PPIP premiums may be payable (Schedule 8)",
                        "379", 1})),
    innerColumn({"line2", FT_MONEY, "Maximum PPIP insurable earnings", "2", 1, 0, 2, "0"}),
    innerColumn({"line3", FT_MONEY, "PPIP insurable earnings from all T4 slips (box 56)", "3", 1}),
    innerColumn({"line4", FT_MONEY, "Line 2 minus line 3 (if negative, enter \"0\")", "4", 1}),
    innerColumn({"line5", FT_MONEY, "Line 379 or line 4, whichever is less", "5", 1}),
    innerColumn({"line6", FT_PERCENT, "PPIP premium rate for self-employment income", "6", 1, 0, 3,
                 kPPIPSelfEmployedRate}),
    noRow({"line7_1", FT_MONEY, "PPIP premium on self-employment income before rounding", "7", 1}),
    innerColumn({"line7", FT_MONEY, "Line 5 multiplied by the rate on line 6", "7", 1}),
    innerColumn({"line8", FT_MONEY, "Amount from line 7", "8", 1}),
    outerColumn({"line9", FT_MONEY, "Deduction for PPIP premiums on self-employment income (enter on line 223)",
                 "9", 1}),
    innerColumn({"line10", FT_MONEY, "Amount from line 7", "10", 1}),
    innerColumn({"line11", FT_MONEY, "Amount from line 9", "11", 1}),
    noRow({"line12_1", FT_MONEY, "Line 10 minus line 11", "12", 1}),
    outerColumn({"line12", FT_MONEY, "PPIP premiums payable on self-employment income (enter on line 378)", "12", 1}),
    headed("Part 2 - PPIP premiums payable on employment income earned outside Quebec",
           innerColumn({"line377", FT_MONEY, "Employment income earned outside Quebec", "377", 1, 0, 0})),
    innerColumn({"line14", FT_MONEY, "Maximum PPIP insurable earnings", "14", 1, 0, 2, "0"}),
    innerColumn({"line380", FT_MONEY, "PPIP insurable earnings from Quebec T4 slips (maximum $72,500)", "380", 1, 0, 0}),
    noRow({"line16_1", FT_MONEY, "Line 14 minus line 380", "16", 1}),
    innerColumn({"line16", FT_MONEY, "Line 14 minus line 380 (if negative, enter \"0\")", "16", 1}),
    innerColumn({"line17", FT_MONEY, "Line 377 or line 16, whichever is less", "17", 1}),
    innerColumn({"line18", FT_PERCENT, "PPIP premium rate for employment income", "18", 1, 0, 3, kPPIPEmploymentRate}),
    noRow({"line19_1", FT_MONEY, "Line 17 multiplied by the rate on line 18", "19", 1}),
    outerColumn({"line19", FT_MONEY, "PPIP premiums payable on employment income (enter on line 376)", "19", 1}),
    headed("Part 3 - Employment insurance premiums",
           innerColumn({"line20", FT_MONEY, "EI insurable earnings (box 24 of all T4 slips, maximum $51,300)", "20", 1})),
    innerColumn({"line21", FT_PERCENT, "EI premium rate for Quebec", "21", 1, 0, 2, kEIRateQuebec}),
    innerColumn({"line22", FT_MONEY, "EI premiums payable (maximum $651.51)", "22", 1}),
    innerColumn({"line23", FT_MONEY, "EI premiums deducted (box 18 of all T4 slips)", "23", 1}),
    innerColumn({"line24", FT_MONEY, "Amount from line 22", "24", 1}),
    noRow({"line25_1", FT_MONEY, "Line 23 minus line 24", "25", 1}),
    outerColumn({"line25", FT_MONEY, "Employment insurance overpayment (enter on line 450)", "25", 1}),
};

// Each _cal method works out one line from fields already filled in and hands the amount to
// result(). Amounts from slips and other forms enter through fieldSumValue(), those of this form
// through fv(). A new calculated line needs its entry in kFields, its _cal method, its links in
// FormS10s and its place in calcTable().
class FormS10 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // Fields take text, so the limit is formatted without decimals, as "72500". Both names must
  // exist in kFields, since the pointer from field() is used here without a check.
  void init_value() override {
    const std::string maximum = formatFixed(kPPIPMaxInsurable, 0);
    field("line2")->setFieldValue(maximum);
    field("line14")->setFieldValue(maximum);
  }

  // Printed for a resident of Quebec who has a premium, a deduction or an overpayment.
  int printNum() override {
    if (!quebec()) return -1;
    // A field that is not found counts as zero, so it can't cause the form to print.
    auto amount = [&](const char* name) {
      const FieldData* f = field(name);
      return f ? f->numValue : 0.0;
    };
    if (amount("line9") != 0 || amount("line12") != 0 || amount("line19") != 0 || amount("line25") != 0) return 0;
    // Reached when there is no overpayment. The form still prints if EI premiums were both payable
    // and deducted, for example 500 payable and 480 deducted.
    return amount("line22") != 0 && amount("line23") != 0 ? 0 : -1;
  }

  // ---- Part 1
  void line379_cal() { result(fieldSumValue("line371_QC", "S8")); }
  void line3_cal() { result(fieldSumValue("PPIP_insurable_earning", "T4")); }
  void line4_cal() { result(std::max(0.0, fv("line2") - fv("line3"))); }
  void line5_cal() { result(std::max(0.0, std::min(fv("line379"), fv("line4")))); }
  void line7_1_cal() { result(fv("line5") * fv("line6")); }
  void line7_cal() { result(fv("line7_1")); }
  void line8_cal() { result(fv("line7")); }
  void line9_cal() { result(fv("line8") * kPPIPDeductibleShare); }
  void line10_cal() { result(fv("line7")); }
  void line11_cal() { result(fv("line9")); }
  void line12_1_cal() { result(std::max(0.0, fv("line10") - fv("line11"))); }
  void line12_cal() { result(std::min(fv("line12_1"), kPPIPPremiumMax)); }

  // ---- Part 2
  void line377_cal() {
    result(fieldSumValue("box14noQC", "T4") + fieldSumValue("foreign_employment_income_not_from_slips", "T2209"));
  }
  void line380_cal() { result(std::min(fieldSumValue("PPIP_insurable_earning_QC", "T4"), kPPIPMaxInsurable)); }
  void line16_1_cal() { result(std::max(0.0, fv("line14") - fv("line380"))); }
  void line16_cal() { result(fv("line16_1")); }
  void line17_cal() { result(std::min(fv("line377"), fv("line16"))); }
  void line19_1_cal() { result(fv("line17") * fv("line18")); }
  void line19_cal() { result(std::min(fv("line19_1"), kPPIPPremiumMax)); }

  // ---- Part 3
  void line20_cal() {
    const double insurable = fieldSumValue("line5478", "T4") + fieldSumValue("line5480", "T4");
    // The minimum is a threshold, not an exemption, and is tested on the total of both amounts:
    // 1,999 gives 0, 2,000 gives the full 2,000, and 60,000 gives 51,300.
    result(insurable < kEIMinimumEarnings ? 0.0 : std::min(insurable, kEIMaxInsurable));
  }
  void line22_cal() { result(std::min(fv("line20") * fv("line21"), kEIPremiumMax)); }
  void line23_cal() { result(fieldSumValue("box18", "T4")); }
  void line24_cal() { result(fv("line22")); }
  // Deductions of 700.00 against a premium of 651.51 give an overpayment of 48.49. When too little
  // was deducted the result is 0, so a shortfall never shows as a negative overpayment.
  void line25_1_cal() { result(std::max(0.0, fv("line23") - fv("line24"))); }
  void line25_cal() { result(fv("line25_1")); }
};

class FormS10s : public FormTypeOf<FormS10> {
 public:
  using FormTypeOf::FormTypeOf;
  // Each entry mirrors what the _cal method of that line reads, with "FORM+field" for a source on
  // another form. When a _cal method starts reading another field, add it here too, so that the
  // declared sources stay complete.
  void add_cal_srcs() override {
    links("line379", {"S8+line371_QC"});
    links("line3", {"T4+PPIP_insurable_earning"});
    links("line4", {"line2", "line3"});
    links("line5", {"line379", "line4"});
    links("line7_1", {"line5", "line6"});
    links("line7", {"line7_1"});
    links("line8", {"line7"});
    links("line9", {"line8"});
    links("line10", {"line7"});
    links("line11", {"line9"});
    links("line12_1", {"line10", "line11"});
    links("line12", {"line12_1"});
    links("line377", {"T4+box14noQC", "T2209+foreign_employment_income_not_from_slips"});
    links("line380", {"T4+PPIP_insurable_earning_QC"});
    links("line16_1", {"line14", "line380"});
    links("line16", {"line16_1"});
    links("line17", {"line377", "line16"});
    links("line19_1", {"line17", "line18"});
    links("line19", {"line19_1"});
    links("line20", {"T4+line5478", "T4+line5480"});
    links("line22", {"line20", "line21"});
    links("line23", {"T4+box18"});
    links("line24", {"line22"});
    links("line25_1", {"line23", "line24"});
    links("line25", {"line25_1"});
  }
};

const CalcTable& FormS10::calcTable() const {
  static const CalcTable t = {
      CALC(FormS10, line379),  CALC(FormS10, line3),    CALC(FormS10, line4),    CALC(FormS10, line5),
      CALC(FormS10, line7_1),  CALC(FormS10, line7),    CALC(FormS10, line8),    CALC(FormS10, line9),
      CALC(FormS10, line10),   CALC(FormS10, line11),   CALC(FormS10, line12_1), CALC(FormS10, line12),
      CALC(FormS10, line377),  CALC(FormS10, line380),  CALC(FormS10, line16_1), CALC(FormS10, line16),
      CALC(FormS10, line17),   CALC(FormS10, line19_1), CALC(FormS10, line19),   CALC(FormS10, line20),
      CALC(FormS10, line22),   CALC(FormS10, line23),   CALC(FormS10, line24),   CALC(FormS10, line25_1),
      CALC(FormS10, line25),
  };
  return t;
}

}  // namespace

// FormS10s sits in an unnamed namespace and can't be named from other source files, so this
// registration is what makes the form available under "S10".
QBL_REGISTER_FORM("S10", FormS10s);

}  // namespace qbl
