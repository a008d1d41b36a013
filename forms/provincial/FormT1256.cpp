// Form "T1256": Manitoba community enterprise development tax credit. This
// year's amount (line 6845, at most 27,000) is refundable and goes to MB479
// line 6135; what is left of the credit available (at most 27,000 in all) is
// set against Manitoba tax and goes to MB428 line 6085. Built on first use;
// lines 4 and 7 come with the return.
#include <algorithm>

#include "forms/formkit.h"
#include "forms/provincial/creditforms.h"

namespace qbl {
namespace {

constexpr double kYearlyCap = 27000;

constexpr FieldDef money(const char* name, const char* label, const char* line) {
  return creditInner({name, FT_MONEY, label, line, 1});
}

constexpr FieldDef kFields[] = {
    outerColumn({"line4", FT_MONEY, "Refundable tax credit: amount from line 6845 (enter on line 6135 of Form MB479)",
                 "4", 1}),
    outerColumn({"line7", FT_MONEY, "Non-refundable tax credit: line 5 or line 6, whichever is less (enter on line "
                                    "6085 of Form MB428)",
                 "7", 1}),
    headed("Credit available", innerColumn(money("line1", "Unused credit from previous years", "1"))),
    innerColumn(money("line6845", "Tax credit from your T2CDTC slips for shares acquired in the year", "6845")),
    outerColumn(money("line3", "Line 1 plus line 6845 (maximum $27,000)", "3")),
    outerColumn(money("line5", "Line 3 minus line 4", "5")),
    outerColumn(money("line6", "Manitoba tax", "6")),
    innerColumn(money("line7_1", "Amount you choose to claim (leave blank for the largest claim)", "")),
    headed("Credit to carry forward", innerColumn(money("line8", "Amount from line 1", "8"))),
    innerColumn(money("line9", "Amount from line 7", "9")),
    outerColumn(money("line10", "Line 8 minus line 9: unused credit to carry forward", "10")),
    headed("Date", creditInner({"year", FT_YEAR, "Year", "", 1})),
    creditInner({"month", FT_MONTH, "Month", "", 1}),
    creditInner({"day", FT_DAY, "Day", "", 1}),
};

constexpr Rule kRules[] = {
    {"line4", RuleOp::Sum, {"line6845"}},
    {"line5", RuleOp::Net, {"line3", "line4"}},
    {"line8", RuleOp::Sum, {"line1"}},
    {"line9", RuleOp::Sum, {"line7"}},
    {"line10", RuleOp::Net, {"line8", "line9"}},
};

class FormT1256 : public CreditCopy {
 public:
  using CreditCopy::CreditCopy;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void init_value() override { keepEnteredZero("line7_1"); }
  ValueRefusal valueRefusal(const FieldData& f, std::string_view text) const override {
    if (f.fieldName != "line6845" || leadingNumber(text) <= kYearlyCap) return {};
    return {"Can't be more than $27,000.00."};
  }

  void line3_cal() { result(std::min(fv("line1") + fv("line6845"), kYearlyCap)); }
  // The lesser of credit and tax is found first, and the person's own choice is then applied to
  // that result.
  void line7_cal() { result(withinLimit(std::min(fv("line5"), fv("line6")), "line7_1")); }
};

class FormT1256s : public CreditFormTypeOf<FormT1256> {
 public:
  using CreditFormTypeOf::CreditFormTypeOf;
  void declareLinks() override {
    links("line3", {"line1", "line6845"});
    links("line7", {"line5", "line6", "line7_1"});
    declareRows<Rule>(*this, kRules);
  }
};

const CalcTable& FormT1256::calcTable() const {
  // A line computed by a method needs its CALC entry here as well as its links; the rules supply
  // the rest.
  static const CalcTable t = creditCalcTableWithRows<FormT1256, kRules>(*creditForm("T1256"), CALC(FormT1256, line3),
                                                                         CALC(FormT1256, line7));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T1256", FormT1256s);

}  // namespace qbl
