// Form "NL428MJ": Newfoundland and Labrador tax of a person who allocates
// income among jurisdictions. The common run (the whole taxable income on the
// province's chart, the share, the resident's credits given back) is the 428
// family's MJ variant on the province's row; here are the form's fields and
// its tail: the political contribution credit, the credits of "T1272" and
// "T1297", the low-income tax reduction as "NL428" computes it (its left-over
// part passed between the returns of a couple) and the worksheet's levy.
#include <array>
#include <string>

#include "forms/provincial/coupleclaims.h"
#include "forms/provincial/closingNL.h"
#include "MJ/head428mj.h"

namespace qbl {
namespace {

using closingNL::kClose;
using closingNL::kNL;
constexpr std::size_t kRow = rowIndex428("NL");
constexpr int kLevyRows = static_cast<int>(kClose.levy.size());

constexpr FieldDef kTailRows[] = {
    // Page 2: the tax after the share, the credits against it.
    headed("Newfoundland and Labrador tax", outerColumn(money("line27", "Enter the amount from line 26", "27", 2))),
    outerColumn(money("line28", "Provincial foreign tax credit (Form T2036)", "28", 2)),
    outerColumn(money("line29", "Line 27 minus line 28", "29", 2)),
    innerColumn(money("line6175", "Political contributions made in 2017", "6175", 2, 0)),
    outerColumn(money("line31", "Newfoundland and Labrador political contribution tax credit", "31", 2)),
    outerColumn(money("line32", "Line 29 minus line 31", "32", 2)),
    outerColumn(money("line33", "Newfoundland and Labrador direct equity tax credit (Form T1272)", "33", 2)),
    outerColumn(money("line34", "Line 32 minus line 33", "34", 2)),
    outerColumn(money("line35", "Newfoundland and Labrador resort property investment tax credit (Form T1297)", "35",
                      2)),
    outerColumn(money("line36", "Line 34 minus line 35", "36", 2)),
    innerColumn(money("line6190", "Newfoundland and Labrador venture capital tax credit", "6190", 2)),
    innerColumn(money("line38", "Unused venture capital tax credit from previous years", "38", 2)),
    noRow(money("line39_1", "Add lines 6190 and 38", "", 2)),
    outerColumn(money("line39", "Add lines 6190 and 38", "39", 2)),
    outerColumn(money("line40", "Line 36 minus line 39", "40", 2)),
    {"line6186", FT_MONEY, "Unused low-income tax reduction transferred from your spouse", "6186", 2, 0, -1, nullptr,
     FF_SPOUSE},
    outerColumn(money("line42", "Line 40 minus line 6186", "42", 2)),
};

// After the family income chart.
constexpr FieldDef kReductionFields[] = {
    outerColumn(money("line48", "Adjusted family net income", "48", 2)),

    // Page 3: the low-income tax reduction, the levy and the final line.
    headed("Newfoundland and Labrador low-income tax reduction",
           outerColumn(money("line49", "Enter the amount from line 42", "49", 3))),
    innerColumn(money("line6187", "Basic reduction", "6187", 3, 0)),
    innerColumn(money("line6188", "Reduction for your spouse", "6188", 3, 0)),
    innerColumn(money("line6189", "Reduction for an eligible dependant", "6189", 3, 0)),
    innerColumn(money("line53", "Add lines 6187 to 6189", "53", 3)),
    innerColumn(money("line54", "Enter the amount from line 48", "54", 3)),
    innerColumn(money("line55", "Threshold", "55", 3)),
    innerColumn(money("line56", "Line 54 minus line 55", "56", 3)),
    innerColumn({"line57", FT_PERCENT, "Rate", "57", 3, 0, 0, amountText<kClose.reductionRate>}),
    noRow(money("line58_1", "Multiply line 56 by line 57", "", 3)),
    innerColumn(money("line58", "Multiply line 56 by line 57", "58", 3)),
    noRow(money("line59_1", "Line 53 minus line 58", "", 3)),
    outerColumn(money("line59", "Newfoundland and Labrador low-income tax reduction", "59", 3)),
    outerColumn(money("line60", "Line 49 minus line 59", "60", 3)),
    outerColumn(money("line61", "Newfoundland and Labrador temporary deficit reduction levy", "61", 3)),
    outerColumn(money("line62", "Newfoundland and Labrador tax", "62", 3)),
    headed("Unused low-income tax reduction", innerColumn(money("line63", "Enter the amount from line 59", "63", 3))),
    innerColumn(money("line64", "Enter the amount from line 42", "64", 3)),
    outerColumn(money("line65", "Line 63 minus line 64: the reduction your spouse can claim", "65", 3)),
};

constexpr auto kFields =
    joinFields(headRows428MJ<kRow, true>(), kTailRows, closingNL::familyRows<43, 2>(), kReductionFields);

using Family = FamilyIncomeChart<43>;

constexpr closingNL::Lines kReduction = {.family = "line48", .familyChart = 43, .dependant = "T2203+NL_line5816",
                                         .threshold = "line55"};
constexpr auto kReductionRows = closingNL::reductionRows<kReduction>();

constexpr Rule kRows[] = {
    {"line27", RuleOp::Sum, {"line26"}},
    // A foreign tax credit above the tax leaves a negative line 29 that line 32 absorbs.
    {"line29", RuleOp::Less, {"line27", "line28"}},
    {"line32", RuleOp::Net, {"line29", "line31"}},
    {"line34", RuleOp::Net, {"line32", "line33"}},
    {"line36", RuleOp::Net, {"line34", "line35"}},
    {"line39_1", RuleOp::Sum, {"line6190", "line38"}},
    {"line39", RuleOp::Sum, {"line39_1"}},
    {"line40", RuleOp::Net, {"line36", "line39"}},
    {"line42", RuleOp::Net, {"line40", "line6186"}},
    {"line49", RuleOp::Sum, {"line42"}},
    {"line53", RuleOp::Sum, {"line6187", "line6188", "line6189"}},
    {"line54", RuleOp::Sum, {"line48"}},
    {"line56", RuleOp::Net, {"line54", "line55"}},
    {"line58_1", RuleOp::Product, {"line56", "line57"}},
    {"line58", RuleOp::Sum, {"line58_1"}},
    {"line59", RuleOp::Sum, {"line59_1"}},
    {"line60", RuleOp::Net, {"line49", "line59"}},
    {"line62", RuleOp::Sum, {"line60", "line61"}},
    {"line63", RuleOp::Sum, {"line59"}},
    {"line64", RuleOp::Sum, {"line42"}},
    {"line65", RuleOp::Net, {"line63", "line64"}},
};

// The worksheet's levy of each band, named once.
const std::array<std::string, kLevyRows> kLevyFields = [] {
  std::array<std::string, kLevyRows> fields;
  for (int row = 1; row <= kLevyRows; ++row)
    fields[static_cast<std::size_t>(row - 1)] = "NLTDRI_col4_line" + std::to_string(row);
  return fields;
}();

constexpr Line428 kLines[] = {
    {"line31", [](const Form428& c) { c.politicalCredit(kClose.political, "line6175", "line31"); }, {},
     [](FormBase& t, std::string_view f, const Rates428&, const Roles428& k) {
       declarePolitical(t, f, "line6175", "line31", k.worksheet);
     }},
    // A spouse field: the other return's reduction left over on its own twin,
    // 0 for a spouse who files none (the resident form's line 89 is not it).
    {"line6186", [](const Form428& c) { c.result(c.fv("line65", "NL428MJ")); }, {},
     [](FormBase& t, std::string_view f, const Rates428&, const Roles428&) {
       t.add_field_src(f, "line65", "NL428MJ");
     }},
    {"line59_1",
     [](const Form428& c) {
       if (!c.resident()) return c.resultText("0");
       c.result(std::max(0.0, c.fv("line53") - c.fv("line58")));
     },
     {"line53", "line58", shared428::kProvince}},
    // The levy: the worksheet's band that holds taxable income.
    {"line61",
     [](const Form428& c) {
       if (!c.resident()) return c.resultText("0");
       double v = 0;
       for (const std::string& levy : kLevyFields) v += c.fv(levy, c.roles().worksheet);
       c.result(v);
     },
     {shared428::kProvince},
     [](FormBase& t, std::string_view f, const Rates428&, const Roles428& k) {
       for (const std::string& levy : kLevyFields) t.add_field_src(f, levy, k.worksheet);
     }},
};

class FormNL428MJ : public Member428MJ<FormNL428MJ, kRow, kFields, kLines, kReductionRows, Family::kSpouseUccb, Family::kRules, kRows> {
 public:
  using Member428MJ::Member428MJ;
  void init_value() override {
    Form428MJ::init_value();
    field("line55")->setFieldValue(amountText<kClose.thresholdSingle>);
    field("line6187")->setFieldValue(amountText<kClose.reductionBasic>);
  }
  bool form_validate(FieldData& f) override { return closingNL::validate(*this, f); }
  void Form_Change(FieldData& f) override { undoClaimTheSpouseMade(*this, f, "NL", "line6187"); }
};

}  // namespace

QBL_MEMBER_428MJ("NL", FormNL428MJ);

}  // namespace qbl
