// Form "T746": the deduction for a refund of unused RRSP contributions: the
// contributions to be refunded (less what is not deductible) or the amounts
// received from the plans, whichever is less. Line 13 goes to T1 line 232.
// Built on first use; line 13 comes with the return, for T1 to read.
#include <algorithm>

#include "forms/formkit.h"

namespace qbl {
namespace {

// Works on a copy, so calls can nest inside the constant table below. The flag is added with OR,
// which keeps whatever flags the definition already has.
constexpr FieldDef inner(FieldDef d) {
  d.flags |= FF_INTERNAL;
  return d;
}
constexpr FieldDef money(const char* name, const char* label, const char* line, int page = 1) {
  return inner({name, FT_MONEY, label, line, page});
}

constexpr FieldDef kFields[] = {
    headed("Unused RRSP contributions",
           inner(innerColumn({"line1", FT_TEXT, "Year or years of the unused contributions", "1", 1}))),
    innerColumn(money("line2", "Unused RRSP contributions to be refunded", "2")),
    innerColumn(money("line3", "Part of line 2 that you cannot deduct", "3")),
    outerColumn(money("line4", "Line 2 minus line 3 (if negative, enter \"0\")", "4")),
    headed("Amounts received from the plans",
           inner(innerColumn({"line5", FT_TEXT, "Name of the plan issuer", "5", 1}))),
    innerColumn(money("line6", "Box 20 of your T4RSP slips", "6")),
    innerColumn(money("line7", "Box 22 of your T4RSP slips", "7")),
    innerColumn(money("line8", "Box 24 of your T4RIF slips", "8")),
    innerColumn(money("line9", "Other amounts received", "9")),
    innerColumn(money("line10", "Other amounts received", "10")),
    innerColumn(money("line11", "Other amounts received", "11", 2)),
    outerColumn(money("line12", "Total: lines 6 to 11", "12", 2)),
    outerColumn({"line13", FT_MONEY, "Deduction: line 4 or line 12, whichever is less (enter on line 232)", "13", 2}),
};

constexpr Term kLine12[] = {{"", "line6"}, {"", "line7"}, {"", "line8"}, {"", "line9"}, {"", "line10"},
                            {"", "line11"}};
constexpr Term kLine6[] = {{"T4RSP", "box20"}};
constexpr Term kLine7[] = {{"T4RSP", "box22"}};
constexpr Term kLine8[] = {{"T4RIF", "box24"}};
constexpr SumLine kSums[] = {{"line6", kLine6}, {"line7", kLine7}, {"line8", kLine8}, {"line12", kLine12}};

constexpr Rule kRules[] = {{"line4", RuleOp::Net, {"line2", "line3"}}};

class FormT746 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void add_fields() override {
    FormData::add_fields();
    if (!parent->internalField) add_internal_fields();
  }
  int printNum() override { return field("line13")->numValue != 0 ? 0 : -1; }

  void line6_cal() { computeRow(*this, kSums[0]); }
  void line7_cal() { computeRow(*this, kSums[1]); }
  void line8_cal() { computeRow(*this, kSums[2]); }
  void line12_cal() { computeRow(*this, kSums[3]); }
  void line13_cal() { result(std::min(fv("line4"), fv("line12"))); }
};

class FormT746s : public LazyFormTypeOf<FormT746> {
 public:
  using LazyFormTypeOf::LazyFormTypeOf;
  void add_cal_srcs() override {
    if (!internalField) add_internal_srcs();
  }
  void add_internal_srcs() override {
    declareRows<SumLine>(*this, kSums);
    declareRows<Rule>(*this, kRules);
    links("line13", {"line4", "line12"});
  }
};

const CalcTable& FormT746::calcTable() const {
  static const CalcTable t = calcTableWithRows<FormT746, kRules>(
      CALC(FormT746, line6), CALC(FormT746, line7), CALC(FormT746, line8), CALC(FormT746, line12),
      CALC(FormT746, line13));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T746", FormT746s);

}  // namespace qbl
