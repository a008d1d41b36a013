// Form "PE428MJ": Prince Edward Island tax for multiple jurisdictions. The
// chart and the common run come from the 428 engine in its multiple-
// jurisdiction variant on the island's row; here are the form's fields and
// its tail: the surtax and the low-income tax reduction at the island's
// share (with the part of the spouse's reduction the spouse cannot use), the
// foreign tax, political contribution and capped credits, the final line;
// the part of the person's own reduction left for the spouse, the
// volunteer firefighters' refundable credit and the young children's months
// that "T2203" takes.
#include <algorithm>

#include "MJ/form428mj.h"
#include "MJ/runorder428mj.h"
#include "engine/numtext.h"
#include "forms/provincial/coupleclaims.h"
#include "forms/provincial/familyincome.h"
#include "forms/provincial/form428.h"
#include "forms/provincial/rowsPE428.h"

namespace qbl {
namespace {

using pe428::kClose;
using pe428::kPE;
constexpr std::size_t kRow = rowIndex428("PE");

constexpr FieldDef percent4(const char* name, const char* label, const char* line, int page) {
  return {name, FT_PERCENT, label, line, page, 0, 4};
}

// Adjusted family net income, lines 37 to 41, without the RDSP amounts.
using Family = FamilyIncomeChart<37, FamilyTerms{.rdsp = false}>;

template <int Col>
constexpr std::array<FieldDef, 5> incomeColumn(const char* heading) {
  return {{headed(heading, innerColumn(money(kChartName<Col, 37>, "Net income", "37", 2))),
           innerColumn(money(kChartName<Col, 38>, "UCCB repayment", "38", 2)),
           innerColumn(money(kChartName<Col, 39>, "Add lines 37 and 38", "39", 2)),
           innerColumn(money(kChartName<Col, 40>, "UCCB income", "40", 2)),
           innerColumn(money(kChartName<Col, 41>, "Line 39 minus line 40", "41", 2))}};
}

constexpr FieldDef kSurtaxRows[] = {
    // Page 2: the surtax, the spouse's left-over reduction and the family's income.
    headed("Prince Edward Island tax", outerColumn(money("line27", "Enter the amount from line 26", "27", 2))),
    headed("Prince Edward Island surtax", innerColumn(money("line28", "Enter the amount from line 18", "28", 2))),
    innerColumn(money("line29", "Base amount", "29", 2, -1, "12500")),
    innerColumn(money("line30", "Line 28 minus line 29", "30", 2)),
    innerColumn({"line31", FT_PERCENT, "Rate", "31", 2, 0, -1, "10"}),
    innerColumn(money("line32", "Multiply line 30 by line 31", "32", 2)),
    innerColumn(percent4("line33", "Percentage of taxable income allocated to the island (line 19)", "33", 2)),
    noRow(money("line34_1", "Multiply line 32 by line 33", "", 2)),
    outerColumn(money("line34", "Prince Edward Island surtax", "34", 2)),
    outerColumn(money("line35", "Add lines 27 and 34", "35", 2)),
    outerColumn({"line6342", FT_MONEY, "Low-income tax reduction transferred from your spouse", "6342", 2, 0, -1,
                 nullptr, FF_SPOUSE}),
};

constexpr FieldDef kReductionRows[] = {
    outerColumn(money("line42", "Adjusted family net income", "42", 2)),

    // Page 3: the low-income tax reduction, the credits and the final line.
    headed("Prince Edward Island low-income tax reduction",
           outerColumn(money("line43", "Enter the amount from line 35", "43", 3))),
};

constexpr FieldDef kAfterClaimRows[] = {
    innerColumn(money("line50", "Add lines 6339 to 6099", "50", 3)),
    innerColumn(money("line51", "Adjusted family net income from line 42", "51", 3)),
    innerColumn(money("line52", "Base amount", "52", 3, -1, amountText<kClose.reductionThreshold>)),
    innerColumn(money("line53", "Line 51 minus line 52", "53", 3)),
    innerColumn({"line54", FT_PERCENT, "Rate", "54", 3, 0, -1, amountText<kClose.reductionRate>}),
    noRow(money("line55_1", "Multiply line 53 by line 54", "", 3)),
    innerColumn(money("line55", "Multiply line 53 by line 54", "55", 3)),
    innerColumn(money("line56", "Line 50 minus line 55", "56", 3)),
    innerColumn(money("line57", "Add lines 6342 and 56", "57", 3)),
    innerColumn(percent4("line58", "Percentage of taxable income allocated to the island (line 19)", "58", 3)),
    noRow(money("line59_1", "Multiply line 57 by line 58", "", 3)),
    outerColumn(money("line59", "Prince Edward Island low-income tax reduction", "59", 3)),
    outerColumn(money("line60", "Line 43 minus line 59", "60", 3)),
    outerColumn(money("line61", "Provincial foreign tax credit (Form T2036)", "61", 3)),
    outerColumn(money("line62", "Line 60 minus line 61", "62", 3)),
    innerColumn(money("line6338", "Political contributions made in 2017", "6338", 3, 0)),
    outerColumn(money("line64", "Political contribution tax credit", "64", 3)),
    outerColumn(money("line65", "Line 62 minus line 64", "65", 3)),
    innerColumn(money("line6350", "Equity tax credit", "6350", 3)),
    innerColumn(money("line67", "Other credit", "67", 3)),
    noRow(money("line68_1", "Add lines 6350 and 67 (maximum $7,000)", "", 3)),
    outerColumn(money("line68", "Add lines 6350 and 67 (maximum $7,000)", "68", 3)),
    outerColumn(money("line69", "Prince Edward Island tax", "69", 3)),
    outerColumn(money("line6351", "Prince Edward Island volunteer firefighter credit", "6351", 3)),
    headed("Unused low-income tax reduction", innerColumn(money("line71", "Enter the amount from line 56", "71", 3))),
    innerColumn(money("line72", "Enter the amount from line 43", "72", 3)),
    outerColumn(money("line73", "Line 71 minus line 72: the spouse may claim it", "73", 3)),
};

constexpr auto kChildRows =
    numberedRows<5>([](auto k) { return pe428::childRows<decltype(k)::value>(); }, "Children under 6");


constexpr FieldDef kHead[] = {
    headed("Prince Edward Island tax on taxable income",
           outerColumn(money("line1", "Taxable income (line 260 of your return)", "1", 1))),
};
constexpr FieldDef kTax[] = {outerColumn(money("line9", "Prince Edward Island tax on taxable income", "9", 1))};

constexpr auto kFields =
    joinFields(kHead, chartColumnsMJ428<kRow>(), kTax, mj428::withLine13_1(runRowsMJ428<kRow>()), kSurtaxRows,
               incomeColumn<1>("Adjusted family net income: your column"),
               incomeColumn<2>("Your spouse's or common-law partner's column"), kReductionRows, pe428::kClaimRows, kAfterClaimRows, kChildRows, pe428::kChildTotal);

constexpr Rule kRows[] = {
    {"line27", RuleOp::Sum, {"line26"}},
    // The surtax is reckoned on the whole income's tax, then shared.
    {"line28", RuleOp::Sum, {"line18"}},
    {"line30", RuleOp::Net, {"line28", "line29"}},
    {"line32", RuleOp::Product, {"line30", "line31"}},
    {"line33", RuleOp::Sum, {"line19"}, 100},
    {"line34_1", RuleOp::Product, {"line32", "line33"}},
    {"line34", RuleOp::Sum, {"line34_1"}},
    {"line35", RuleOp::Sum, {"line27", "line34"}},
    {"line43", RuleOp::Sum, {"line35"}},
    {"line51", RuleOp::Sum, {"line42"}},
    {"line53", RuleOp::Net, {"line51", "line52"}},
    {"line55_1", RuleOp::Product, {"line53", "line54"}},
    {"line55", RuleOp::Sum, {"line55_1"}},
    {"line56", RuleOp::Net, {"line50", "line55"}},
    {"line57", RuleOp::Sum, {"line6342", "line56"}},
    {"line58", RuleOp::Sum, {"line19"}, 100},
    {"line59_1", RuleOp::Product, {"line57", "line58"}},
    {"line59", RuleOp::Sum, {"line59_1"}},
    {"line60", RuleOp::Net, {"line43", "line59"}},
    {"line62", RuleOp::Net, {"line60", "line61"}},
    {"line65", RuleOp::Net, {"line62", "line64"}},
    {"line68", RuleOp::Sum, {"line68_1"}},
    {"line69", RuleOp::Net, {"line65", "line68"}},
    {"line71", RuleOp::Sum, {"line56"}},
    {"line72", RuleOp::Sum, {"line43"}},
    {"line73", RuleOp::Net, {"line71", "line72"}},
};

constexpr SumLine kSums[] = {
    {"total_children_months", pe428::kChildMonths},
    {"line50", pe428::kClaimLines},
};

constexpr Line428 kLines[] = {
    // The part of the spouse's reduction the spouse's own tax leaves: read on
    // the spouse's return, from the form the spouse files. A couple lives in
    // one province, so the spouse's residence is the person's.
    {"line6342",
     [](const Form428& c) {
       if (!c.resident()) return c.resultText("0");
       c.result(filesInSeveralJurisdictions(c) ? c.fv("line73", "PE428MJ") : c.fv("line87", "PE428"));
     },
     {shared428::kProvince, "ID+self_employ_province", "PE428MJ+line73", "PE428+line87"}},
    Family::total("line42"),
    {"line64",
     [](const Form428& c) {
       c.politicalCredit(kClose.political, "line6338", "line64");
     },
     {"line6338", Key428(&Roles428::worksheet, "line64_col1_line7"), Key428(&Roles428::worksheet, "line64_col2_line7"),
      Key428(&Roles428::worksheet, "line64_col3_line7")}},
    {"line68_1", [](const Form428& c) { c.result(std::min(c.fv("line6350") + c.fv("line67"), kClose.line82Cap)); },
     {"line6350", "line67"}},
    {"line6351",
     [](const Form428& c) {
       c.resident() && c.fv("line362", "S1") != 0 ? c.result(kClose.refundable) : c.resultText("0");
     },
     {"S1+line362", shared428::kProvince}},
};

class FormPE428MJ : public Member428MJ<FormPE428MJ, kRow, kFields, kSums, kLines, pe428::kReductionRows, Family::kSpouseUccb, Family::kRules, kRows> {
 public:
  using Member428MJ::Member428MJ;
  void init_value() override {
    Form428MJ::init_value();
    field("line6339")->setFieldValue(amountText<kClose.basicClaim>);
  }

  bool form_validate(FieldData& f) override {
    const char* message = pe428::refusal(*this, f);
    if (message) eng().setMsgBox(message);
    return !message;
  }
  // One claim of the basic reduction per couple, whichever form the spouse files.
  void Form_Change(FieldData& f) override { undoClaimTheSpouseMade(*this, f, "PE", "line6339"); }
};

}  // namespace

QBL_MEMBER_428MJ("PE", FormPE428MJ);

}  // namespace qbl
