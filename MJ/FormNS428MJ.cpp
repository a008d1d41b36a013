// Form "NS428MJ": Nova Scotia tax for multiple jurisdictions. The chart and
// the common run come from the 428 engine in its multiple-jurisdiction
// variant on Nova Scotia's row; here are the form's fields and its tail: the
// low-income tax reduction on the family's income (a resident's only), the
// political contribution, food bank, 20 % and equity credits, the age credit
// and the final line; and the young children's months that "T2203" takes.
#include "MJ/form428mj.h"
#include "forms/provincial/coupleclaims.h"
#include "forms/provincial/familyincome.h"
#include "forms/provincial/form428.h"
#include "forms/provincial/rowsNS428.h"

namespace qbl {
namespace {

using ns428::kClose;
using ns428::kNS;
// The same code "NS" is spelled out again for the couple's claim, the residence test and the
// registration at the end. All of them must name one province, since the chart and run rows are
// picked at compile time by this index.
constexpr std::size_t kRow = rowIndex428("NS");

// Adjusted family net income, lines 32 to 36.
using Family = FamilyIncomeChart<32>;

// A line of the income columns: yours, then your spouse's.
template <int Col>
constexpr std::array<FieldDef, 5> incomeColumn(const char* heading) {
  // Col 1 is the filer and Col 2 the spouse. The row numbers 32 to 36 belong to the 32 that
  // FamilyIncomeChart is given above; renumbering the chart means changing both, or its rules no
  // longer meet these fields.
  return {{headed(heading, innerColumn(money(kChartName<Col, 32>, "Net income", "32", 2))),
           innerColumn(money(kChartName<Col, 33>, "UCCB and RDSP repayments", "33", 2)),
           innerColumn(money(kChartName<Col, 34>, "Add lines 32 and 33", "34", 2)),
           innerColumn(money(kChartName<Col, 35>, "UCCB and RDSP income", "35", 2)),
           innerColumn(money(kChartName<Col, 36>, "Line 34 minus line 35", "36", 2))}};
}

constexpr FieldDef kTaxRows[] = {
    // Page 2: the tax after the foreign tax credit and the family's income.
    headed("Nova Scotia tax", outerColumn(money("line27", "Enter the amount from line 26", "27", 2))),
    outerColumn(money("line28", "Provincial foreign tax credit (Form T2036)", "28", 2)),
    outerColumn(money("line29", "Line 27 minus line 28", "29", 2)),
    outerColumn(money("line5248", "Amount added to the tax", "5248", 2)),
    outerColumn(money("line31", "Add lines 29 and 5248", "31", 2)),
};

// Not to be confused with ns428::kReductionRows, which the class below is given. This array only
// defines fields, so the qualifier in the class's argument list matters.
constexpr FieldDef kReductionRows[] = {
    outerColumn(money("line37", "Adjusted family net income", "37", 2)),
    headed("Nova Scotia low-income tax reduction", outerColumn(money("line38", "Enter the amount from line 31", "38", 2))),
};

constexpr FieldDef kAfterClaimRows[] = {
    innerColumn(money("line42", "Add lines 6195 to 6199", "42", 2)),
    innerColumn({"line6099", FT_NUMBER, "Number of dependent children born in 1999 or later", "6099", 2}),
    innerColumn(money("line6099_1", "Multiply the number of children by $165", "", 2)),
    innerColumn(money("line44", "Add lines 42 and 6099", "44", 2)),
    innerColumn(money("line45", "Adjusted family net income from line 37", "45", 2)),
    innerColumn(money("line46", "Base amount", "46", 2, -1, "15000")),
    innerColumn(money("line47", "Line 45 minus line 46", "47", 2)),
    innerColumn({"line48", FT_PERCENT, "Rate", "48", 2, 0, -1, "5"}),
    noRow(money("line49_1", "Multiply line 47 by line 48", "", 2)),
    innerColumn(money("line49", "Multiply line 47 by line 48", "49", 2)),
    noRow(money("line50_1", "Line 44 minus line 49", "", 2)),
    outerColumn(money("line50", "Nova Scotia low-income tax reduction", "50", 2)),
    outerColumn(money("line51", "Line 38 minus line 50", "51", 2)),

    // Page 3: the credits after the reduction and the final line.
    headed("Nova Scotia tax credits", outerColumn(money("line52", "Enter the amount from line 51", "52", 3))),
    innerColumn(money("line6210", "Political contributions", "6210", 3)),
    outerColumn(money("line6210_1", "Nova Scotia political contribution tax credit", "", 3)),
    outerColumn(money("line54", "Line 52 minus the political contribution tax credit", "54", 3)),
    outerColumn(money("line6098_1", "25% of line 6098", "", 3)),
    innerColumn(money("line6098", "Food bank tax credit for farmers", "6098", 3)),
    outerColumn(money("line56", "Line 54 minus 25% of line 6098", "56", 3)),
    innerColumn(money("line6238_1", "Eligible amount for the 20% credit", "", 3)),
    outerColumn(money("line6238", "20% of the eligible amount (maximum $2,000)", "6238", 3)),
    outerColumn(money("line58", "Line 56 minus line 6238", "58", 3)),
    outerColumn(money("line59", "Nova Scotia equity tax credit (Form T1285)", "59", 3)),
    outerColumn(money("line60", "Line 58 minus line 59", "60", 3)),
    outerColumn(money("line61", "Age tax credit", "61", 3)),
    outerColumn(money("line62", "Nova Scotia tax", "62", 3)),
    innerColumn(money("line6228", "Nova Scotia volunteer firefighters and ground search and rescue tax credit",
                      "6228", 3, 0)),
};

// The lambda's argument carries the child's number in its type, which is why childRows can take it
// as a template argument.
constexpr auto kChildRows =
    numberedRows<5>([](auto k) { return ns428::childRows<decltype(k)::value>(); }, "Amount for young children");


constexpr FieldDef kHead[] = {
    headed("Nova Scotia tax on taxable income",
           outerColumn(money("line1", "Taxable income (line 260 of your return)", "1", 1))),
};
constexpr FieldDef kTax[] = {outerColumn(money("line9", "Nova Scotia tax on taxable income", "9", 1))};

constexpr auto kFields =
    joinFields(kHead, chartColumnsMJ428<kRow>(), kTax, runRowsMJ428<kRow>(), kTaxRows,
               incomeColumn<1>("Adjusted family net income: your column"),
               incomeColumn<2>("Your spouse's or common-law partner's column"), kReductionRows,
               ns428::claimRows(2), kAfterClaimRows, kChildRows, ns428::kChildTotal);

constexpr Rule kRows[] = {
    {"line27", RuleOp::Sum, {"line26"}},
    {"line29", RuleOp::Net, {"line27", "line28"}},
    {"line31", RuleOp::Sum, {"line29", "line5248"}},
    {"line38", RuleOp::Sum, {"line31"}},
    {"line42", RuleOp::Sum, {"line6195", "line6197", "line6199"}},
    {"line6099_1", RuleOp::Sum, {"line6099"}, kClose.reductionPerChild},
    {"line44", RuleOp::Sum, {"line42", "line6099_1"}},
    {"line45", RuleOp::Sum, {"line37"}},
    {"line47", RuleOp::Net, {"line45", "line46"}},
    {"line49_1", RuleOp::Product, {"line47", "line48"}},
    {"line49", RuleOp::Sum, {"line49_1"}},
    {"line50", RuleOp::Sum, {"line50_1"}},
    {"line51", RuleOp::Net, {"line38", "line50"}},
    {"line52", RuleOp::Sum, {"line51"}},
    {"line54", RuleOp::Net, {"line52", "line6210_1"}},
    {"line56", RuleOp::Net, {"line54", "line6098_1"}},
    {"line58", RuleOp::Net, {"line56", "line6238"}},
    {"line60", RuleOp::Net, {"line58", "line59"}},
    {"line62", RuleOp::Net, {"line60", "line61"}},
};

// The addends must be month fields that kChildRows creates.
constexpr SumLine kSums[] = {
    {"total_month", ns428::kChildMonths},
};

// Lines of a Nova Scotia resident only.
constexpr Line428 kLines[] = {
    Family::total("line37"),
    {"line50_1",
     [](const Form428& c) {
       if (!c.resident()) return c.resultText("0");
       c.result(std::max(0.0, c.fv("line44") - c.fv("line49")));
     },
     {"line44", "line49", shared428::kProvince}},
    {"line6098_1",
     [](const Form428& c) {
       if (!c.resident()) return c.resultText("0");
       c.result(c.fv("line6098") * kClose.line6098Rate);
     },
     {"line6098", shared428::kProvince}},
    {"line61",
     [](const Form428& c) {
       if (!c.resident()) return c.resultText("0");
       // The helper sets the line's result itself. What it depends on, the worksheet's line and
       // the taxable income, has to be in the source list below for the credit to follow a change.
       ns428::ageReduction(c);
     },
     {"WS+line301_line1", &Roles428::taxable, shared428::kProvince}},
};

class FormNS428MJ : public Member428MJ<FormNS428MJ, kRow, kFields, kSums, kLines, ns428::kReductionRows, Family::kSpouseUccb, Family::kRules, kRows> {
 public:
  using Member428MJ::Member428MJ;
  void init_value() override {
    Form428MJ::init_value();
    // An entered claim that starts at 300, stored afresh as on the 428.
    FieldData* basic = field("line6195");
    // Cleared first so that the next store is a change of value even where the field already holds
    // the same amount.
    basic->setFieldValue("");
    basic->setFieldValue(amountText<kClose.basicReduction>);
  }

  // The helper answers true for an entry it refuses, while this method answers true for one it
  // accepts, hence the negation.
  bool form_validate(FieldData& f) override { return !ns428::refuseYoungClaim(*this, f); }

  void Form_Change(FieldData& f) override {
    // One reduction per couple, whichever form the spouse files.
    undoClaimTheSpouseMade(*this, f, "NS", "line6195");
    // The refundable credit is a resident's.
    if (f.fieldName == "line6228" && f.numValue != 0 && province() != "NS") {
      eng().MsgBox("You can only claim the credit if you are resident of NS.");
      // Storing 0 undoes the entry after the message. The test for a nonzero value above keeps
      // this 0 from raising the message again.
      f.setFieldValue("0");
    }
  }
};

}  // namespace

QBL_MEMBER_428MJ("NS", FormNS428MJ);

}  // namespace qbl
