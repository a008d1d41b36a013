// Form "T1005": Manitoba tuition fee income tax rebate. The rebate is the
// least of a yearly maximum (10 % of the amount, at most 500; the whole
// amount in the year of death), what is left of the lifetime maximum (60 %,
// at most 25,000, less what was claimed before) and Manitoba tax. Line 14
// goes to MB428 line 6086. Built on first use; the lines the e-file map and
// the review read come with the return.
#include <algorithm>

#include "forms/formkit.h"
#include "forms/provincial/creditforms.h"

namespace qbl {
namespace {

constexpr double kYearlyMost = 500;
constexpr double kLifetimeMost = 25000;
constexpr int kFirstYear = 7;  // 2007, the first year of graduation that counts

constexpr FieldDef money(const char* name, const char* label, const char* line) {
  return creditInner({name, FT_MONEY, label, line, 1});
}
constexpr FieldDef rate(const char* name, const char* label, const char* line, const char* percent) {
  return creditInner({name, FT_PERCENT, label, line, 1, 0, 0, percent});
}

constexpr FieldDef kFields[] = {
    headed("Graduation", innerColumn({"line6084", FT_YEAR2, "Year of graduation (last two digits)", "6084", 1})),
    innerColumn({"line6088", FT_TEXT, "Tick if you graduated from a program outside Manitoba", "6088", 1}),
    innerColumn({"line6087", FT_MONEY, "Eligible tuition fees for the year", "6087", 1}),
    outerColumn({"line14", FT_MONEY, "Tuition fee income tax rebate: the least of lines 5, 12 and 13 (enter on line "
                                     "6086 of Form MB428)",
                 "14", 1}),
    innerColumn(money("line1", "Eligible tuition fees of other years", "1")),
    innerColumn(money("line3", "Line 1 plus line 6087", "3")),
    innerColumn(rate("line4", "Yearly rate", "4", "10")),
    outerColumn(money("line5", "Line 3 multiplied by line 4 (maximum $500)", "5")),
    headed("Lifetime maximum", innerColumn(money("line6", "Amount from line 3", "6"))),
    innerColumn(rate("line7", "Lifetime rate", "7", "60")),
    innerColumn(money("line8", "Line 6 multiplied by line 7 (maximum $25,000)", "8")),
    innerColumn(money("line9", "Rebates claimed in previous years", "9")),
    innerColumn(money("line10", "Advance rebates received", "10")),
    noRow(money("line11_1", "Line 9 plus line 10", "")),
    innerColumn(money("line11", "Line 9 plus line 10", "11")),
    outerColumn(money("line12", "Line 8 minus line 11", "12")),
    outerColumn(money("line13", "Manitoba tax", "13")),
    headed("Date", creditInner({"year", FT_TEXT, "Year", "", 1})),
    creditInner({"month", FT_TEXT, "Month", "", 1}),
    creditInner({"day", FT_TEXT, "Day", "", 1}),
};

constexpr Rule kRules[] = {
    {"line3", RuleOp::Sum, {"line1", "line6087"}},
    {"line6", RuleOp::Sum, {"line3"}},
    {"line11_1", RuleOp::Sum, {"line9", "line10"}},
    {"line11", RuleOp::Sum, {"line11_1"}},
    {"line12", RuleOp::Net, {"line8", "line11"}},
};

class FormT1005 : public CreditCopy {
 public:
  using CreditCopy::CreditCopy;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // The year stays as typed ("07").
  void init_value() override {
    if (FieldData* f = field("line6084")) f->noAutoClear = true;
  }
  ValueRefusal valueRefusal(const FieldData& f, std::string_view text) const override {
    // Clearing the year is always allowed.
    if (f.fieldName != "line6084" || text.empty()) return {};
    const int year = leadingInt(text);
    if (year < kFirstYear) return {"Line 6084 can't be prior to 2007."};
    if (year > Engine::currTaxYear % 100) return {"Line 6084 can't be greater than the current tax year."};
    return {};
  }

  // The whole amount in the year of death, when the date is given in full.
  void line5_cal() {
    auto given = [this](const char* part) { return static_cast<long>(fv(part, "ID")) != 0; };
    const bool died = given("deceased_year") && given("deceased_month") && given("deceased_day");
    result(died ? fv("line3") : std::min(fv("line3") * fv("line4"), kYearlyMost));
  }
  void line8_cal() { result(std::min(fv("line6") * fv("line7"), kLifetimeMost)); }
  void line14_cal() { result(std::min({fv("line5"), fv("line12"), fv("line13")})); }
};

class FormT1005s : public CreditFormTypeOf<FormT1005> {
 public:
  using CreditFormTypeOf::CreditFormTypeOf;
  void declareLinks() override {
    links("line5", {"ID+deceased_year", "ID+deceased_month", "ID+deceased_day", "line3", "line4"});
    links("line8", {"line6", "line7"});
    links("line14", {"line5", "line12", "line13"});
    declareRows<Rule>(*this, kRules);
  }
};

const CalcTable& FormT1005::calcTable() const {
  static const CalcTable t = creditCalcTableWithRows<FormT1005, kRules>(
      *creditForm("T1005"), CALC(FormT1005, line5), CALC(FormT1005, line8), CALC(FormT1005, line14));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T1005", FormT1005s);

}  // namespace qbl
