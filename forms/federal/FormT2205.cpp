// Form "T2205": amounts from a spousal RRSP or RRIF to include in income.
#include <algorithm>

#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line3", FT_MONEY, "Line 3", "3", 1},
    {"line6", FT_MONEY, "Line 6", "6", 1},
    {"line7", FT_MONEY, "Line 7", "7", 1},
    {"line8", FT_MONEY, "RRSP amount included in the contributor's income", "8", 1},
    {"line9", FT_MONEY, "RRSP amount included in the annuitant's income", "9", 1},
    {"line14", FT_MONEY, "Line 14", "14", 1},
    {"line17", FT_MONEY, "Line 17", "17", 1},
    {"line18", FT_MONEY, "Line 18", "18", 1},
    {"line19", FT_MONEY, "RRIF amount included in the contributor's income", "19", 1},
    {"line20", FT_MONEY, "RRIF amount included in the annuitant's income", "20", 1},
};

class FormT2205 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void line8_cal() { result(std::min(fv("line3"), fv("line6"))); }
  void line9_cal() { result(std::max(0.0, fv("line7") - fv("line8"))); }
  void line19_cal() { result(std::min(fv("line14"), fv("line17"))); }
  void line20_cal() { result(std::max(0.0, fv("line18") - fv("line19"))); }
};

class FormT2205s : public FormTypeOf<FormT2205> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    links("line8", {"line3", "line6"});
    links("line9", {"line7", "line8"});
    links("line19", {"line14", "line17"});
    links("line20", {"line18", "line19"});
  }
};

const CalcTable& FormT2205::calcTable() const {
  static const CalcTable t = {
      CALC(FormT2205, line8),
      CALC(FormT2205, line9),
      CALC(FormT2205, line19),
      CALC(FormT2205, line20),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T2205", FormT2205s);

}  // namespace qbl
