// Form "T1249": the partnership schedule of the British Columbia mining
// exploration tax credit. The partnership's two columns give its credit; the
// person's share of it (line 22) goes to line 22 of "T88".
#include "forms/provincial/bcmining.h"

namespace qbl {
namespace {

using namespace bcmining;

// The second period reuses the names of the first with a 1 at the end, so the two sets of dates
// stay separate cells.
constexpr FieldDef kPeriod[] = {
    headed("Fiscal period", inner({"fiscal_from_year", FT_YEAR, "From: year", "", 1})),
    inner({"fiscal_from_month", FT_MONTH, "From: month", "", 1}),
    inner({"fiscal_from_day", FT_DAY, "From: day", "", 1}),
    inner({"fiscal_to_year", FT_YEAR, "To: year", "", 1}),
    inner({"fiscal_to_month", FT_MONTH, "To: month", "", 1}),
    inner({"fiscal_to_day", FT_DAY, "To: day", "", 1}),
    headed("Identification", inner(creditNameField())),
    inner(creditSinField()),
    headed("Second fiscal period", inner({"fiscal_from_year1", FT_YEAR, "From: year", "", 1})),
    inner({"fiscal_from_month1", FT_MONTH, "From: month", "", 1}),
    inner({"fiscal_from_day1", FT_DAY, "From: day", "", 1}),
    inner({"fiscal_to_year1", FT_YEAR, "To: year", "", 1}),
    inner({"fiscal_to_month1", FT_MONTH, "To: month", "", 1}),
    inner({"fiscal_to_day1", FT_DAY, "To: day", "", 1}),
    headed("Partnership", text("name1", "Name of the partnership", 1)),
    text("HA_number", "Partnership's account number", 1),
    text("certificate_number", "Certificate number", 1),
};
// The groups up to the totals are asked for with 1 and the credit rows with 2, matching the cells
// written by hand beside them in kPeriod, kOther and kTail.
constexpr auto kProjects = projectRows(1);
constexpr auto kExpenses = expenseRows(1);
// The other expenses are listed; their total is entered on line 5.
constexpr FieldDef kOther[] = {
    headed("Other expenses", inGrid("other", text("description1", "Description", 1))),
    inGrid("other", text("description2", "Description", 1)),
    inGrid("other", text("description3", "Description", 1)),
    inGrid("other", text("description4", "Description", 1)),
    inGrid("other", money("amount1", "Amount", "", 1)),
    inGrid("other", money("amount2", "Amount", "", 1)),
    inGrid("other", money("amount3", "Amount", "", 1)),
    inGrid("other", money("amount4", "Amount", "", 1)),
};
constexpr auto kTotalRows = totalRows(1);
constexpr auto kCredits = creditRows(2);
constexpr FieldDef kTail[] = {
    headed("Partnership's credit", outerColumn(money("line20", "Partnership's credit: line 14 plus line 19", "20", 2))),
    innerColumn(inner({"line21", FT_PERCENT, "Your share of the partnership (%)", "21", 2, 0, 3})),
    outerColumn({"line22", FT_MONEY, "Your share of the credit: line 20 multiplied by line 21 (line 22 of form T88)",
                 "22", 2}),
};
// Joins the groups in the order given, which puts the other expenses between the shared expense
// rows and the totals. Rows added to a group need no count changed here.
constexpr auto kFields = joinFields(kPeriod, kProjects, kExpenses, kOther, kTotalRows, kCredits, kTail);

constexpr Rule kRules[] = {
    {"line20", RuleOp::Sum, {"line14", "line19"}},
    {"line22", RuleOp::Product, {"line20", "line21"}},
};

class FormT1249 : public CreditCopy {
 public:
  using CreditCopy::CreditCopy;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
};

class FormT1249s : public CreditFormTypeOf<FormT1249> {
 public:
  using CreditFormTypeOf::CreditFormTypeOf;

 protected:
  void declareLinks() override {
    declareColumns(*this);
    declareRows<Rule>(*this, kRules);
  }
};

const CalcTable& FormT1249::calcTable() const {
  // The namespace must be written out: inside this method the bare name would find the member
  // calcTable and hide the shared template.
  static const CalcTable t = bcmining::calcTable<FormT1249, kRules>(*creditForm("T1249"));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T1249", FormT1249s);

}  // namespace qbl
