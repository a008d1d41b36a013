// Form "BC(S12)": British Columbia seniors' home renovation expenses. The
// schedule stops at the eligible amount; BC479 takes it and applies the rate.
#include "forms/provincial/formS12.h"

namespace qbl {
namespace {

constexpr FieldDef kResult[] = {
    outerColumn({"line5", FT_MONEY, "Eligible amount: line 3 minus line 4 (enter on line 6048 of form BC479)", "5",
                 1}),
};

constexpr auto kFields = joinFields(kS12ExpenseRows, kS12Lines, kResult, kS12Address);

class FormBC_S12_ : public FormS12Renovation {
 public:
  using FormS12Renovation::FormS12Renovation;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  int printNum() override {
    const FieldData* f = fieldDatas.find("line5");
    return f && f->numValue != 0 ? 0 : -1;
  }

  static void declare(FormBase& t) { declareShared(t, "line5"); }
};

const CalcTable& FormBC_S12_::calcTable() const {
  static const CalcTable t = {
      CalcEntry{"line1_cal", &calcS12<FormBC_S12_, &FormBC_S12_::line1_cal>, nullptr},
      CalcEntry{"line3_cal", &calcS12<FormBC_S12_, &FormBC_S12_::line3_cal>, nullptr},
      CalcEntry{"line5_cal", &calcS12<FormBC_S12_, &FormBC_S12_::eligible_cal>, nullptr},
  };
  return t;
}

}  // namespace

using FormBC_S12_s = FormS12Type<FormBC_S12_>;
QBL_REGISTER_FORM("BC(S12)", FormBC_S12_s);

}  // namespace qbl
