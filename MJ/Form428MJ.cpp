// The multiple-jurisdiction 428 forms ("AB428MJ" to "YT428MJ"): the 428
// family's MJ variant (form428mj.h), registered here for every jurisdiction
// with a row in rates428.h.
//
// How a member is written. A member is one file, MJ/FormXX428MJ.cpp, and no
// line anywhere else but its row's `mj` figures in rates428.h (numbering,
// section total, the section amounts a resident gets back, departures):
//  - field table on top, in the form's order: "line1", chartColumnsMJ428<Row>(),
//    "line9", the common run (runRowsMJ428<Row>() for the standard and
//    Saskatchewan numberings, by hand for Ontario's), then the member's own
//    lines, the foreign tax credit line (facts428mj.h) and the lines a
//    credit form feeds (creditforms.h) among them;
//  - its own lines as rows, in tables of Rule, SumLine or Line428 (kRows,
//    kLines, ...), with the closing constants read from the row's
//    `closing`, never retyped;
//  - its copy class: `class FormXX428MJ : public Member428MJ<FormXX428MJ,
//    kRow, kFields, kRows, kLines>` (its tables in the order they are
//    declared) with `using Member428MJ::Member428MJ;`, plus init_value,
//    form_validate or Form_Change where the member has them, and
//    `static constexpr std::string_view kOwnRun[]` naming the lines of the
//    common run it computes its own way (its rows win);
//  - QBL_MEMBER_428MJ("XX", FormXX428MJ); at the end;
//  - its name off tests/data/unbuilt_forms.txt, a table test in
//    tests/forms/test_mj_<topic>.cpp.
// The common run, the chart, the share, "lineD_1", the foreign tax credit and
// the credit forms' lines then come from the engine. A jurisdiction without
// a member file is built here on the generic road: the chart, the common
// run, the foreign tax credit, the minimum tax and the credit forms' lines.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "MJ/form428mj.h"
#include "engine/taxpayer.h"
#include "forms/formkit.h"
#include "forms/provincial/creditforms.h"
#include "forms/provincial/facts428mj.h"

