// Form "T4E": employment insurance benefits slip, one copy per slip.
#include <algorithm>

#include "forms/formkit.h"

namespace qbl {
namespace {

// The part of the benefits subject to repayment that is to be repaid.
constexpr double kBenefitRepaymentRate = 0.3;

constexpr FieldDef kFields[] = {
    {"box14", FT_MONEY, "Total benefits paid", "14", 1},
    {"box18", FT_MONEY, "Tax-exempt benefits", "18", 1},
    {"box21", FT_MONEY, "Repayment rate benefits", "21", 1},
    {"box22", FT_MONEY, "Income tax deducted", "22", 1},
    {"box23", FT_MONEY, "Quebec income tax deducted", "23", 1},
    {"box24", FT_MONEY, "Non-resident tax deducted", "24", 1},
    {"box30", FT_MONEY, "Benefit repayment", "30", 1},
    {"line119", FT_MONEY},
    {"repay_eng_line3", FT_MONEY, "Benefits subject to repayment", "3", 1},
    {"repay_eng_line4", FT_MONEY, "Benefits to repay", "4", 1},
};

class FormT4E : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // The floor keeps exempt benefits from turning the line negative: 8,000 less 500 gives 7,500,
  // but 8,000 less 9,000 gives 0.
  void line119_cal() { result(std::max(0.0, fv("box14") - fv("box18"))); }
  void repay_eng_line4_cal() { result(fv("repay_eng_line3") * kBenefitRepaymentRate); }
};

class FormT4Es : public FormTypeOf<FormT4E> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    links("line119", {"box14", "box18"});
    links("repay_eng_line4", {"repay_eng_line3"});
  }
};

const CalcTable& FormT4E::calcTable() const {
  static const CalcTable t = {
      CALC(FormT4E, line119),
      CALC(FormT4E, repay_eng_line4),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T4E", FormT4Es);

}  // namespace qbl
