// Form "CARRY": amounts brought forward from earlier years.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    headed("Amounts carried forward", {"GST1", FT_MONEY, "GST/HST rebate brought forward", "", 1}),
    {"GST2", FT_MONEY},
    {"moving2", FT_MONEY, "Moving expenses brought forward and deducted this year", "", 1},
};

class FormCARRY : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void GST2_cal() { result(fv("GST1")); }
};

class FormCARRYs : public FormTypeOf<FormCARRY> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override { links("GST2", {"GST1"}); }
};

const CalcTable& FormCARRY::calcTable() const {
  static const CalcTable t = {
      CALC(FormCARRY, GST2),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("CARRY", FormCARRYs);

}  // namespace qbl
