// Form "T2205": amounts from a spousal RRSP or RRIF to include in income.
#include <algorithm>

#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    headed("Section 1 - Amounts from a spousal or common-law partner RRSP",
           innerColumn({"line3", FT_MONEY, "Amounts from spousal or common-law partner RRSPs", "3", 1})),
    innerColumn(
        {"line6", FT_MONEY, "Contributions to spousal or common-law partner RRSPs in 2015, 2016 and 2017", "6", 1}),
    innerColumn({"line7", FT_MONEY, "Amount from line 3", "7", 1}),
    outerColumn({"line8", FT_MONEY, "RRSP amount included in the contributor's income", "8", 1}),
    outerColumn({"line9", FT_MONEY, "RRSP amount included in the annuitant's income", "9", 1}),
    headed("Section 2 - Amounts from a spousal or common-law partner RRIF",
           innerColumn({"line14", FT_MONEY, "Amounts from spousal or common-law partner RRIFs above the minimum amount",
                        "14", 1})),
    innerColumn(
        {"line17", FT_MONEY, "Contributions to spousal or common-law partner RRSPs not included on line 8", "17", 1}),
    innerColumn({"line18", FT_MONEY, "Amounts from spousal or common-law partner RRIFs", "18", 1}),
    outerColumn({"line19", FT_MONEY, "RRIF amount included in the contributor's income", "19", 1}),
    outerColumn({"line20", FT_MONEY, "RRIF amount included in the annuitant's income", "20", 1}),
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
