// Form "S7": Schedule 7, RRSP and PRPP contributions and the HBP and LLP repayments.
#include <algorithm>

#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    headed("RRSP and PRPP contributions and deduction",
           innerColumn({"line12", FT_MONEY, "Employer contributions to your PRPP", "12", 1})),
    outerColumn({"line208", FT_MONEY, "RRSP/PRPP deduction", "208", 1}),
    outerColumn({"line245", FT_MONEY, "Total RRSP/PRPP contributions (add lines 2 and 3)", "245", 1}),
    headed("Repayments under the HBP and the LLP",
           innerColumn({"line246_1", FT_MONEY, "Minimum HBP repayment required for 2017", "", 1})),
    outerColumn({"line246", FT_MONEY, "Repayment under the HBP", "246", 1}),
    innerColumn({"line262_1", FT_MONEY, "Minimum LLP repayment required for 2017", "", 1}),
    outerColumn({"line262", FT_MONEY, "Repayment under the LLP", "262", 1}),
    {"field129", FT_MONEY},
};

class FormS7 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // Employer contributions from the PRPP receipts.
  void line12_cal() { result(fieldSumValue("employer_amount", "PRPP(R)")); }
  // A repayment short of the minimum becomes RRSP income.
  void field129_cal() {
    result(std::max(0.0, fv("line246_1") - fv("line246")) + std::max(0.0, fv("line262_1") - fv("line262")));
  }
};

class FormS7s : public FormTypeOf<FormS7> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    links("line12", {"PRPP(R)+employer_amount"});
    links("field129", {"line246_1", "line246", "line262_1", "line262"});
  }
};

const CalcTable& FormS7::calcTable() const {
  static const CalcTable t = {
      CALC(FormS7, line12),
      CALC(FormS7, field129),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("S7", FormS7s);

}  // namespace qbl