namespace qbl {

// ---------------------------------------------------------------- the copy

int Form428MJ::printNum() {
  return incomeAllocatedTo(eng(), taxpayer().index, rates().code) ? rates().printCount : -1;
}

void Form428MJ::credit_cal() {
  const std::string key = formName() + "+" + eng().currCalculationField->fieldName;
  const CreditReading r = creditFeedTo(key);
  if (!r.form) return resultText("0");
  if (r.feed->residentOnly && province() != r.form->code) return resultText("0");
  const std::string_view from = r.feed->from;
  result(r.feed->summed ? fieldSumValue(from, r.form->name) : fv(from, r.form->name));
}

// ---------------------------------------------------------------- the common run

namespace run428mj {

void declareResidence(FormBase& t, std::string_view field, const Rates428&, const Roles428&) {
  t.links(field, {shared428::kProvince});
}
void declareSplit(FormBase& t, std::string_view field, const Rates428& r, const Roles428& k) {
  if (r.mj.residentSplit) declareResidence(t, field, r, k);
}
void declareDividend(FormBase& t, std::string_view field, const Rates428& r, const Roles428& k) {
  if (!r.mj.dividendEverywhere) declareResidence(t, field, r, k);
}
void declareCarry(FormBase& t, std::string_view field, const Rates428& r, const Roles428& k) {
  if (r.mj.carryResidentOnly) declareResidence(t, field, r, k);
}
void declareResidenceCredits(FormBase& t, std::string_view field, const Rates428& r, const Roles428& k) {
  for (const char* f : r.mj.residenceCredits)
    if (f) t.add_field_src(field, f, "T2203");
  if (r.mj.creditsTestResidence) declareResidence(t, field, r, k);
}
void declareForeign(FormBase& t, std::string_view field, const Rates428& r, const Roles428& k) {
  shared428::declareForeign(t, field, r, k);
  declareResidence(t, field, r, k);
}

void splitIncome(const Form428& c) {
  if (c.rates().mj.residentSplit && !c.resident()) return c.resultText("0");
  shared428::line6151(c);
}
void dividend(const Form428& c) {
  if (!c.rates().mj.dividendEverywhere && !c.resident()) return c.resultText("0");
  c.dividendCredit();
}
void carryBase(const Form428& c) {
  if (c.rates().mj.carryResidentOnly && !c.resident()) return c.resultText("0");
  c.result(c.fv("line427", "S1"));
}
void residenceCredits(const Form428& c) {
  const MJ428& mj = c.rates().mj;
  if (mj.creditsTestResidence && !c.resident()) return c.resultText("0");
  double v = 0;
  for (const char* f : mj.residenceCredits)
    if (f) v += c.fv(f, "T2203");
  c.result(v);
}
void residenceBack(const Form428& c) {
  if (!c.resident()) return c.resultText("0");
  c.result(c.fv(c.roles().complementOf) * c.fv(c.roles().complement));
}
void foreign(const Form428& c) {
  if (!c.resident()) return c.resultText("0");
  shared428::foreign(c);
}

}  // namespace run428mj

void declareTwin428(FormBase& t, const Rates428& r, std::span<const std::string_view> own) {
  const Roles428& k = roles428(r, Variant::MJ);
  declareLines428(t, kRun428MJ, r, k, own);
  const FormData* copy = t.copy(t.eng().calculationFormIndex);
  if (!copy) return;
  for (const CreditReading& cr : creditLinesOf(k.form)) {
    const std::string_view line = keyField(cr.feed->to);
    if (!copy->fieldDatas.find(line) || std::find(own.begin(), own.end(), line) != own.end()) continue;
    t.add_field_src(line, cr.feed->from, cr.form->name);
    if (cr.feed->residentOnly) t.links(line, {shared428::kProvince});
  }
}

namespace {
template <std::size_t I>
void runCalc(FormData& f) {
  kRun428MJ[I].compute(static_cast<const Form428&>(f));
}
template <std::size_t... I>
constexpr std::array<CalcFn, sizeof...(I)> runCalcs(std::index_sequence<I...>) {
  return {&runCalc<I>...};
}
constexpr auto kRunCalcs = runCalcs(std::make_index_sequence<std::size(kRun428MJ)>{});

template <std::size_t... J>
constexpr std::array<CalcEntry, sizeof...(J)> chartCalcs(std::index_sequence<J...>) {
  return {kChartCalc428<J / 4 + 1>[J % 4]...};
}
constexpr auto kChartCalcs = chartCalcs(std::make_index_sequence<20>{});
}  // namespace

CalcTable calcTable428MJ(const Roles428& k, std::span<const CalcEntry> own) {
  std::vector<CalcEntry> t(own.begin(), own.end());
  for (std::size_t i = 0; i < std::size(kRun428MJ); ++i)
    if (const std::string_view f = lineField(kRun428MJ[i], k); !f.empty())
      t.push_back({calcMethodName(f), kRunCalcs[i], nullptr});
  t.push_back({calcMethodName(k.tax), &chartTax, nullptr});
  t.insert(t.end(), kChartCalcs.begin(), kChartCalcs.end());
  for (const CreditReading& cr : creditLinesOf(k.form))
    t.push_back({calcMethodName(keyField(cr.feed->to)),
                 [](FormData& f) { static_cast<Form428MJ&>(f).credit_cal(); }, nullptr});
  return CalcTable(std::span<const CalcEntry>(t));
}

// ---------------------------------------------------------------- members

namespace {
std::map<std::string, FormFactory, std::less<>>& members() {
  static std::map<std::string, FormFactory, std::less<>> made;
  return made;
}
}  // namespace

bool registerMember428MJ(std::string_view code, FormFactory make) {
  if (!members().try_emplace(std::string(code), make).second) {
    std::fprintf(stderr, "member %.*s428MJ registered twice\n", static_cast<int>(code.size()), code.data());
    std::abort();
  }
  return true;
}

FormFactory member428MJ(std::string_view code) {
  const auto it = members().find(code);
  return it == members().end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- the generic road

namespace {

const Rates428& rowOfForm(std::string_view form) {
  const FamilyFormOf f = familyFormOf(form);
  const Rates428* r = f ? rates428(f.jurisdiction->code) : nullptr;
  return r ? *r : kRates428[0];
}

template <std::size_t... R>
std::array<std::span<const FieldDef>, sizeof...(R)> chartsOf(std::index_sequence<R...>) {
  static constexpr auto kCharts = std::tuple{chartColumnsMJ428<R>()...};
  return {std::span<const FieldDef>(std::get<R>(kCharts))...};
}

// The field table of a jurisdiction without a member file: its chart and
// common run from its row, then the lines other forms read of it.
std::span<const FieldDef> genericFields(const Rates428& r) {
  static std::deque<std::string> texts;  // labels; never moved
  static const std::map<std::string_view, std::vector<FieldDef>> tables = [] {
    const auto charts = chartsOf(std::make_index_sequence<std::size(kRates428)>{});
    std::map<std::string_view, std::vector<FieldDef>> out;
    for (std::size_t row = 0; row < std::size(kRates428); ++row) {
      const Rates428& rates = kRates428[row];
      std::vector<FieldDef>& t = out[rates.code];
      auto has = [&t](std::string_view f) {
        return std::any_of(t.begin(), t.end(), [f](const FieldDef& d) { return f == d.name; });
      };
      auto add = [&](FieldDef d) {
        if (*d.name && !has(d.name)) t.push_back(d);
      };
      add({"line1", FT_MONEY, "Taxable income (line 260 of your return)", "1", 1});
      for (const FieldDef& d : charts[row]) add(d);
      add({"line9", FT_MONEY, "Tax on taxable income", "9", 1});
      auto run = runFieldsMJ428(*rates.mj.lines);
      const std::string_view minTax = minTaxLineMJ(rates.code);
      run[10] = FieldDef{minTax.empty() ? "" : minTax.data(), FT_MONEY,
                         "Additional tax for minimum tax purposes (Form T691)", "", 1};
      for (const FieldDef& d : run) add(d);
      const Facts428MJ* mj = facts428MJOf(rates.code);
      const ForeignCreditBase& b = mj->foreignBase;
      auto amount = [](std::string_view f) { return FieldDef{f.data(), FT_MONEY, "", "", 1, ST_NEGATIVE}; };
      if (!b.base.empty()) add(amount(b.base));
      if (!b.other.empty()) add(amount(b.other));
      // The refundable credits line 479 takes from the form under "MJ".
      if (!mj->credits.empty())
        add(FieldDef{mj->credits.field.data(), FT_MONEY,
                     texts.emplace_back(fieldLabel(rates.code, mj->credits, "refundable credits")).c_str(),
                     texts.emplace_back(mj->credits.line()).c_str(), 1});
      const FormField c = on428(rates.code, mj->foreignCredit, Variant::MJ);
      add(outerColumn(FieldDef{c.field.data(), FT_MONEY, "Foreign tax credit (Form T2036)",
                               texts.emplace_back(c.line()).c_str(), 1}));
      // The tax lines the credit forms are capped by, while the member does
      // not compute them yet; then the credit lines that take those forms.
      for (std::string_view line : creditTaxLinesOf(c.form)) add(amount(line));
      for (const CreditReading& cr : creditLinesOf(c.form)) {
        const std::string_view line = keyField(cr.feed->to);
        const std::string label = std::string("Tax credit (Form ") +
                                  (*cr.form->number ? cr.form->number : cr.form->name) + ")";
        add(outerColumn(FieldDef{line.data(), FT_MONEY, texts.emplace_back(label).c_str(),
                                 texts.emplace_back(line.substr(4)).c_str(), 1}));
      }
    }
    return out;
  }();
  return tables.at(r.code);
}

class GenericTwin : public Form428MJ {
 public:
  explicit GenericTwin(FormBase& t) : Form428MJ(t, rowOfForm(t.formName)) {}
  std::span<const FieldDef> fieldTable() const override { return genericFields(rates()); }
  const CalcTable& calcTable() const override {
    static std::map<std::string_view, CalcTable> tables;
    auto it = tables.find(rates().code);
    if (it == tables.end()) it = tables.emplace(rates().code, calcTable428MJ(roles())).first;
    return it->second;
  }
};

class GenericTwinType : public FormTypeOf<GenericTwin> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override { declareTwin428(*this, rowOfForm(formName)); }
};

// Every twin's name is registered once, here: a member's file adds its form
// type to the members, which the factory prefers.
[[maybe_unused]] const bool kRegistered = [] {
  for (const Rates428& r : kRates428)
    registerFormType(familyForm(r.code, Family::Tax428, Variant::MJ),
                     [](Taxpayer& t, std::string_view n, std::string_view num) -> std::unique_ptr<FormBase> {
                       const FamilyFormOf f = familyFormOf(n);
                       if (FormFactory own = f ? member428MJ(f.jurisdiction->code) : nullptr)
                         return own(t, n, num);
                       return std::make_unique<GenericTwinType>(t, n, num);
                     });
  return true;
}();

}  // namespace
}  // namespace qbl
