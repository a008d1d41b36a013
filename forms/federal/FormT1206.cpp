// Form "T1206": tax on split income.
#include <algorithm>

#include "forms/formkit.h"
#include "forms/provincial/jurisdictions.h"
#include "forms/provincial/rates428.h"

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
           innerColumn({"line21", FT_MONEY, "Provincial or territorial tax on split income", "21", 1})),
    innerColumn({"line31_1", FT_MONEY, "Provincial or territorial foreign tax credit", "", 1}),
    innerColumn({"line32", FT_MONEY, "Provincial or territorial tax on split income after credits", "32", 1}),
    innerColumn({"line33", FT_MONEY, "Provincial or territorial tax on other income", "33", 1}),
    outerColumn({"line34", FT_MONEY, "Provincial or territorial tax", "34", 1}),
};

class FormT1206 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void line5_cal() { result(fv("line6836") * kTopFederalRate); }
  void line18_cal() { result(std::max(fv("line14"), fv("line17"))); }

  // The province of residence's 428: its foreign tax credit line, and the
  // line this form compares with the tax on split income.
  void line31_1_cal() {
    const Rates428* r = rates428(province());
    if (!r) return resultText("0");
    result(fv(r->foreignLine, jurisdiction(r->code)->form428()));
  }
  void line33_cal() {
    const Jurisdiction* j = jurisdiction(province());
    if (!j || j->tax.empty()) return resultText("0");
    const Rates428* r = rates428(j->code);
    result(fv(r && *r->splitFloorLine ? r->splitFloorLine : j->tax.field, j->form428()));
  }
  void line34_cal() {
    const Jurisdiction* j = jurisdiction(province());
    const Rates428* r = j ? rates428(j->code) : nullptr;
    // A form that already floors its tax at the split-income tax is taken whole.
    if (r && *r->splitFloorLine) return result(fv(j->tax.field, j->form428()));
    result(std::max(fv("line32"), fv("line33")));
  }
};

class FormT1206s : public FormTypeOf<FormT1206> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    links("line5", {"line6836"});
    links("line18", {"line14", "line17"});
    constexpr std::string_view kProvince = "ID+dec31_province_internal";
    links("line31_1", {kProvince});
    links("line33", {kProvince});
    links("line34", {kProvince, "line32", "line33"});
    for (const Jurisdiction& j : jurisdictions()) {
      if (j.tax.empty()) continue;
      const Rates428* r = rates428(j.code);
      if (r) add_field_src("line31_1", r->foreignLine, j.form428());
      if (r && *r->splitFloorLine) {
        add_field_src("line33", r->splitFloorLine, j.form428());
        add_field_src("line34", j.tax.field, j.form428());
      } else {
        add_field_src("line33", j.tax.field, j.form428());
      }
    }
  }
};

const CalcTable& FormT1206::calcTable() const {
  static const CalcTable t = {
      CALC(FormT1206, line5),
      CALC(FormT1206, line18),
      CALC(FormT1206, line31_1),
      CALC(FormT1206, line33),
      CALC(FormT1206, line34),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T1206", FormT1206s);

}  // namespace qbl
