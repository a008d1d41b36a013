// Form "RC359": tax on excess employees profit-sharing plan amounts.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    headed("Tax on excess employees profit sharing plan amounts",
           innerColumn({"line6821", FT_MONEY, "Excess EPSP amount", "6821", 1})),
    innerColumn({"line8", FT_MONEY, "Excess EPSP amount", "8", 1}),
    innerColumn({"line9", FT_PERCENT, "Tax rate", "9", 1, 0, 2}),
    outerColumn({"line10", FT_MONEY, "Tax on excess EPSP amounts", "10", 1}),
};

class FormRC359 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void line10_cal() { result(fv("line8") * fv("line9")); }
};

class FormRC359s : public FormTypeOf<FormRC359> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override { links("line10", {"line8", "line9"}); }
};

const CalcTable& FormRC359::calcTable() const {
  static const CalcTable t = {
      CALC(FormRC359, line10),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("RC359", FormRC359s);

}  // namespace qbl
