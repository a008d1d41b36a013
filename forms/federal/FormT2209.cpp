// Form "T2209": the federal foreign tax credit, one copy per foreign country.
// A copy is tied to its country by its index in "foreign_country" (0 to 4),
// the same index the T3, T5 and partnership slips file their foreign amounts
// under. It adds the slips' amounts of its index to what is entered on it,
// works out the credit twice (the ordinary lines and the "M" lines, whose
// non-business part is measured on tax after the Quebec or Yukon First
// Nations abatement), and shows its figures in the per-country fields of its
// index ("amountCountry2" ...), the fields of the four other indexes being 0.
// Readers take each index's largest value over the copies, so two copies of
// one country count once.
#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "engine/pairsums.h"
#include "engine/severaljurisdictions.h"
#include "forms/federal/foreigncountry.h"
#include "forms/formkit.h"
#include "engine/jurisdiction.h"

namespace qbl {
namespace {

// The per-country fields, with the line each shows under the copy's index.
struct Posted {
  const char* stem;
  const char* from;
};
constexpr Posted kPosted[] = {
    {"amountCountry", "line12"},   {"MamountCountry", "Mline12"}, {"line1_country", "line431"},
    {"line2_1_country", "line433"}, {"line3_country", "line3"},    {"line4_country", "line434"},
    {"line5_1_country", "line439"}, {"entitleCountry", "foreignCreditEntitle"},
};

#define QBL_POSTED(STEM) \
  {STEM "0", FT_MONEY}, {STEM "1", FT_MONEY}, {STEM "2", FT_MONEY}, {STEM "3", FT_MONEY}, {STEM "4", FT_MONEY}

constexpr FieldDef money(const char* name, const char* label, const char* line = "") {
  return {name, FT_MONEY, label, line, 1};
}

constexpr FieldDef kFields[] = {
    {"foreignCreditEntitle", FT_MONEY},
    QBL_POSTED("amountCountry"),
    QBL_POSTED("MamountCountry"),
    QBL_POSTED("line1_country"),
    QBL_POSTED("line2_1_country"),
    QBL_POSTED("line3_country"),
    QBL_POSTED("line4_country"),
    QBL_POSTED("line5_1_country"),
    QBL_POSTED("entitleCountry"),
    {"Mline2", FT_MONEY},
    {"Mline2_3", FT_MONEY},
    {"Mline3", FT_MONEY},
    {"Mline5", FT_MONEY},
    {"Mline5_3", FT_MONEY},
    {"Mline7", FT_MONEY},
    {"Mline8", FT_MONEY},
    {"Mline9", FT_MONEY},
    {"Mline10", FT_MONEY},
    {"Mline10_1", FT_MONEY},
    {"Mline11", FT_MONEY},
    {"Mline12", FT_MONEY},
    {"line2_2MJ", FT_MONEY},
    headed("Foreign country", {"foreign_country_name", FT_TEXT, "Name of the foreign country", "", 1}),
    {"foreign_country", FT_NUMBER, "Country index (0 to 4), the same as on the slips of this country", "", 1},
    headed("Amounts not reported on slips",
           money("foreign_tax_not_from_slips", "Non-business income tax paid to the country")),
    money("foreign_employment_income_not_from_slips", "Foreign employment income"),
    money("foreign_investment_income_not_from_slips", "Foreign investment income"),
    money("foreign_pension_not_from_slips", "Foreign pension income"),
    money("foreign_other_income_not_from_slips", "Other foreign income"),
    money("net_foreign_business_income_not_from_slips", "Net foreign business income"),
    money("foreign_business_tax_not_from_slips", "Business income tax paid to the country"),
    headed("Part 1 - Federal foreign tax credit on non-business income",
           money("line431", "Non-business income tax paid to a foreign country", "431")),
    money("line2", "Net foreign non-business income / net income x basic federal tax", "2"),
    innerColumn(money("line433", "Net foreign non-business income", "433")),
    innerColumn(money("line2_2", "Net income", "")),
    innerColumn(money("line2_3", "Basic federal tax", "")),
    money("line3", "Federal foreign tax credit on non-business income (the least of lines 431, 2 and 429)", "3"),
    headed("Part 2 - Federal foreign tax credit on business income",
           money("line434", "Business income tax paid to a foreign country", "434")),
    money("line5", "Net foreign business income / net income x basic federal tax plus the dividend tax credit", "5"),
    innerColumn(money("line439", "Net foreign business income", "439")),
    innerColumn(money("line5_2", "Net income", "")),
    innerColumn(money("line5_3", "Basic federal tax plus the federal dividend tax credit", "")),
    money("line6", "Amount added to the business limit and to the tax it is measured on", "6"),
    money("included_in_line256", "Foreign income deducted on line 256 under a tax treaty"),
    money("line7", "Line 5 plus line 6", "7"),
    money("line8", "Basic federal tax plus the dividend tax credit, plus line 6", "8"),
    money("line9", "Credit on non-business income (line 3)", "9"),
    money("line10", "Line 8 minus line 9 (if negative, enter 0)", "10"),
    innerColumn(money("line10_1", "Tax left after the non-business credit", "")),
    money("line11", "Federal foreign tax credit on business income (the least of lines 434, 7 and 10)", "11"),
    outerColumn(money("line12", "Federal foreign tax credit: line 3 plus line 11 (enter on line 405 of Schedule 1)",
                      "12")),
};
#undef QBL_POSTED

constexpr const char* kPartnershipForms[] = {"T5013", "T5013_", "T5013A_"};
constexpr const char* kIndexedForms[] = {"T3", "T5", "T5013_", "T5013A_"};  // whose own index moves the amounts

// A slip bucket: the stem of the per-country fields on a slip form. A tax
// bucket of property income names the slip's income bucket it is limited by.
struct Bucket {
  const char* form;
  const char* stem;
  const char* limitedBy = nullptr;
};
// An individual's tax on income from property counts only up to 15 % of that
// income: the excess is no credit, only a deduction the preparer may claim.
// A T5 or T3 slip is property income; a partnership's or T4PS income need not
// be, and tax typed on this form is the preparer's own figure.
constexpr Bucket kTax431[] = {{"T3", "box34_country", "box25_country"},
                              {"T5", "box16_country", "box15_country"},
                              {"T5013", "nonBusi431_country"},
                              {"T5013_", "nonBusi431_country"},
                              {"T5013A_", "nonBusi431_country"}};
constexpr double kPropertyTaxRate = 0.15;

// One slip's tax of one country, at most 15 % of the slip's income there.
double propertyTaxCredited(double tax, double income) {
  return std::min(tax, roundHalfAway(kPropertyTaxRate * std::max(0.0, income), 2));
}
constexpr Bucket kIncome433[] = {{"T3", "box25_country"}, {"T5", "box15_country"}, {"T5013", "nonBusi433_country"},
                                 {"T5013_", "nonBusi433_country"}, {"T5013A_", "nonBusi433_country"}};
constexpr Bucket kTax434[] = {{"T3", "box33_country"}, {"T5013", "busi431_country"},
                              {"T5013_", "busi431_country"}, {"T5013A_", "busi431_country"}};
constexpr Bucket kIncome439[] = {{"T3", "box24_country"}};

// Slip amounts that carry no country index: they go to index 0.
constexpr Term kTaxIndex0[] = {{"T4PS", "box39"}};
constexpr Term kIncomeIndex0[] = {{"T4PS", "box37"}, {"T4PS", "box38"}, {"T4", "box72"}};

constexpr const char* kTaxEntered[] = {"foreign_tax_not_from_slips"};
constexpr const char* kIncomeEntered[] = {"foreign_employment_income_not_from_slips",
                                          "foreign_investment_income_not_from_slips",
                                          "foreign_pension_not_from_slips", "foreign_other_income_not_from_slips"};
constexpr const char* kBusinessTaxEntered[] = {"foreign_business_tax_not_from_slips"};
constexpr const char* kBusinessIncomeEntered[] = {"net_foreign_business_income_not_from_slips"};

// A line that totals the copy's country over the slips plus what is entered,
// not below 0; an income line is 0 while its tax line (`gate`) is 0.
struct CountryTotal {
  const char* field;
  std::span<const Bucket> buckets;
  std::span<const Term> index0;
  std::span<const char* const> entered;
  const char* gate = nullptr;
};
constexpr CountryTotal kTotals[] = {
    {"line431", kTax431, kTaxIndex0, kTaxEntered},
    {"line433", kIncome433, kIncomeIndex0, kIncomeEntered, "line431"},
    {"line434", kTax434, {}, kBusinessTaxEntered},
    {"line439", kIncome439, {}, kBusinessIncomeEntered, "line434"},
};

// A share of tax: income / net income x tax; 0 when the net income is 0.
struct Share {
  const char* field;
  const char* income;
  const char* net;
  const char* tax;
};
constexpr Share kShares[] = {
    {"line2", "line433", "line2_2", "line2_3"},
    {"Mline2", "line433", "line2_2", "Mline2_3"},
    {"line5", "line439", "line5_2", "line5_3"},
    {"Mline5", "line439", "line5_2", "Mline5_3"},
};

// A credit: the least of three amounts.
struct Least {
  const char* field;
  std::array<const char*, 3> of;
};
constexpr Least kLeast[] = {
    {"line3", {"line431", "line2", "S1+line429"}},
    {"Mline3", {"line431", "Mline2", "S1+line429"}},
    {"line11", {"line434", "line7", "line10"}},
    {"Mline11", {"line434", "Mline7", "Mline10"}},
};

constexpr Rule kRules[] = {
    {"line2_3", RuleOp::Sum, {"S1+basic_federal_tax"}},
    {"foreignCreditEntitle", RuleOp::Sum, {"line3"}},
    {"line5_2", RuleOp::Sum, {"line2_2"}},
    {"line5_3", RuleOp::Sum, {"S1+line425", "S1+line429"}},
    {"Mline5_3", RuleOp::Sum, {"S1+line425", "S1+line429"}},
    {"line7", RuleOp::Sum, {"line5", "line6"}},
    {"Mline7", RuleOp::Sum, {"Mline5", "line6"}},
    {"line8", RuleOp::Sum, {"line5_3", "line6"}},
    {"Mline8", RuleOp::Sum, {"Mline5_3", "line6"}},
    {"line9", RuleOp::Sum, {"line3"}},
    {"Mline9", RuleOp::Sum, {"Mline3"}},
    {"line10_1", RuleOp::Net, {"line8", "line9"}},
    {"Mline10_1", RuleOp::Net, {"Mline8", "Mline9"}},
    {"line10", RuleOp::Sum, {"line10_1"}},
    {"Mline10", RuleOp::Sum, {"Mline10_1"}},
    {"line12", RuleOp::Sum, {"line3", "line11"}},
    {"Mline12", RuleOp::Sum, {"Mline3", "Mline11"}},
};

// What net income loses before the credit is measured on it.
constexpr const char* kNetDeductions[] = {"T1+line244", "T1+line248", "T1+line249", "T1+line250",
                                          "T1+line253", "T1+line254", "included_in_line256"};

constexpr double kQuebecAbatement = 0.165;
constexpr const char* kProvinceKey = "ID+dec31_province_internal";

double keyValue(const FormData& c, std::string_view key) {
  const auto plus = key.find('+');
  return plus == std::string_view::npos ? c.fv(key) : c.fv(key.substr(plus + 1), key.substr(0, plus));
}

class FormT2209 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  ValueRefusal valueRefusal(const FieldData& f, std::string_view text) const override {
    if (f.fieldName != "foreign_country") return {};
    // Only an index that names a slip bucket: any other number would credit
    // a country no slip files under.
    const double n = leadingNumber(text);
    if (n >= 0 && n < kForeignCountries && n == static_cast<int>(n)) return {};
    return {"Enter a country index from 0 to 4."};
  }
  int printNum() override {
    const FieldData* f = field("line12");
    return f && f->numValue != 0 ? 0 : -1;
  }

