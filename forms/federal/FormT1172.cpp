// Form "T1172": additional tax on accumulated income payments from RESPs.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    headed("Tax on accumulated income payments",
           innerColumn({"line6827", FT_MONEY, "Accumulated income payments (part A)", "6827", 1})),
    innerColumn({"line6828", FT_MONEY, "Accumulated income payments (part B)", "6828", 1}),
    innerColumn({"line8", FT_MONEY, "Accumulated income payments subject to tax", "8", 1}),
    innerColumn({"line9", FT_PERCENT, "Rate", "9", 1, 0, -1, "20"}),
    outerColumn({"line10", FT_MONEY, "Tax on the payments (part A)", "10", 1}),
    innerColumn({"line12", FT_PERCENT, "Rate", "12", 1, 0, -1, "20"}),
    outerColumn({"line13", FT_MONEY, "Tax on the payments (part B)", "13", 1}),
    headed("Quebec residents",
           innerColumn({"line14", FT_MONEY, "Accumulated income payments subject to tax", "14", 1})),
    innerColumn({"line15", FT_PERCENT, "Rate", "15", 1, 0, -1, "60"}),
    outerColumn({"line16", FT_MONEY, "Tax on the payments (Quebec residents)", "16", 1}),
};

class FormT1172 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void line10_cal() { result(fv("line8") * fv("line9")); }
  void line13_cal() { result(fv("line6828") * fv("line12")); }
  void line16_cal() { result(fv("line14") * fv("line15")); }
};

class FormT1172s : public FormTypeOf<FormT1172> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    links("line10", {"line8", "line9"});
    links("line13", {"line6828", "line12"});
    links("line16", {"line14", "line15"});
  }
};

const CalcTable& FormT1172::calcTable() const {
  static const CalcTable t = {
      CALC(FormT1172, line10),
      CALC(FormT1172, line13),
      CALC(FormT1172, line16),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T1172", FormT1172s);

}  // namespace qbl
