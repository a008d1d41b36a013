// Form "NB428MJ": New Brunswick tax of a person who allocates income among
// jurisdictions. The common run (the whole taxable income on the province's
// chart, the share, the resident's credits given back) is the 428 family's MJ
// variant on the province's row; here are the form's fields and its tail:
// the spouse's reduction left over, the low-income tax reduction as "NB428"
// computes it (for a resident only), the political contribution credit, the
// capped venture credit, the credit of "T1258", and the reduction left over
// that the spouse's form takes.
#include "forms/provincial/coupleclaims.h"
#include "forms/provincial/closingNB.h"
#include "MJ/head428mj.h"

namespace qbl {
namespace {

using closingNB::kClose;
using closingNB::kNB;
constexpr std::size_t kRow = rowIndex428("NB");

constexpr FieldDef kTailRows[] = {
    // Page 1 ends with the foreign tax credit and the tax after it.
    outerColumn(money("line27", "Provincial foreign tax credit (Form T2036)", "27", 1)),
    outerColumn(money("line28", "Line 26 minus line 27", "28", 1)),

    // Page 2: the low-income tax reduction.
    headed("New Brunswick tax", outerColumn(money("line29", "Enter the amount from line 28", "29", 2))),
    {"spouse_in_prison", FT_TEXT, "Your spouse was confined to a prison for more than 90 days", "", 2},
    {"line6156", FT_MONEY, "Unused low-income tax reduction transferred from your spouse", "6156", 2, 0, -1, nullptr,
     FF_SPOUSE},
    outerColumn(money("line31", "Line 29 minus line 6156", "31", 2)),
};

// After the family income chart.
constexpr FieldDef kReductionFields[] = {
    headed("New Brunswick low-income tax reduction", outerColumn(money("line37", "Adjusted family net income", "37", 2))),
    outerColumn(money("line38", "Enter the amount from line 31", "38", 2)),
    innerColumn(money("line6157", "Basic reduction", "6157", 2, 0)),
    innerColumn(money("line6158", "Reduction for your spouse", "6158", 2, 0)),
    innerColumn(money("line6159", "Reduction for an eligible dependant", "6159", 2, 0)),
    innerColumn(money("line42", "Add lines 6157 to 6159 (maximum $1,282)", "42", 2)),
    innerColumn(money("line43", "Enter the amount from line 37", "43", 2)),
    innerColumn(money("line44", "Base amount", "44", 2, -1, amountText<kClose.reductionThreshold>)),
    innerColumn(money("line45", "Line 43 minus line 44", "45", 2)),
    innerColumn({"line46", FT_PERCENT, "Rate", "46", 2, 0, 0, amountText<kClose.reductionRate>}),
    innerColumn(money("line47", "Multiply line 45 by line 46", "47", 2)),
    noRow(money("line47_1", "Multiply line 45 by line 46", "", 2)),
    outerColumn(money("line48", "New Brunswick low-income tax reduction", "48", 2)),
    noRow(money("line48_1", "Line 42 minus line 47", "", 2)),
    outerColumn(money("line49", "Line 38 minus line 48", "49", 2)),

    // Page 3: the closing credits and the reduction left over.
    headed("New Brunswick tax after credits", outerColumn(money("line50", "Enter the amount from line 49", "50", 3))),
    innerColumn(money("line6155", "New Brunswick political contributions made in 2017", "6155", 3, 0)),
    outerColumn(money("line52", "New Brunswick political contribution tax credit", "52", 3)),
    outerColumn(money("line53", "Line 50 minus line 52", "53", 3)),
    outerColumn(money("line6167", "Labour-sponsored venture capital tax credit", "6167", 3)),
    outerColumn(money("line55", "Line 53 minus line 6167", "55", 3)),
    outerColumn(money("line56", "Small business investor tax credit (Form T1258)", "56", 3)),
    outerColumn(money("line57", "New Brunswick tax", "57", 3)),
    headed("Unused low-income tax reduction for your spouse",
           innerColumn(money("line58", "Enter the amount from line 48", "58", 3))),
    innerColumn(money("line59", "Enter the amount from line 38", "59", 3)),
    outerColumn(money("line60", "Line 58 minus line 59", "60", 3)),
};

constexpr auto kFields =
    joinFields(headRows428MJ<kRow, false>(), kTailRows, closingNB::familyRows<32, 2>(), kReductionFields);

using Family = FamilyIncomeChart<32>;

constexpr closingNB::Lines kReduction = {.family = "line37", .familyChart = 32, .total = "line42"};
constexpr auto kReductionRows = closingNB::reductionRows<kReduction>();

constexpr Rule kRows[] = {
    {"line28", RuleOp::Net, {"line26", "line27"}},
    {"line29", RuleOp::Sum, {"line28"}},
    {"line31", RuleOp::Net, {"line29", "line6156"}},
    {"line38", RuleOp::Sum, {"line31"}},
    {"line43", RuleOp::Sum, {"line37"}},
    {"line45", RuleOp::Net, {"line43", "line44"}},
    {"line47_1", RuleOp::Product, {"line45", "line46"}},
    {"line47", RuleOp::Sum, {"line47_1"}},
    {"line48", RuleOp::Sum, {"line48_1"}},
    {"line49", RuleOp::Net, {"line38", "line48"}},
    {"line50", RuleOp::Sum, {"line49"}},
    {"line53", RuleOp::Net, {"line50", "line52"}},
    {"line55", RuleOp::Net, {"line53", "line6167"}},
    {"line57", RuleOp::Net, {"line55", "line56"}},
    {"line58", RuleOp::Sum, {"line48"}},
    {"line59", RuleOp::Sum, {"line38"}},
    {"line60", RuleOp::Net, {"line58", "line59"}},
};

constexpr Line428 kLines[] = {
    // A spouse field: the other return's reduction left over, on the form it files.
    {"line6156", [](const Form428& c) { c.result(spouseLine(c, "line60", "line79")); }, {},
     [](FormBase& t, std::string_view f, const Rates428& r, const Roles428&) {
       declareSpouseLine(t, f, r.code, "line60", "line79");
     }},
    {"line48_1",
     [](const Form428& c) {
       if (!c.resident()) return c.resultText("0");
       c.result(std::max(0.0, c.fv("line42") - c.fv("line47")));
     },
     {"line42", "line47", shared428::kProvince}},
    {"line52", [](const Form428& c) { c.politicalCredit(kClose.political, "line6155", "line52"); }, {},
     [](FormBase& t, std::string_view f, const Rates428&, const Roles428& k) {
       declarePolitical(t, f, "line6155", "line52", k.worksheet);
     }},
};

class FormNB428MJ : public Member428MJ<FormNB428MJ, kRow, kFields, kLines, kReductionRows, Family::kSpouseUccb, Family::kRules, kRows> {
 public:
  using Member428MJ::Member428MJ;
  void init_value() override {
    Form428MJ::init_value();
    field("line6157")->setFieldValue(amountText<kClose.reduction>);
  }
  bool form_validate(FieldData& f) override { return closingNB::validate(*this, f); }
  void Form_Change(FieldData& f) override { undoClaimTheSpouseMade(*this, f, "NB", "line6157"); }
};

}  // namespace

QBL_MEMBER_428MJ("NB", FormNB428MJ);

}  // namespace qbl
