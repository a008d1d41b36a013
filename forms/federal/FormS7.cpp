// Form "S7": Schedule 7, RRSP and PRPP contributions, transfers and the HBP
// and LLP repayments. The contributions of this year's receipts and those
// unused from earlier years (form "CARRY") make this year's deduction, up to
// the deduction limit the preparer keys; what is left goes back to "CARRY".
#include <algorithm>

#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    // The repayments short of the minimum, which T1 line 129 includes.
    {"field129", FT_MONEY},

    // Page 1: contributions and repayments.
    headed("RRSP deduction limit",
           innerColumn({"RRSPLimit", FT_MONEY, "RRSP/PRPP deduction limit for 2017 (from your notice of assessment)", "",
                        1})),
    headed("Contributions", outerColumn({"line1", FT_MONEY,
                                         "Unused RRSP/PRPP contributions from earlier years (form CARRY)", "1", 1})),
    innerColumn({"line2", FT_MONEY, "Contributions made in the first 60 days of the year (receipts)", "2", 1}),
    innerColumn({"line3", FT_MONEY, "Contributions made in the last 10 months of the year (receipts)", "3", 1}),
    innerColumn({"line245", FT_MONEY, "Total RRSP/PRPP contributions (add lines 2 and 3)", "245", 1, 0, 0}),
    outerColumn({"line245_1", FT_MONEY, "Amount from line 245", "", 1}),
    outerColumn({"line5", FT_MONEY, "Add lines 1 and 245", "5", 1}),
    headed("Repayments under the HBP and the LLP",
           innerColumn({"line246", FT_MONEY, "Repayment under the HBP", "246", 1, 0, 0})),
    innerColumn({"line246_1", FT_MONEY, "Minimum HBP repayment required for 2017 (form CARRY)", "", 1}),
    innerColumn({"line262_1", FT_MONEY, "Minimum LLP repayment required for 2017 (form CARRY)", "", 1}),
    innerColumn({"line262", FT_MONEY, "Repayment under the LLP", "262", 1, 0, 0}),
    outerColumn({"line8", FT_MONEY, "Total repayments (add lines 246 and 262)", "8", 1}),
    noRow({"line8_1", FT_MONEY, "Add lines 246 and 262", "", 1}),
    outerColumn({"line9", FT_MONEY, "Line 5 minus line 8 (if negative, enter \"0\")", "9", 1}),

    // Page 2: the deduction and the withdrawals.
    headed("RRSP/PRPP deduction", outerColumn({"line10", FT_MONEY, "Amount from line 9", "10", 2})),
    innerColumn({"line11", FT_MONEY, "RRSP/PRPP deduction limit for 2017", "11", 2}),
    innerColumn({"line12", FT_MONEY, "Employer contributions to your PRPP", "12", 2}),
    innerColumn({"line13", FT_MONEY, "Line 11 minus line 12 (if negative, enter \"0\")", "13", 2}),
    innerColumn({"line15", FT_MONEY, "RRSP/PRPP contributions you are deducting for 2017", "15", 2}),
    innerColumn({"line15_1", FT_MONEY, "The most you want to deduct this year (leave empty for no limit)", "", 2}),
    innerColumn({"line240", FT_MONEY, "Transfers", "240", 2, 0, 0}),
    outerColumn({"line16", FT_MONEY, "Add lines 15 and 240", "16", 2}),
    outerColumn({"line208", FT_MONEY, "RRSP/PRPP deduction: line 10 or line 16, whichever is less", "208", 2}),
    outerColumn({"line18", FT_MONEY, "Unused RRSP/PRPP contributions available to carry forward", "18", 2}),
    headed("Withdrawals under the HBP and the LLP",
           innerColumn({"line247", FT_MONEY, "Withdrawals under the HBP (box 27 of all T4RSP slips)", "247", 2, 0, 0})),
    {"line259", FT_TEXT, "HBP designation", "259", 2},
    innerColumn({"line263", FT_MONEY, "Withdrawals under the LLP (box 25 of all T4RSP slips)", "263", 2, 0, 0}),
    {"line264", FT_TEXT, "LLP designation", "264", 2},
    innerColumn({"line267", FT_MONEY, "Amount of line 267", "267", 2, 0, 0}),
};

