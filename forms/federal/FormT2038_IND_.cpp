// Form "T2038(IND)": investment tax credit of an individual.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    headed("Investment tax credit", innerColumn({"partC_line8", FT_MONEY, "Total of part C", "8", 1})),
    outerColumn({"lineH", FT_MONEY, "Investment tax credit claimed", "H", 1}),
    outerColumn({"lineN", FT_MONEY, "Refund of investment tax credit", "N", 1}),
    {"col6", FT_MONEY},
    {"col7", FT_MONEY},
};

class FormT2038_IND_ : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // Under minimum tax the credit is claimed on form T691.
  void col6_cal() {
    if (fv("line95", "T691") != 0)
      resultText("0");
    else
      result(fv("lineH"));
  }
};

class FormT2038_IND_s : public FormTypeOf<FormT2038_IND_> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override { links("col6", {"lineH", "T691+line95"}); }
};

const CalcTable& FormT2038_IND_::calcTable() const {
  static const CalcTable t = {
      CALC(FormT2038_IND_, col6),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T2038(IND)", FormT2038_IND_s);

}  // namespace qbl
