// The multiple-jurisdiction 428 forms ("ON428MJ" ...), one per row of the
// jurisdiction table that names one. So far each holds what the provincial
// foreign tax credit needs: the tax lines "T2036" measures the credit on and
// the form's own foreign tax credit line, which takes the "T2036" credits;
// and the line that takes minimum tax from "T691" as the province's 428 does.
#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "forms/formkit.h"
#include "forms/provincial/form428.h"
#include "forms/provincial/jurisdictions.h"

namespace qbl {
namespace {

const Jurisdiction& jurisdictionOfForm(std::string_view form) {
  const Jurisdiction* j = jurisdiction(form.substr(0, 2));
  return j ? *j : jurisdictions().front();
}

// The field table of each jurisdiction's form, from its row.
std::span<const FieldDef> fieldsOf(const Jurisdiction& j) {
  static std::deque<std::string> texts;  // labels; never moved
  static const std::map<std::string_view, std::vector<FieldDef>> tables = [] {
    std::map<std::string_view, std::vector<FieldDef>> out;
    for (const Jurisdiction& r : jurisdictions()) {
      if (r.foreignCreditMJ.empty()) continue;
      std::vector<FieldDef>& t = out[r.code];
      const ForeignCreditBase& b = r.foreignBaseMJ;
      // The tax lines are inner fields while the rest of the form is not built.
      auto amount = [](std::string_view f) { return FieldDef{f.data(), FT_MONEY, "", "", 0, ST_NEGATIVE}; };
      if (!b.base.empty()) t.push_back(amount(b.base));
      if (!b.other.empty()) t.push_back(amount(b.other));
      if (!b.share.empty()) t.push_back(FieldDef{b.share.data(), FT_PERCENT});
      if (!r.minTaxMJ.empty()) t.push_back(FieldDef{r.minTaxMJ.field.data(), FT_MONEY});
      // The refundable credits line 479 takes from the form under "MJ".
      if (r.creditsMJ.form == r.foreignCreditMJ.form)
        t.push_back(FieldDef{r.creditsMJ.field.data(), FT_MONEY,
                             texts.emplace_back(fieldLabel(r, r.creditsMJ, "refundable credits")).c_str(),
                             r.creditsMJ.line.data(), 1});
      const FormField& c = r.foreignCreditMJ;
      t.push_back(outerColumn(FieldDef{c.field.data(), FT_MONEY, "Foreign tax credit (Form T2036)", c.line.data(), 1}));
    }
    return out;
  }();
  const auto it = tables.find(j.code);
  return it == tables.end() ? std::span<const FieldDef>() : std::span<const FieldDef>(it->second);
}

constexpr int kCountries = 5;

class Form428MJ : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return fieldsOf(jurisdictionOfForm(formName())); }
  const CalcTable& calcTable() const override;

  // Each country counts once: its largest credit over the "T2036" copies.
  void foreign_cal() {
    double v = 0;
    for (int k = 0; k < kCountries; ++k)
      v += std::max(0.0, fieldMaxValue("amountCountry" + std::to_string(k), "T2036"));
    result(v);
  }
  void minTax_cal() { takeMinTax(*this, jurisdictionOfForm(formName()).minTaxFrom); }
};

class Form428MJs : public FormTypeOf<Form428MJ> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    const Jurisdiction& j = jurisdictionOfForm(formName);
    const std::string_view line = j.foreignCreditMJ.field;
    for (int k = 0; k < kCountries; ++k) add_field_src(line, "amountCountry" + std::to_string(k), "T2036");
    if (!j.minTaxMJ.empty()) declareMinTax(*this, j.minTaxMJ.field, j.minTaxFrom);
  }
};

const CalcTable& Form428MJ::calcTable() const {
  // One method, under the name of each jurisdiction's credit line.
  static const std::map<std::string_view, CalcTable> tables = [] {
    std::map<std::string_view, CalcTable> out;
    for (const Jurisdiction& r : jurisdictions()) {
      if (r.foreignCreditMJ.empty()) continue;
      const CalcEntry foreign{calcMethodName(r.foreignCreditMJ.field),
                              [](FormData& f) { static_cast<Form428MJ&>(f).foreign_cal(); }, nullptr};
      if (r.minTaxMJ.empty()) {
        out.try_emplace(r.code, std::initializer_list<CalcEntry>{foreign});
        continue;
      }
      const CalcEntry minTax{calcMethodName(r.minTaxMJ.field),
                             [](FormData& f) { static_cast<Form428MJ&>(f).minTax_cal(); }, nullptr};
      out.try_emplace(r.code, std::initializer_list<CalcEntry>{foreign, minTax});
    }
    return out;
  }();
  return tables.at(jurisdictionOfForm(formName()).code);
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const Jurisdiction& j : jurisdictions())
    if (!j.foreignCreditMJ.empty())
      registerFormType(j.foreignCreditMJ.form,
                       [](Taxpayer& t, std::string_view n, std::string_view num) -> std::unique_ptr<FormBase> {
                         return std::make_unique<Form428MJs>(t, n, num);
                       });
  return true;
}();

}  // namespace
}  // namespace qbl
