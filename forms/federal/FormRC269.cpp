// Form "RC269": contributions to foreign pension schemes and social security.
#include <algorithm>

#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    headed("Contributions to a foreign pension plan",
           innerColumn({"partA_line7", FT_MONEY, "Contributions to the foreign pension plan", "7", 1})),
    innerColumn({"line5119", FT_MONEY, "Contributions to the foreign plan", "5119", 1}),
    outerColumn({"line5120", FT_MONEY, "Credit amount", "5120", 1}),
    headed("Deduction and pension adjustment",
           outerColumn({"partB_line8", FT_MONEY, "Contributions deductible", "8", 1})),
    innerColumn({"line5123", FT_MONEY, "Pension adjustment", "5123", 1}),
};

class FormRC269 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void line5120_cal() { result(std::min(fv("partA_line7"), fv("line5119"))); }
};

class FormRC269s : public FormTypeOf<FormRC269> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override { links("line5120", {"partA_line7", "line5119"}); }
};

const CalcTable& FormRC269::calcTable() const {
  static const CalcTable t = {
      CALC(FormRC269, line5120),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("RC269", FormRC269s);

}  // namespace qbl