  int country() const { return foreignCountryNumber(ftext("foreign_country")); }

  void total(const CountryTotal& t) const {
    if (t.gate && fv(t.gate) == 0) return resultText("0");
    const int k = country();
    double v = 0;
    for (const Bucket& b : t.buckets)
      v += b.limitedBy ? fieldSumOfPairs(*this, countrySlot(b.stem, k), countrySlot(b.limitedBy, k), b.form,
                                         &propertyTaxCredited)
                       : fieldSumValue(countrySlot(b.stem, k), b.form);
    if (k == 0) v += termsTotal(*this, t.index0);
    for (const char* f : t.entered) v += fv(f);
    result(std::max(0.0, v));
  }
  void share(const Share& s) const {
    if (fv(s.net) == 0) return resultText("0");
    result(fv(s.income) / fv(s.net) * fv(s.tax));
  }
  void least(const Least& l) const {
    result(std::min({keyValue(*this, l.of[0]), keyValue(*this, l.of[1]), keyValue(*this, l.of[2])}));
  }
  void posted(const Posted& p, int k) const {
    if (country() == k) return result(fv(p.from));
    resultText("0");
  }

  double netDeductions() const {
    double v = fieldSumValue("box21", "T4E");
    for (const char* key : kNetDeductions) v += keyValue(*this, key);
    return v;
  }
  void line2_2_cal() {
    result(std::max(0.0, fv("line236", "T1") + fv("line6836", "T1206") - netDeductions()));
  }
  void line2_2MJ_cal() {
    const JurisdictionId* j = jurisdictionId(province());
    if (!filesInSeveralJurisdictions(*this) || !j) return resultText("0");
    result(std::max(0.0, fv(j->t2203Line, "T2203") - netDeductions()));
  }
  // Basic federal tax after the abatement of a Quebec resident, or of a
  // Yukon resident of a First Nation that taxes its own.
  void Mline2_3_cal() {
    const double tax = fv("line429", "S1");
    const std::string p = province();
    double abatement = 0;
    if (p == "QC") abatement = kQuebecAbatement * std::max(tax, fv("line12", "T1206"));
    if (p == "YT" && !ftext("YT_first_nation_ID", "ID").empty()) abatement = tax * fv("line2", "YT432");
    result(std::max(0.0, fv("line425", "S1") + tax - abatement));
  }
};

class FormT2209s : public FormTypeOf<FormT2209> {
 public:
  FormT2209s(Taxpayer& t, std::string_view name, std::string_view number) : FormTypeOf(t, name, number) {
    formAlias = "Foreign Country - federal";
  }
  void add_cal_srcs() override {
    for (const CountryTotal& t : kTotals) {
      links(t.field, {"foreign_country"});
      for (const char* form : kIndexedForms) add_field_src(t.field, "foreign_country", form);
      for (const Bucket& b : t.buckets)
        for (int k = 0; k < kForeignCountries; ++k) {
          add_field_src(t.field, countrySlot(b.stem, k), b.form);
          if (b.limitedBy) add_field_src(t.field, countrySlot(b.limitedBy, k), b.form);
        }
      declareTerms(*this, t.field, t.index0);
      for (const char* f : t.entered) add_field_src(t.field, f);
      if (t.gate) add_field_src(t.field, t.gate);
    }
    for (const Share& s : kShares) links(s.field, {s.income, s.net, s.tax});
    for (const Least& l : kLeast) links(l.field, {l.of[0], l.of[1], l.of[2]});
    declareRows<Rule>(*this, kRules);
    for (const char* dest : {"line2_2", "line2_2MJ"}) {
      for (const char* key : kNetDeductions) links(dest, {key});
      add_field_src(dest, "box21", "T4E");
    }
    links("line2_2", {"T1+line236", "T1206+line6836"});
    links("line2_2MJ", {"ID+self_employ_province", kProvinceKey});
    for (const JurisdictionId& j : kJurisdictionIds) add_field_src("line2_2MJ", j.t2203Line, "T2203");
    links("Mline2_3", {"S1+line425", "S1+line429", kProvinceKey, "ID+YT_first_nation_ID", "T1206+line12",
                       "YT432+line2"});
    for (const Posted& p : kPosted)
      for (int k = 0; k < kForeignCountries; ++k) links(countrySlot(p.stem, k), {"foreign_country", p.from});
  }
};

template <std::size_t I>
void totalMethod(FormData& f) {
  static_cast<const FormT2209&>(f).total(kTotals[I]);
}
template <std::size_t I>
void shareMethod(FormData& f) {
  static_cast<const FormT2209&>(f).share(kShares[I]);
}
template <std::size_t I>
void leastMethod(FormData& f) {
  static_cast<const FormT2209&>(f).least(kLeast[I]);
}
// I runs over the posted stems, five indexes each.
template <std::size_t I>
void postedMethod(FormData& f) {
  static_cast<const FormT2209&>(f).posted(kPosted[I / kForeignCountries], I % kForeignCountries);
}
template <std::size_t I>
const char* postedName() {
  return calcMethodName(countrySlot(kPosted[I / kForeignCountries].stem, I % kForeignCountries));
}

const CalcTable& FormT2209::calcTable() const {
  static const CalcTable t =
      []<std::size_t... T, std::size_t... S, std::size_t... L, std::size_t... R, std::size_t... P>(
          std::index_sequence<T...>, std::index_sequence<S...>, std::index_sequence<L...>,
          std::index_sequence<R...>, std::index_sequence<P...>) {
        return CalcTable{
            CALC(FormT2209, line2_2),
            CALC(FormT2209, line2_2MJ),
            CALC(FormT2209, Mline2_3),
            CalcEntry{calcMethodName(kTotals[T].field), &totalMethod<T>, nullptr}...,
            CalcEntry{calcMethodName(kShares[S].field), &shareMethod<S>, nullptr}...,
            CalcEntry{calcMethodName(kLeast[L].field), &leastMethod<L>, nullptr}...,
            CalcEntry{calcMethodName(kRules[R].field), &rowMethod<FormT2209, kRules, R>, nullptr}...,
            CalcEntry{postedName<P>(), &postedMethod<P>, nullptr}...,
        };
      }(std::make_index_sequence<std::size(kTotals)>{}, std::make_index_sequence<std::size(kShares)>{},
        std::make_index_sequence<std::size(kLeast)>{}, std::make_index_sequence<std::size(kRules)>{},
        std::make_index_sequence<std::size(kPosted) * kForeignCountries>{});
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T2209", FormT2209s);

}  // namespace qbl
