// Form "T1043": the deduction for excess amounts transferred from an RRSP or
// RRIF. Line 9, the lesser of the two differences the form works out, goes to
// T1 line 232 (over every copy). Built on first use; line 9 comes with the
// return, for T1 to read.
#include <algorithm>

#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef inner(FieldDef d) {
  d.flags |= FF_INTERNAL;
  return d;
}
constexpr FieldDef money(const char* name, const char* label, const char* line) {
  return inner({name, FT_MONEY, label, line, 1});
}

constexpr FieldDef kFields[] = {
    headed("Excess amount transferred", inner(innerColumn({"year", FT_TEXT, "Year of the transfer", "", 1}))),
    innerColumn(money("line1", "Amount transferred to the RRSP or RRIF", "1")),
    innerColumn(money("line2", "Part of the transfer that was deductible", "2")),
    innerColumn(money("line3", "Part of the transfer that was designated", "3")),
    noRow(money("line4_1", "Line 2 plus line 3", "")),
    innerColumn(money("line4", "Line 2 plus line 3", "4")),
    outerColumn(money("line5", "Line 1 minus line 4", "5")),
    innerColumn(money("line6", "Excess amount withdrawn and included in income", "6")),
    innerColumn(money("line7", "Part of line 6 deducted under another provision", "7")),
    outerColumn(money("line8", "Line 6 minus line 7", "8")),
    outerColumn({"line9", FT_MONEY, "Deduction: line 5 or line 8, whichever is less (enter on line 232)", "9", 1}),
};

constexpr Rule kRules[] = {
    {"line4_1", RuleOp::Sum, {"line2", "line3"}},
    {"line4", RuleOp::Sum, {"line4_1"}},
};

class FormT1043 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void add_fields() override {
    FormData::add_fields();
    if (!parent->internalField) add_internal_fields();
  }
  int printNum() override { return field("line9")->numValue != 0 ? 0 : -1; }

  // Both differences may go negative; the deduction does not.
  void line5_cal() { result(fv("line1") - fv("line4")); }
  void line8_cal() { result(fv("line6") - fv("line7")); }
  void line9_cal() { result(std::max(0.0, std::min(fv("line5"), fv("line8")))); }
};

class FormT1043s : public LazyFormTypeOf<FormT1043> {
 public:
  using LazyFormTypeOf::LazyFormTypeOf;
  void add_cal_srcs() override {
    if (!internalField) add_internal_srcs();
  }
  void add_internal_srcs() override {
    declareRows<Rule>(*this, kRules);
    links("line5", {"line1", "line4"});
    links("line8", {"line6", "line7"});
    links("line9", {"line5", "line8"});
  }
};

const CalcTable& FormT1043::calcTable() const {
  static const CalcTable t =
      calcTableWithRows<FormT1043, kRules>(CALC(FormT1043, line5), CALC(FormT1043, line8), CALC(FormT1043, line9));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T1043", FormT1043s);

}  // namespace qbl
