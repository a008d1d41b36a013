// Form "T1206": tax on split income.
#include <algorithm>

#include "forms/formkit.h"

namespace qbl {
namespace {

// Split income is taxed at the top federal rate of 2017.
constexpr double kTopFederalRate = 0.33;

constexpr FieldDef kFields[] = {
    headed("Federal tax on split income", innerColumn({"line6836", FT_MONEY, "Split income", "6836", 1})),
    outerColumn({"line5", FT_MONEY, "Federal tax on split income", "5", 1}),
    // Schedule 3 takes these gains off its line 176.
    innerColumn({"lineF", FT_MONEY, "Capital gains from T3 slips included in split income", "F", 1}),
    headed("Net federal tax",
           innerColumn({"line12", FT_MONEY, "Federal tax on split income before the foreign tax credit", "12", 1})),
    innerColumn({"line14", FT_MONEY, "Federal tax on split income after the credits allowed", "14", 1}),
    innerColumn({"line17", FT_MONEY, "Net federal tax on the other income", "17", 1}),
    outerColumn({"line18", FT_MONEY, "Net federal tax", "18", 1}),
    headed("Provincial or territorial tax",
           outerColumn({"line34", FT_MONEY, "Provincial or territorial tax", "34", 1})),
};

class FormT1206 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void line5_cal() { result(fv("line6836") * kTopFederalRate); }
  void line18_cal() { result(std::max(fv("line14"), fv("line17"))); }
};

class FormT1206s : public FormTypeOf<FormT1206> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    links("line5", {"line6836"});
    links("line18", {"line14", "line17"});
  }
};

const CalcTable& FormT1206::calcTable() const {
  static const CalcTable t = {
      CALC(FormT1206, line5),
      CALC(FormT1206, line18),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T1206", FormT1206s);

}  // namespace qbl
