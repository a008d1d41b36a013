// Form "NB(S12)": New Brunswick seniors' home renovation tax credit. Beyond
// the shared schedule, the credit itself: 10 % of the eligible amount, which
// is the province's refundable credit on T1 line 479.
#include "forms/provincial/formS12.h"

namespace qbl {
namespace {

// The result exists with the return; the lines below come with the rows.
constexpr FieldDef kResult[] = {
    outerColumn({"line7", FT_MONEY, "Seniors' home renovation tax credit: line 6036 multiplied by line 6 (enter on "
                                    "line 479 of your return)",
                 "7", 1}),
};

constexpr FieldDef kCredit[] = {
    firstUse(outerColumn({"line6036", FT_MONEY, "Eligible amount: line 3 minus line 4", "6036", 1})),
    firstUse(innerColumn({"line6", FT_PERCENT, "Rate", "6", 1, 0, 0, "10"})),
};

constexpr FieldDef kSeparation[] = {
    firstUse(headed("Involuntary separation",
                    {"line6089", FT_TEXT, "You and your spouse lived apart for medical reasons", "6089", 1})),
    firstUse({"line6089_1", FT_TEXT, "You and your spouse lived apart for work or study", "", 1}),
    firstUse({"line6089_2", FT_TEXT, "You and your spouse lived apart for another involuntary reason", "", 1}),
};

constexpr auto kFields = joinFields(kS12ExpenseRows, kS12Lines, kCredit, kResult, kSeparation, kS12Address);

class FormNB_S12_ : public FormS12Renovation {
 public:
  using FormS12Renovation::FormS12Renovation;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  int printNum() override {
    const FieldData* f = fieldDatas.find("line7");
    return f && f->numValue != 0 ? 0 : -1;
  }

  void line7_cal() { result(fv("line6036") * fv("line6")); }

  static void declare(FormBase& t) {
    declareShared(t, "line6036");
    t.links("line7", {"line6036", "line6"});
  }
};

const CalcTable& FormNB_S12_::calcTable() const {
  static const CalcTable t = {
      CalcEntry{"line1_cal", &calcS12<FormNB_S12_, &FormNB_S12_::line1_cal>, nullptr},
      CalcEntry{"line3_cal", &calcS12<FormNB_S12_, &FormNB_S12_::line3_cal>, nullptr},
      CalcEntry{"line6036_cal", &calcS12<FormNB_S12_, &FormNB_S12_::eligible_cal>, nullptr},
      CALC(FormNB_S12_, line7),
  };
  return t;
}

}  // namespace

using FormNB_S12_s = FormS12Type<FormNB_S12_>;
QBL_REGISTER_FORM("NB(S12)", FormNB_S12_s);

}  // namespace qbl
