// Form "T4164": Manitoba odour-control tax credit. 10 % (a preset line of the
// form) of the cost of odour-control property on line 6132, plus the credit
// allocated from a partnership. Line 5 goes to MB479 line 6134. Built on
// first use; line 6132 comes with the return, for the e-file map and the
// review to read.
#include "forms/formkit.h"
#include "forms/provincial/creditforms.h"

namespace qbl {
namespace {

constexpr FieldDef inner(FieldDef d) { return creditInner(d); }

constexpr FieldDef kFields[] = {
    outerColumn({"line5", FT_MONEY, "Odour-control tax credit: line 4 plus line 1 (enter on line 6134 of Form MB479)",
                 "5", 1}),
    headed("Calculation of the credit",
           innerColumn({"line6132", FT_MONEY, "Cost of eligible odour-control property acquired in the year", "6132",
                        1})),
    inner(innerColumn({"line1", FT_MONEY, "Odour-control tax credit allocated from a partnership", "1", 1})),
    inner(innerColumn({"line3", FT_PERCENT, "Rate", "3", 1, 0, 0, "10"})),
    inner(outerColumn({"line4", FT_MONEY, "Line 6132 multiplied by line 3", "4", 1})),
    inner(noRow({"line4_1", FT_MONEY, "Line 6132 multiplied by line 3", "", 1})),
    headed("Date", inner({"year", FT_YEAR, "Year", "", 1})),
    inner({"month", FT_MONTH, "Month", "", 1}),
    inner({"day", FT_DAY, "Day", "", 1}),
};

constexpr Rule kRules[] = {
    {"line4_1", RuleOp::Product, {"line6132", "line3"}},
    {"line4", RuleOp::Sum, {"line4_1"}},
    {"line5", RuleOp::Sum, {"line4", "line1"}},
};

class FormT4164 : public CreditCopy {
 public:
  using CreditCopy::CreditCopy;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
};

class FormT4164s : public CreditFormTypeOf<FormT4164> {
 public:
  using CreditFormTypeOf::CreditFormTypeOf;
  void declareLinks() override { declareRows<Rule>(*this, kRules); }
};

const CalcTable& FormT4164::calcTable() const {
  static const CalcTable t = creditCalcTableWithRows<FormT4164, kRules>(*creditForm("T4164"));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T4164", FormT4164s);

}  // namespace qbl
