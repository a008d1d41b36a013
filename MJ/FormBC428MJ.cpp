// Form "BC428MJ": British Columbia tax for multiple jurisdictions. The
// common run on British Columbia's row, then its tail: the tax reduction for
// lower net incomes, prorated by the share; the logging tax credit; the
// political contribution credit; two entered credits capped together; the
// credit of "T1231"; and an entered amount taken off last, which may leave
// the tax below 0.
#include <algorithm>

#include "MJ/form428mj.h"

namespace qbl {
namespace {

constexpr const Rates428& kBC = *rates428("BC");
constexpr std::size_t kRow = rowIndex428("BC");
constexpr const ClosingBC& kClose = std::get<ClosingBC>(kBC.closing);

constexpr FieldDef kHead[] = {
    headed("British Columbia tax on taxable income",
           outerColumn(money("line1", "Taxable income (line 260 of your return)", "1", 1))),
};
constexpr FieldDef kTax[] = {outerColumn(money("line9", "British Columbia tax on taxable income", "9", 1))};

constexpr FieldDef kTail[] = {
    outerColumn(money("line27", "Provincial foreign tax credit (Form T2036)", "27", 1)),
    outerColumn(money("line28", "Line 26 minus line 27", "28", 1)),
    headed("British Columbia tax reduction", outerColumn(money("line29", "Enter the amount from line 28", "29", 2))),
    innerColumn(money("line30", "Basic reduction", "30", 2)),
    innerColumn(money("line31", "Net income (line 236 of your return)", "31", 2)),
    innerColumn(money("line32", "Base amount", "32", 2, -1, amountText<kClose.reductionThreshold>)),
    innerColumn(money("line33", "Line 31 minus line 32", "33", 2)),
    innerColumn({"line34", FT_PERCENT, "Rate", "34", 2, 0, 2, amountText<kClose.reductionRate>}),
    noRow(money("line35_1", "Multiply line 33 by line 34", "", 2)),
    innerColumn(money("line35", "Multiply line 33 by line 34", "35", 2)),
    innerColumn(money("line36", "Line 30 minus line 35", "36", 2)),
    innerColumn({"line37", FT_PERCENT, "Percentage of income allocated to British Columbia", "37", 2, 0, 4}),
    innerColumn(money("line38", "Tax reduction for the income allocated", "38", 2)),
    noRow(money("line38_1", "Multiply line 36 by line 37", "", 2)),
    outerColumn(money("line39", "Line 29 minus line 38", "39", 2)),
    outerColumn(money("line40", "British Columbia logging tax credit", "40", 2)),
    outerColumn(money("line41", "Line 39 minus line 40", "41", 2)),
    innerColumn(money("line6040", "British Columbia political contributions made in 2017", "6040", 2, 0)),
    outerColumn(money("line43", "British Columbia political contribution tax credit", "43", 2)),
    outerColumn(money("line44", "Line 41 minus line 43", "44", 2)),
    innerColumn(money("line6045", "Employee share ownership plan tax credit", "6045", 2)),
    innerColumn(money("line6047", "Employee venture capital tax credit", "6047", 2)),
    outerColumn(money("line47", "Add lines 6045 and 6047 (maximum $2,000)", "47", 2)),
    noRow(money("line47_1", "Add lines 6045 and 6047 (maximum $2,000)", "", 2)),
    outerColumn(money("line48", "Line 44 minus line 47", "48", 2)),
    outerColumn(money("line6881", "British Columbia mining flow-through share tax credit (Form T1231)", "6881", 2)),
    outerColumn(money("line50", "Line 48 minus line 6881", "50", 2)),
    outerColumn(money("line51", "Amount taken off the tax", "51", 2)),
    outerColumn(money("line52", "British Columbia tax", "52", 2)),
};

constexpr auto kFields = joinFields(kHead, chartColumnsMJ428<kRow>(), kTax, runRowsMJ428<kRow>(), kTail);

constexpr Rule kRows[] = {
    {"line28", RuleOp::Net, {"line26", "line27"}},
    {"line29", RuleOp::Sum, {"line28"}},
    {"line33", RuleOp::Net, {"line31", "line32"}},
    {"line35_1", RuleOp::Product, {"line33", "line34"}},
    {"line35", RuleOp::Sum, {"line35_1"}},
    {"line36", RuleOp::Net, {"line30", "line35"}},
    {"line37", RuleOp::Sum, {"T2203+column5_BC"}, 100},
    {"line38_1", RuleOp::Product, {"line36", "line37"}},
    {"line38", RuleOp::Sum, {"line38_1"}},
    {"line39", RuleOp::Net, {"line29", "line38"}},
    {"line41", RuleOp::Net, {"line39", "line40"}},
    {"line44", RuleOp::Net, {"line41", "line43"}},
    {"line47", RuleOp::Sum, {"line47_1"}},
    {"line48", RuleOp::Net, {"line44", "line47"}},
    {"line50", RuleOp::Net, {"line48", "line6881"}},
    // An amount larger than the tax leaves it below 0.
    {"line52", RuleOp::Less, {"line50", "line51"}},
};

bool lowIncome(const Form428& c) { return c.fv("line236", "T1") < kClose.reductionIncomeTop; }

constexpr Line428 kLines[] = {
    {"line30", [](const Form428& c) { lowIncome(c) ? c.result(kClose.reductionBasic) : c.resultText("0"); },
     {"T1+line236"}},
    {"line31", [](const Form428& c) { lowIncome(c) ? c.result(c.fv("line236", "T1")) : c.resultText("0"); },
     {"T1+line236"}},
    {"line40", loggingCreditBC, {"APPENDIX+BCLoggingTax", "S1+federal_logging_tax_credit"}},
    {"line43",
     [](const Form428& c) { c.politicalCredit(kClose.political, "line6040", "line43"); },
     {"line6040", Key428(&Roles428::worksheet, "line43_col1_line7"), Key428(&Roles428::worksheet, "line43_col2_line7"),
      Key428(&Roles428::worksheet, "line43_col3_line7")}},
    {"line47_1",
     [](const Form428& c) { c.result(std::min(c.fv("line6045") + c.fv("line6047"), kClose.investmentMax)); },
     {"line6045", "line6047"}},
};

class FormBC428MJ : public Member428MJ<FormBC428MJ, kRow, kFields, kRows, kLines> {
 public:
  using Member428MJ::Member428MJ;
  // An empty return has no net income: the whole basic reduction, as its
  // line would compute it, so that a return cleared and a new one agree.
  void init_value() override {
    Form428MJ::init_value();
    field("line30")->setFieldValue(amountText<kClose.reductionBasic>);
  }
};

}  // namespace

QBL_MEMBER_428MJ("BC", FormBC428MJ);

}  // namespace qbl
