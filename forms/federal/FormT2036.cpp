// Form "T2036": the provincial or territorial foreign tax credit on
// non-business income, one copy per foreign country. Each copy takes its
// country's figures from "T2209" and the tax of the province of residence
// from its 428 (its 428MJ under multiple jurisdictions), and puts its credit in
// the slot of its country, which every 428 and 428MJ adds up.
#include <algorithm>
#include <string>

#include "engine/severaljurisdictions.h"
#include "forms/federal/foreigncountry.h"
#include "forms/formkit.h"
#include "forms/provincial/foreigncredit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"amountCountry0", FT_MONEY},
    {"amountCountry1", FT_MONEY},
    {"amountCountry2", FT_MONEY},
    {"amountCountry3", FT_MONEY},
    {"amountCountry4", FT_MONEY},
    headed("Foreign country",
           {"foreign_country", FT_TEXT, "Country number (empty for the first country, 1 to 4 for the others)", "", 1}),
    {"country_name", FT_TEXT, "Name of the country", "", 1},
    headed("Credit", {"line1", FT_MONEY, "Non-business income tax paid to the foreign country", "1", 1}),
    {"line2", FT_MONEY, "Federal foreign tax credit on non-business income (form T2209)", "2", 1},
    {"line3", FT_MONEY, "Line 1 minus line 2 (if negative, enter 0)", "3", 1},
    innerColumn({"line4_1", FT_MONEY, "Net foreign non-business income", "", 1}),
    innerColumn({"line4_2", FT_MONEY, "Net income", "", 1}),
    innerColumn({"line4_3", FT_MONEY, "Provincial or territorial tax otherwise payable", "", 1}),
    {"line4", FT_MONEY, "Net foreign non-business income / net income x provincial tax", "4", 1},
    outerColumn({"line5", FT_MONEY, "Provincial or territorial foreign tax credit (the lesser of lines 3 and 4)", "5", 1}),
};

constexpr const char* kSelfEmployed = "ID+self_employ_province";

class FormT2036 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  int printNum() override {
    const FieldData* f = field("line5");
    return f && f->numValue != 0 ? 0 : -1;
  }

  int country() const { return foreignCountryNumber(ftext("foreign_country")); }
  // The country's largest value of a per-country "T2209" field.
  double fromT2209(std::string_view stem) const { return fieldMaxValue(countrySlot(stem, country()), "T2209"); }

  void line1_cal() { result(fromT2209("line1_country")); }
  void line2_cal() { result(fromT2209("entitleCountry")); }
  void line3_cal() { result(std::max(0.0, fv("line1") - fv("line2"))); }
  void line4_1_cal() { result(fromT2209("line2_1_country")); }
  void line4_2_cal() { result(fv(filesInSeveralJurisdictions(*this) ? "line2_2MJ" : "line2_2", "T2209")); }
  void line4_3_cal() {
    const auto [form, b] = foreignCreditBase(province(), filesInSeveralJurisdictions(*this) ? Variant::MJ : Variant::Resident);
    if (b.empty()) return result(0);
    double v = fv(b.base, form);
    if (!b.other.empty()) v += b.sign * fv(b.other, form) * (b.share.empty() ? 1.0 : fv(b.share, form));
    result(b.notBelow0 ? std::max(0.0, v) : v);
  }
  void line4_cal() {
    if (fv("line4_2") == 0) return resultText("0");
    result(fv("line4_1") / fv("line4_2") * fv("line4_3"));
  }
  void line5_cal() { result(std::min(fv("line3"), fv("line4"))); }
  void amountCountry(int k) {
    if (country() == k) return result(fv("line5"));
    resultText("0");
  }
  void amountCountry0_cal() { amountCountry(0); }
  void amountCountry1_cal() { amountCountry(1); }
  void amountCountry2_cal() { amountCountry(2); }
  void amountCountry3_cal() { amountCountry(3); }
  void amountCountry4_cal() { amountCountry(4); }
};

class FormT2036s : public FormTypeOf<FormT2036> {
 public:
  FormT2036s(Taxpayer& t, std::string_view name, std::string_view number) : FormTypeOf(t, name, number) {
    formAlias = "Foreign Country - provincial";
  }
  void add_cal_srcs() override {
    const std::pair<const char*, const char*> perCountry[] = {
        {"line1", "line1_country"}, {"line2", "entitleCountry"}, {"line4_1", "line2_1_country"}};
    for (const auto& [line, stem] : perCountry) {
      links(line, {"foreign_country"});
      for (int k = 0; k < kForeignCountries; ++k) add_field_src(line, countrySlot(stem, k), "T2209");
    }
    links("line3", {"line1", "line2"});
    links("line4_2", {kSelfEmployed, "T2209+line2_2MJ", "T2209+line2_2"});
    // The province is read through the engine: its field only triggers.
    links("line4_3", {kSelfEmployed, "ID+dec31_province_internal"});
    for (const JurisdictionId& j : kJurisdictionIds)
      for (Variant v : {Variant::Resident, Variant::MJ}) {
        const auto [form, b] = foreignCreditBase(j.code, v);
        for (std::string_view f : {b.base, b.other, b.share})
          if (!b.empty() && !f.empty()) add_field_src("line4_3", f, form);
      }
    links("line4", {"line4_1", "line4_2", "line4_3"});
    links("line5", {"line3", "line4"});
    for (int k = 0; k < kForeignCountries; ++k) links(countrySlot("amountCountry", k), {"foreign_country", "line5"});
  }
};

const CalcTable& FormT2036::calcTable() const {
  static const CalcTable t = {
      CALC(FormT2036, line1),          CALC(FormT2036, line2),          CALC(FormT2036, line3),
      CALC(FormT2036, line4_1),        CALC(FormT2036, line4_2),        CALC(FormT2036, line4_3),
      CALC(FormT2036, line4),          CALC(FormT2036, line5),          CALC(FormT2036, amountCountry0),
      CALC(FormT2036, amountCountry1), CALC(FormT2036, amountCountry2), CALC(FormT2036, amountCountry3),
      CALC(FormT2036, amountCountry4),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T2036", FormT2036s);

}  // namespace qbl
