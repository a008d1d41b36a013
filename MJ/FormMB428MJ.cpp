// Form "MB428MJ": Manitoba tax of a person who allocates income among
// jurisdictions. The common run (the whole taxable income on the province's
// chart, the share, the resident's credits given back) is the 428 family's MJ
// variant on the province's row; here are the form's fields and its tail:
// the political contribution credit, the capped labour-sponsored funds
// credit, the foreign tax credit withheld under minimum tax, the credits of
// the province's credit forms one after another, and the family tax benefit
// as "MB428" carries it, which the T2203 Manitoba section takes.
#include "forms/provincial/closingMB.h"
#include "MJ/head428mj.h"

namespace qbl {
namespace {

using closingMB::kClose;
using closingMB::kMB;
constexpr std::size_t kRow = rowIndex428("MB");

constexpr FieldDef kTailRows[] = {
    // Page 2: the tax after the share and the credits against it.
    headed("Manitoba tax", outerColumn(money("line27", "Enter the amount from line 26", "27", 2))),
    innerColumn(money("line6140", "Manitoba political contributions made in 2017", "6140", 2, 0)),
    outerColumn(money("line29", "Manitoba political contribution tax credit", "29", 2)),
    outerColumn(money("line30", "Line 27 minus line 29", "30", 2)),
    outerColumn(money("line6080", "Labour-sponsored funds tax credit (maximum $1,800)", "6080", 2)),
    outerColumn(money("line32", "Line 30 minus line 6080", "32", 2)),
    outerColumn(money("line33", "Provincial foreign tax credit (Form T2036)", "33", 2)),
    outerColumn(money("line34", "Line 32 minus line 33", "34", 2)),
    outerColumn(money("line6085", "Community enterprise development tax credit (Form T1256)", "6085", 2)),
    outerColumn(money("line36", "Line 34 minus line 6085", "36", 2)),
    outerColumn(money("line6092", "Tax credit from Form T1256-1", "6092", 2)),
    outerColumn(money("line38", "Line 36 minus line 6092", "38", 2)),
    outerColumn(money("line6096", "Tax credit from Form T1256-2", "6096", 2)),
    outerColumn(money("line40", "Line 38 minus line 6096", "40", 2)),
    outerColumn(money("line6083", "Mineral exploration tax credit (Form T1241)", "6083", 2)),
    outerColumn(money("line42", "Line 40 minus line 6083", "42", 2)),
    outerColumn(money("line6086", "Tax credit from Form T1005", "6086", 2)),
    outerColumn(money("line44", "Manitoba tax", "44", 2)),
};

// The family tax benefit: the credit amounts it tests are the T2203
// Manitoba section's, the spouse's amounts those of "MB(S2)MJ".
constexpr closingMB::Lines kBenefit = {.basic = "A_line1",
                                       .spouse = "A_line2",
                                       .dependant = "A_line3",
                                       .age = "A_line4",
                                       .total = "A_line10",
                                       .income = "A_line11_1",
                                       .incomeBase = "A_line11",
                                       .benefit = "A_line12",
                                       .spouseAmount = "T2203+MB_line5812",
                                       .dependantAmount = "T2203+MB_line5816",
                                       .spouseAge = "line1",
                                       .spouseNeeds = "line8_1",
                                       .spouseDisability = "line3",
                                       .spouseOther = "line4"};

constexpr auto kFields = joinFields(headRows428MJ<kRow, true>(), kTailRows,
                                    closingMB::benefitFields<kBenefit>("Manitoba family tax benefit"),
                                    closingMB::kChildRows);

constexpr auto kBenefitLines = closingMB::benefitTerms<kBenefit>();
constexpr SumLine kSums[] = {{kBenefit.total, kBenefitLines}};
constexpr auto kBenefitRules = closingMB::benefitRules<kBenefit>();
constexpr auto kBenefitRows = closingMB::benefitRows<kBenefit>();

constexpr Rule kRows[] = {
    {"line27", RuleOp::Sum, {"line26"}},
    {"line30", RuleOp::Net, {"line27", "line29"}},
    {"line32", RuleOp::Net, {"line30", "line6080"}},
    {"line34", RuleOp::Net, {"line32", "line33"}},
    {"line36", RuleOp::Net, {"line34", "line6085"}},
    {"line38", RuleOp::Net, {"line36", "line6092"}},
    {"line40", RuleOp::Net, {"line38", "line6096"}},
    {"line42", RuleOp::Net, {"line40", "line6083"}},
    {"line44", RuleOp::Net, {"line42", "line6086"}},
};

constexpr Line428 kLines[] = {
    {"line29", [](const Form428& c) { c.politicalCredit(kClose.political, "line6140", "line29"); }, {},
     [](FormBase& t, std::string_view f, const Rates428&, const Roles428& k) {
       declarePolitical(t, f, "line6140", "line29", k.worksheet);
     }},
    // No foreign tax credit in a year the minimum tax is added; a resident's only.
    {"line33",
     [](const Form428& c) {
       if (!c.resident() || c.fv("line17") != 0) return c.resultText("0");
       shared428::foreign(c);
     },
     {"line17", shared428::kProvince},
     shared428::declareForeign},
};

class FormMB428MJ : public Member428MJ<FormMB428MJ, kRow, kFields, kSums, kLines, kBenefitRows, kRows, kBenefitRules> {
 public:
  using Member428MJ::Member428MJ;
  // The foreign tax credit is computed here, not by the common run.
  static constexpr std::string_view kOwnRun[] = {"line33"};

  void init_value() override {
    Form428MJ::init_value();
    closingMB::startBasic(*this, kBenefit.basic);
  }
  bool form_validate(FieldData& f) override { return closingMB::validate(*this, f); }
};

}  // namespace

QBL_MEMBER_428MJ("MB", FormMB428MJ);

}  // namespace qbl
