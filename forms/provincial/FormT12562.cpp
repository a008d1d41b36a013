// Form "T12562" (T1256-2): Manitoba employee share purchase tax credit. This
// year's amount, at most 27,000, is refundable and goes to MB479 line 6137;
// the rest of the credit available is set against Manitoba tax within what
// is left of the yearly limit (a preset line of the form) and goes to MB428
// line 6096. Built on first use; lines 6 and 14 come with the return.
#include <algorithm>

#include "forms/formkit.h"
#include "forms/provincial/creditforms.h"

namespace qbl {
namespace {

constexpr double kRefundableCap = 27000;
constexpr double kYearlyLimit = 67500;
constexpr double kSharesCap = 202500;

constexpr FieldDef money(const char* name, const char* label, const char* line) {
  return creditInner({name, FT_MONEY, label, line, 1});
}

constexpr FieldDef kFields[] = {
    outerColumn({"line6", FT_MONEY, "Refundable tax credit: line 6094 (maximum $27,000) (enter on line 6137 of Form "
                                    "MB479)",
                 "6", 1}),
    outerColumn({"line14", FT_MONEY, "Non-refundable tax credit: the least of lines 7, 10 and 13 (enter on line 6096 "
                                     "of Form MB428)",
                 "14", 1}),
    headed("Credit available", innerColumn(money("line1", "Unused credit from previous years", "1"))),
    innerColumn(money("line2", "Credit on shares acquired in the year", "2")),
    innerColumn(money("line3", "Credit on shares acquired by your plan in the year", "3")),
    innerColumn(money("line6094", "Line 2 plus line 3", "6094")),
    noRow(money("line6094_1", "Amount from line 6094", "")),
    outerColumn(money("line5", "Line 1 plus line 6094", "5")),
    outerColumn(money("line7", "Manitoba tax", "7")),
    innerColumn(money("line8", "Amount from line 5", "8")),
    innerColumn(money("line9", "Amount from line 6", "9")),
    noRow(money("line10_1", "Line 8 minus line 9", "")),
    outerColumn(money("line10", "Line 8 minus line 9", "10")),
    innerColumn(creditInner({"line11", FT_MONEY, "Yearly limit", "11", 1, 0, -1, amountText<kYearlyLimit>})),
    innerColumn(money("line12", "Amount from line 6", "12")),
    noRow(money("line13_1", "Line 11 minus line 12", "")),
    outerColumn(money("line13", "Line 11 minus line 12", "13")),
    innerColumn(money("line14_1", "Amount you choose to claim (leave blank for the largest claim)", "")),
    headed("Credit to carry forward", innerColumn(money("line15", "Amount from line 10", "15"))),
    innerColumn(money("line16", "Amount from line 14", "16")),
    outerColumn(money("line17", "Line 15 minus line 16: unused credit to carry forward", "17")),
    headed("Date", creditInner({"year", FT_YEAR, "Year", "", 1})),
    creditInner({"month", FT_MONTH, "Month", "", 1}),
    creditInner({"day", FT_DAY, "Day", "", 1}),
};

constexpr Rule kRules[] = {
    {"line6094", RuleOp::Sum, {"line2", "line3"}},
    {"line6094_1", RuleOp::Sum, {"line6094"}},
    {"line5", RuleOp::Sum, {"line1", "line6094_1"}},
    {"line8", RuleOp::Sum, {"line5"}},
    {"line9", RuleOp::Sum, {"line6"}},
    {"line10_1", RuleOp::Net, {"line8", "line9"}},
    {"line10", RuleOp::Sum, {"line10_1"}},
    {"line12", RuleOp::Sum, {"line6"}},
    {"line13_1", RuleOp::Net, {"line11", "line12"}},
    {"line13", RuleOp::Sum, {"line13_1"}},
    {"line15", RuleOp::Sum, {"line10"}},
    {"line16", RuleOp::Sum, {"line14"}},
    {"line17", RuleOp::Net, {"line15", "line16"}},
};

struct Cap {
  const char* field;
  double most;
  const char* message;
};
constexpr Cap kCaps[] = {
    {"line2", kSharesCap, "Can't be more than $202,500.00."},
    {"line3", kRefundableCap, "Can't be more than $27,000."},
};

class FormT1256_2 : public CreditCopy {
 public:
  using CreditCopy::CreditCopy;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void init_value() override {
    keepEnteredZero("line14_1");
    // The room left under the yearly limit reads only this copy: worked out
    // now, not at the first purchase, so a credit carried forward alone is
    // claimed as it is once the file is read back.
    if (FieldData* f = field("line13_1")) f->calculate();
  }
  ValueRefusal valueRefusal(const FieldData& f, std::string_view text) const override {
    for (const Cap& c : kCaps)
      if (f.fieldName == c.field && leadingNumber(text) > c.most) return {c.message};
    return {};
  }

  void line6_cal() { result(std::min(fv("line6094_1"), kRefundableCap)); }
  void line14_cal() { result(withinLimit(std::min({fv("line7"), fv("line10"), fv("line13")}), "line14_1")); }
};

class FormT1256_2s : public CreditFormTypeOf<FormT1256_2> {
 public:
  using CreditFormTypeOf::CreditFormTypeOf;
  void declareLinks() override {
    links("line6", {"line6094_1"});
    links("line14", {"line7", "line10", "line13", "line14_1"});
    declareRows<Rule>(*this, kRules);
  }
};

const CalcTable& FormT1256_2::calcTable() const {
  static const CalcTable t = creditCalcTableWithRows<FormT1256_2, kRules>(
      *creditForm("T12562"), CALC(FormT1256_2, line6), CALC(FormT1256_2, line14));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T12562", FormT1256_2s);

}  // namespace qbl
