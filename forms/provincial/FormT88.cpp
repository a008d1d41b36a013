// Form "T88": a British Columbia resident's mining exploration tax credit.
// Two columns of exploration expenses give a credit each (20 % and 10 %); the
// partnership schedule's credit ("T1249") is added whole. The total and its
// partnership part go to BC479; both exist before the form is switched on,
// so a partnership credit reaches BC479 all the same.
#include "forms/provincial/bcmining.h"

namespace qbl {
namespace {

using namespace bcmining;

constexpr FieldDef kIdRows[] = {
    headed("Identification", inner(creditNameField())),
    text("address", "Address", 1),
    inner(creditSinField()),
    text("certificate_number", "Certificate number", 1),
};
constexpr auto kProjects = projectRows(1);
constexpr auto kExpenses = expenseRows(2);
constexpr FieldDef kOther[] = {text("other_expenses", "Other expenses (specify)", 2)};
constexpr auto kTotalRows = totalRows(2);
constexpr auto kCredits = creditRows(2);
constexpr FieldDef kTail[] = {
    headed("Mining exploration tax credit",
           innerColumn({"line20", FT_MONEY, "Credit on column 1 (line 14)", "20", 2})),
    innerColumn({"line21", FT_MONEY, "Credit on column 2 (line 19)", "21", 2}),
    innerColumn({"line22", FT_MONEY, "Credit from a partnership (form T1249)", "22", 2}),
    outerColumn({"line23", FT_MONEY, "Mining exploration tax credit: lines 20 to 22 (line 6051 of form BC479)", "23", 2}),
    headed("Date", inner({"year", FT_YEAR, "Year", "", 2})),
    inner({"month", FT_MONTH, "Month", "", 2}),
    inner({"day", FT_DAY, "Day", "", 2}),
};
constexpr auto kFields = joinFields(kIdRows, kProjects, kExpenses, kOther, kTotalRows, kCredits, kTail);

// Lines 20 and 21 come with the form; lines 22 and 23 exist from creation.
constexpr Rule kRules[] = {
    {"line20", RuleOp::Sum, {"line14"}},
    {"line21", RuleOp::Sum, {"line19"}},
    {"line22", RuleOp::Sum, {creditSource<"T88+line22">}},
    {"line23", RuleOp::Sum, {"line20", "line21", "line22"}},
};
constexpr std::size_t kFirstOuterRule = 2;

class FormT88 : public CreditCopy {
 public:
  using CreditCopy::CreditCopy;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
};

class FormT88s : public CreditFormTypeOf<FormT88> {
 public:
  using CreditFormTypeOf::CreditFormTypeOf;

 protected:
  void declareOuterLinks() override { declareRows<Rule>(*this, std::span(kRules).subspan(kFirstOuterRule)); }
  void declareLinks() override {
    declareColumns(*this);
    declareRows<Rule>(*this, std::span(kRules).first(kFirstOuterRule));
  }
};

const CalcTable& FormT88::calcTable() const {
  static const CalcTable t = bcmining::calcTable<FormT88, kRules>(*creditForm("T88"));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T88", FormT88s);

}  // namespace qbl