constexpr Term kLine1[] = {{"CARRY", "RRSP1", 1, kFirst}};
constexpr Term kLine2[] = {{"RRSP(R)", "prior_year_amount"}, {"PRPP(R)", "prior_year_amount"}};
constexpr Term kLine3[] = {{"RRSP(R)", "curr_year_amount"}, {"PRPP(R)", "curr_year_amount"}};
constexpr Term kLine245[] = {{"", "line2", 1, kFirst}, {"", "line3", 1, kFirst}};
constexpr Term kLine245_1[] = {{"", "line245", 1, kFirst}};
constexpr Term kLine5[] = {{"", "line1", 1, kFirst}, {"", "line245_1", 1, kFirst}};
constexpr Term kLine246_1[] = {{"CARRY", "HBPRepay", 1, kFirst}};
constexpr Term kLine262_1[] = {{"CARRY", "LLPRepay", 1, kFirst}};
constexpr Term kLine8_1[] = {{"", "line246", 1, kFirst}, {"", "line262", 1, kFirst}};
constexpr Term kLine8[] = {{"", "line8_1", 1, kFirst}};
constexpr Term kLine10[] = {{"", "line9", 1, kFirst}};
constexpr Term kLine11[] = {{"", "RRSPLimit", 1, kFirst}};
constexpr Term kLine12[] = {{"PRPP(R)", "employer_amount"}};
constexpr Term kLine16[] = {{"", "line15", 1, kFirst}, {"", "line240", 1, kFirst}};
constexpr Term kLine18[] = {{"", "line10", 1, kFirst}, {"", "line208", -1, kFirst}};
constexpr Term kLine247[] = {{"T4RSP", "box27"}};
constexpr Term kLine263[] = {{"T4RSP", "box25"}};
constexpr SumLine kSumLines[] = {
    {"line1", kLine1},         {"line2", kLine2},     {"line3", kLine3},         {"line245", kLine245},
    {"line245_1", kLine245_1}, {"line5", kLine5},     {"line246_1", kLine246_1}, {"line262_1", kLine262_1},
    {"line8_1", kLine8_1},     {"line8", kLine8},     {"line10", kLine10},       {"line11", kLine11},
    {"line12", kLine12},       {"line16", kLine16},   {"line18", kLine18},       {"line247", kLine247},
    {"line263", kLine263},
};

// Amounts above zero only: what is left after the repayments, and the limit
// less the employer's PRPP contributions.
constexpr Rule kRules[] = {
    {"line9", RuleOp::Net, {"line5", "line8"}},
    {"line13", RuleOp::Net, {"line11", "line12"}},
};

class FormS7 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  // A keyed zero caps the deduction at zero; an empty field does not cap it.
  void init_value() override {
    field("RRSPLimit")->noAutoClear = true;
    field("line15_1")->noAutoClear = true;
  }
  // Printed once there is a repayment, a deduction, something left or a designation.
  int printNum() override {
    const auto amount = [this](const char* f) { return field(f)->numValue != 0; };
    const auto marked = [this](const char* f) { return !field(f)->value.empty(); };
    const bool amounts = amount("line8_1") || amount("line16") || amount("line18");
    return amounts || marked("line259") || marked("line264") ? 0 : -1;
  }

  bool shows(const char* f) const { return !field(f)->dispValue.empty(); }

  void line15_cal() {
    double deducted = std::max(0.0, fv("line10") - fv("line240"));
    if (shows("RRSPLimit")) deducted = std::min(deducted, fv("line13"));
    if (shows("line15_1")) deducted = std::min(deducted, fv("line15_1"));
    result(deducted);
  }
  void line208_cal() { result(std::min(fv("line10"), fv("line16"))); }
  // A repayment short of the minimum becomes RRSP income.
  void field129_cal() {
    result(std::max(0.0, fv("line246_1") - fv("line246")) + std::max(0.0, fv("line262_1") - fv("line262")));
  }
};

class FormS7s : public FormTypeOf<FormS7> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    declareRows<SumLine>(*this, kSumLines);
    declareRows<Rule>(*this, kRules);
    links("line15", {"line10", "line240", "RRSPLimit", "line13", "line15_1"});
    links("line208", {"line10", "line16"});
    links("field129", {"line246_1", "line246", "line262_1", "line262"});
  }
};

const CalcTable& FormS7::calcTable() const {
  static const CalcTable t = calcTableWithRows<FormS7, kSumLines>(
      CALC(FormS7, line15), CALC(FormS7, line208), CALC(FormS7, field129),
      CalcEntry{calcMethodName(kRules[0].field), &rowMethod<FormS7, kRules, 0>, nullptr},
      CalcEntry{calcMethodName(kRules[1].field), &rowMethod<FormS7, kRules, 1>, nullptr});
  return t;
}

}  // namespace

QBL_REGISTER_FORM("S7", FormS7s);

}  // namespace qbl
