// Form "T89": Alberta stock savings plan tax credit. The credit claimed,
// held down to the Alberta tax of AB428; line 3 goes to T1 line 479 for an
// Alberta resident. Built on first use; line 3 comes with the return.
#include <algorithm>

#include "forms/formkit.h"
#include "forms/provincial/creditforms.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    outerColumn({"line3", FT_MONEY, "Credit: line 1 or line 2, whichever is less (enter on Form 479)", "3", 1}),
    creditInner(innerColumn({"line1", FT_MONEY, "Alberta stock savings plan tax credit claimed", "1", 1})),
    creditInner(innerColumn({"line2", FT_MONEY, "Alberta tax (line 56 of Form AB428)", "2", 1})),
    creditInner(outerColumn({"line4", FT_MONEY, "Line 1 minus line 3: part of the claim not used", "4", 1})),
};

class FormT89 : public CreditCopy {
 public:
  using CreditCopy::CreditCopy;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // No multiple-jurisdiction switch: always the 428 line.
  void line2_cal() { result(fv("line56", "AB428")); }
  void line3_cal() { result(std::min(fv("line1"), fv("line2"))); }
  void line4_cal() { result(fv("line1") - fv("line3")); }
};

class FormT89s : public CreditFormTypeOf<FormT89> {
 public:
  using CreditFormTypeOf::CreditFormTypeOf;
  void declareLinks() override {
    links("line2", {"AB428+line56"});
    links("line3", {"line1", "line2"});
    links("line4", {"line1", "line3"});
  }
};

const CalcTable& FormT89::calcTable() const {
  static const CalcTable t =
      creditCalcTable(*creditForm("T89"), CALC(FormT89, line2), CALC(FormT89, line3), CALC(FormT89, line4));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T89", FormT89s);

}  // namespace qbl
