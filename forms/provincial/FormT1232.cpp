// Form "T1232": Yukon research and development tax credit. 15 % of one
// amount and 5 % of another, plus two amounts taken as they are; not limited
// by tax. Line 8 goes to YT479 line 6389. Built on first use.
#include "forms/formkit.h"
#include "forms/provincial/creditforms.h"

namespace qbl {
namespace {

constexpr FieldDef inner(FieldDef d) { return creditInner(d); }

constexpr double kRate = 0.15;         // eligible expenditures
constexpr double kContractRate = 0.05; // contributions to a research institute

constexpr FieldDef money(const char* name, const char* label, const char* line) {
  return inner({name, FT_MONEY, label, line, 1});
}

constexpr FieldDef kFields[] = {
    outerColumn({"line8", FT_MONEY, "Yukon research and development tax credit: line 4 plus line 7 (enter on line "
                                    "6389 of Form YT479)",
                 "8", 1}),
    headed("Identification", inner(creditNameField())),
    inner({"address", FT_TEXT, "Address", "", 1}),
    inner(creditSinField()),
    headed("Calculation of the credit",
           innerColumn(money("line1", "Eligible expenditures for scientific research in Yukon", "1"))),
    noRow(money("line2_1", "Amount from line 1", "")),
    outerColumn(money("line2", "Line 1 multiplied by 15%", "2")),
    innerColumn(money("line3_1", "Eligible expenditures paid to Yukon College", "3")),
    outerColumn(money("line3", "Line 3 amount multiplied by 5%", "3")),
    noRow(money("line4_1", "Line 2 plus line 3", "")),
    outerColumn(money("line4", "Line 2 plus line 3", "4")),
    innerColumn(money("line5", "Credit allocated from a partnership", "5")),
    innerColumn(money("line6", "Credit allocated from a trust", "6")),
    noRow(money("line7_1", "Line 5 plus line 6", "")),
    outerColumn(money("line7", "Line 5 plus line 6", "7")),
    headed("Date", inner({"year", FT_TEXT, "Year", "", 1})),
    inner({"month", FT_TEXT, "Month", "", 1}),
    inner({"day", FT_TEXT, "Day", "", 1}),
};

constexpr Rule kRules[] = {
    {"line2_1", RuleOp::Sum, {"line1"}},
    {"line2", RuleOp::Sum, {"line2_1"}, kRate},
    {"line3", RuleOp::Sum, {"line3_1"}, kContractRate},
    {"line4_1", RuleOp::Sum, {"line2", "line3"}},
    {"line4", RuleOp::Sum, {"line4_1"}},
    {"line7_1", RuleOp::Sum, {"line5", "line6"}},
    {"line7", RuleOp::Sum, {"line7_1"}},
    {"line8", RuleOp::Sum, {"line4", "line7"}},
};

class FormT1232 : public CreditCopy {
 public:
  using CreditCopy::CreditCopy;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
};

class FormT1232s : public CreditFormTypeOf<FormT1232> {
 public:
  using CreditFormTypeOf::CreditFormTypeOf;
  void declareLinks() override {
    // The links come from the same kRules that the calculation table is built from, so a changed
    // rule alters both together and needs no second edit here.
    declareRows<Rule>(*this, kRules);
  }
};

const CalcTable& FormT1232::calcTable() const {
  // Built once, on the first call, and then shared by all copies of the form. The key passed to
  // creditForm must have an entry, since the result is dereferenced.
  static const CalcTable t = creditCalcTableWithRows<FormT1232, kRules>(*creditForm("T1232"));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T1232", FormT1232s);

}  // namespace qbl
