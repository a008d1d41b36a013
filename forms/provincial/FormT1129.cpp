// Form "T1129": Newfoundland and Labrador research and development tax credit
// for individuals. 15 % of the eligible expenditures plus the credits
// allocated from partnerships and trusts; line 6 goes to T1 line 479. Built
// on first use; line 6 comes with the return.
#include "forms/formkit.h"
#include "forms/provincial/creditforms.h"

namespace qbl {
namespace {

constexpr FieldDef inner(FieldDef d) { return creditInner(d); }

constexpr double kRate = 0.15;

constexpr FieldDef money(const char* name, const char* label, const char* line) {
  return inner({name, FT_MONEY, label, line, 1});
}

constexpr FieldDef kFields[] = {
    outerColumn({"line6", FT_MONEY, "Research and development tax credit: line 2 plus line 5 (enter on line 479 of "
                                    "your return)",
                 "6", 1}),
    headed("Calculation of the credit",
           innerColumn(money("line1", "Eligible expenditures for research in Newfoundland and Labrador", "1"))),
    outerColumn(money("line2", "Line 1 multiplied by 15%", "2")),
    noRow(money("line2_1", "Amount from line 1", "")),
    innerColumn(money("line3", "Credit allocated from a partnership", "3")),
    innerColumn(money("line4", "Credit allocated from a trust", "4")),
    outerColumn(money("line5", "Line 3 plus line 4", "5")),
    noRow(money("line5_1", "Line 3 plus line 4", "")),
};

constexpr Rule kRules[] = {
    {"line2_1", RuleOp::Sum, {"line1"}},
    {"line2", RuleOp::Sum, {"line2_1"}, kRate},
    {"line5_1", RuleOp::Sum, {"line3", "line4"}},
    {"line5", RuleOp::Sum, {"line5_1"}},
    {"line6", RuleOp::Sum, {"line2", "line5"}},
};

class FormT1129 : public CreditCopy {
 public:
  using CreditCopy::CreditCopy;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
};

class FormT1129s : public CreditFormTypeOf<FormT1129> {
 public:
  using CreditFormTypeOf::CreditFormTypeOf;
  void declareLinks() override { declareRows<Rule>(*this, kRules); }
};

const CalcTable& FormT1129::calcTable() const {
  static const CalcTable t = creditCalcTableWithRows<FormT1129, kRules>(*creditForm("T1129"));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T1129", FormT1129s);

}  // namespace qbl
