// The multiple-jurisdiction 428 forms ("ON428MJ" ...), one per row of their
// table (facts428mj.h). So far each holds what the provincial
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
#include "forms/provincial/facts428mj.h"
#include "forms/provincial/form428.h"

namespace qbl {
namespace {

const Facts428MJ& jurisdictionOfForm(std::string_view form) {
  const FamilyFormOf f = familyFormOf(form);
  const Facts428MJ* j = f ? facts428MJOf(f.jurisdiction->code) : nullptr;
  return j ? *j : kFacts428MJ[0];
}

// The field table of each jurisdiction's form, from its row.
std::span<const FieldDef> fieldsOf(const Facts428MJ& j) {
  static std::deque<std::string> texts;  // labels; never moved
  static const std::map<std::string_view, std::vector<FieldDef>> tables = [] {
    std::map<std::string_view, std::vector<FieldDef>> out;
    for (const Facts428MJ& r : kFacts428MJ) {
      std::vector<FieldDef>& t = out[r.code];
      const ForeignCreditBase& b = r.foreignBase;
      // The tax lines are inner fields while the rest of the form is not built.
      auto amount = [](std::string_view f) { return FieldDef{f.data(), FT_MONEY, "", "", 0, ST_NEGATIVE}; };
      if (!b.base.empty()) t.push_back(amount(b.base));
      if (!b.other.empty()) t.push_back(amount(b.other));
      if (!b.share.empty()) t.push_back(FieldDef{b.share.data(), FT_PERCENT});
      if (const std::string_view m = minTaxLineMJ(r.code); !m.empty()) t.push_back(FieldDef{m.data(), FT_MONEY});
      // The refundable credits line 479 takes from the form under "MJ".
      if (!r.credits.empty())
        t.push_back(FieldDef{r.credits.field.data(), FT_MONEY,
                             texts.emplace_back(fieldLabel(r.code, r.credits, "refundable credits")).c_str(),
                             texts.emplace_back(r.credits.line()).c_str(), 1});
      const FormField c = on428(r.code, r.foreignCredit, Variant::MJ);
      t.push_back(outerColumn(FieldDef{c.field.data(), FT_MONEY, "Foreign tax credit (Form T2036)",
                                       texts.emplace_back(c.line()).c_str(), 1}));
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
  void minTax_cal() { takeMinTax(*this, minTaxFrom(jurisdictionOfForm(formName()).code)); }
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
    const Facts428MJ& j = jurisdictionOfForm(formName);
    for (int k = 0; k < kCountries; ++k) add_field_src(j.foreignCredit, "amountCountry" + std::to_string(k), "T2036");
    if (const std::string_view m = minTaxLineMJ(j.code); !m.empty()) declareMinTax(*this, m, minTaxFrom(j.code));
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
    for (const Facts428MJ& r : kFacts428MJ) {
      const std::string_view form = familyForm(r.code, Family::Tax428, Variant::MJ);
      const std::string_view minTaxLine = minTaxLineMJ(r.code);
      const CalcEntry foreign{calcMethodName(r.foreignCredit),
                              [](FormData& f) { static_cast<Form428MJ&>(f).foreign_cal(); }, nullptr};
      const CalcEntry minTax{calcMethodName(minTaxLine.empty() ? std::string_view("minTax") : minTaxLine),
                             [](FormData& f) { static_cast<Form428MJ&>(f).minTax_cal(); }, nullptr};
      // Up to six credit lines a form; the unused names find no field.
      std::array<CalcEntry, 6> credits{};
      const auto lines = creditLinesOf(form);
      // A seventh line would get no calculation: make the table grow first.
      if (lines.size() > credits.size())
        throw std::logic_error(std::string(form) + " has more credit lines than its table holds");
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
  for (const Facts428MJ& j : kFacts428MJ)
    registerFormType(familyForm(j.code, Family::Tax428, Variant::MJ),
                     [](Taxpayer& t, std::string_view n, std::string_view num) -> std::unique_ptr<FormBase> {
                       return std::make_unique<Form428MJs>(t, n, num);
                     });
  return true;
}();

}  // namespace
}  // namespace qbl
