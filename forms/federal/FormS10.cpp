// Form "S10": Schedule 10, EI and PPIP premiums of a Quebec resident.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    headed("PPIP premiums on self-employment income",
           outerColumn({"line9", FT_MONEY, "Deduction for PPIP premiums on self-employment income", "9", 1})),
    outerColumn({"line12", FT_MONEY, "PPIP premiums payable on self-employment income", "12", 1}),
    headed("Premiums on employment income",
           innerColumn({"line19", FT_MONEY, "PPIP premiums payable on employment income", "19", 1})),
    innerColumn({"line22", FT_MONEY, "EI premiums payable on employment income", "22", 1}),
    innerColumn({"line23", FT_MONEY, "EI premiums deducted (box 18 of all T4 slips)", "23", 1}),
    outerColumn({"line25", FT_MONEY, "Employment insurance overpayment", "25", 1}),
    innerColumn({"line380", FT_MONEY, "PPIP insurable earnings", "380", 1}),
};

class FormS10 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void line23_cal() { result(fieldSumValue("box18", "T4")); }
};

class FormS10s : public FormTypeOf<FormS10> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override { links("line23", {"T4+box18"}); }
};

const CalcTable& FormS10::calcTable() const {
  static const CalcTable t = {
      CALC(FormS10, line23),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("S10", FormS10s);

}  // namespace qbl
