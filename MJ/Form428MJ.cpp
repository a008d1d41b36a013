// The multiple-jurisdiction 428 forms ("ON428MJ" ...), one per row of the
// jurisdiction table that names one. So far each holds what the provincial
// foreign tax credit needs: the tax lines "T2036" measures the credit on and
// the form's own foreign tax credit line, which takes the "T2036" credits;
// and the line that takes minimum tax from "T691" as the province's 428 does;
// and the lines that take the small credit forms (creditforms.h), with the
// tax lines those forms are capped by.
#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/formkit.h"
#include "forms/provincial/creditforms.h"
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
      // The tax lines the credit forms are capped by, while the form does not
      // compute them yet; then the credit lines that take those forms.
      auto has = [&t](std::string_view f) {
        return std::any_of(t.begin(), t.end(), [f](const FieldDef& d) { return f == d.name; });
      };
      for (std::string_view line : creditTaxLinesOf(c.form))
        if (!has(line)) t.push_back(amount(line));
      for (const CreditReading& cr : creditLinesOf(c.form)) {
        const std::string_view line = keyField(cr.feed->to);
        if (has(line)) continue;
        const std::string label = std::string("Tax credit (Form ") +
                                  (*cr.form->number ? cr.form->number : cr.form->name) + ")";
        t.push_back(outerColumn(FieldDef{line.data(), FT_MONEY, texts.emplace_back(label).c_str(),
                                         texts.emplace_back(line.substr(4)).c_str(), 1}));
      }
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
  // A line that takes a credit form's result; some only for a resident.
  void credit_cal() {
    const std::string key = formName() + "+" + eng().currCalculationField->fieldName;
    const CreditReading r = creditFeedTo(key);
    if (!r.form) return resultText("0");
    if (r.feed->residentOnly && province() != r.form->code) return resultText("0");
    const std::string_view from = r.feed->from;
    result(r.feed->summed ? fieldSumValue(from, r.form->name) : fv(from, r.form->name));
  }
};

class Form428MJs : public FormTypeOf<Form428MJ> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    const Jurisdiction& j = jurisdictionOfForm(formName);
    const std::string_view line = j.foreignCreditMJ.field;
    for (int k = 0; k < kCountries; ++k) add_field_src(line, "amountCountry" + std::to_string(k), "T2036");
    if (!j.minTaxMJ.empty()) declareMinTax(*this, j.minTaxMJ.field, j.minTaxFrom);
    for (const CreditReading& r : creditLinesOf(formName)) {
      const std::string_view line = keyField(r.feed->to);
      add_field_src(line, r.feed->from, r.form->name);
      if (r.feed->residentOnly) links(line, {"ID+dec31_province_internal"});
    }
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
      const CalcEntry minTax{calcMethodName(r.minTaxMJ.empty() ? std::string_view("minTax") : r.minTaxMJ.field),
                             [](FormData& f) { static_cast<Form428MJ&>(f).minTax_cal(); }, nullptr};
      // Up to six credit lines a form; the unused names find no field.
      std::array<CalcEntry, 6> credits{};
      const auto lines = creditLinesOf(r.foreignCreditMJ.form);
      // A seventh line would get no calculation: make the table grow first.
      if (lines.size() > credits.size())
        throw std::logic_error(std::string(r.foreignCreditMJ.form) + " has more credit lines than its table holds");
      for (std::size_t i = 0; i < credits.size(); ++i)
        credits[i] = CalcEntry{i < lines.size() ? calcMethodName(keyField(lines[i].feed->to))
                                                : calcMethodName("credit" + std::to_string(i)),
                               [](FormData& f) { static_cast<Form428MJ&>(f).credit_cal(); }, nullptr};
      out.try_emplace(r.code, std::initializer_list<CalcEntry>{foreign, minTax, credits[0], credits[1], credits[2], credits[3], credits[4], credits[5]});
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
