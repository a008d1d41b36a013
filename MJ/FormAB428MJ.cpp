// Form "AB428MJ": Alberta tax for multiple jurisdictions. The common run on
// Alberta's row, with the tax on split income the residence's only; the
// residence then bears the rest of that tax (line 29, the split-income tax
// on the income not allocated). Then the foreign tax credit, the two
// political contribution credits, and the royalty rebate the return takes
// as Alberta's refundable credits (line 42).
#include "MJ/form428mj.h"
#include "forms/provincial/rowsAB428.h"

namespace qbl {
namespace {

using ab428::kAB;
constexpr std::size_t kRow = rowIndex428("AB");

constexpr FieldDef kHead[] = {
    headed("Alberta tax on taxable income",
           outerColumn(money("line1", "Taxable income (line 260 of your return)", "1", 1))),
};
constexpr FieldDef kTax[] = {outerColumn(money("line9", "Alberta tax on taxable income", "9", 1))};

constexpr FieldDef kTail[] = {
    innerColumn(money("line27", "Alberta tax on split income", "27", 1)),
    innerColumn({"line28", FT_PERCENT, "100% minus the percentage of income allocated to Alberta", "28", 1, 0, 4}),
    noRow(money("line29_1", "Multiply line 27 by line 28", "", 1)),
    outerColumn(money("line29", "Tax on split income of a resident on income not allocated to Alberta", "29", 1)),
    outerColumn(money("line30", "Add lines 26 and 29", "30", 1)),
    outerColumn(money("line31", "Provincial foreign tax credit (Form T2036)", "31", 1)),
    outerColumn(money("line32", "Line 30 minus line 31", "32", 1)),
    headed("Alberta tax", outerColumn(money("line33", "Enter the amount from line 32", "33", 2))),
    innerColumn(money("line6003", "Alberta political contributions made in 2017", "6003", 2, 0)),
    outerColumn(money("line35", "Alberta political contribution tax credit", "35", 2)),
    innerColumn(money("line6004", "Other Alberta political contributions made in 2017", "6004", 2, 0)),
    outerColumn(money("line37", "Alberta political contribution tax credit on the other contributions", "37", 2)),
    outerColumn(money("line38", "Add lines 35 and 37", "38", 2)),
    noRow(money("line38_1", "Add lines 35 and 37", "", 2)),
    outerColumn(money("line39", "Alberta tax", "39", 2)),
    headed("Alberta royalty tax rebate",
           innerColumn(money("line6007", "Alberta royalties paid on your own production", "6007", 2))),
    innerColumn(money("line6008", "Alberta royalties allocated to you by a partnership or trust", "6008", 2)),
    noRow(money("line42_1", "Add lines 6007 and 6008 (maximum $60,000)", "", 2)),
    outerColumn(money("line42", "Alberta royalty tax rebate", "42", 2)),
};

constexpr auto kFields = joinFields(kHead, chartColumnsMJ428<kRow>(), kTax, runRowsMJ428<kRow>(), kTail);

constexpr Rule kRows[] = {
    {"line27", RuleOp::Sum, {"line10"}},
    {"line29_1", RuleOp::Product, {"line27", "line28"}, 1, 1, 0, "AB"},
    {"line29", RuleOp::Sum, {"line29_1"}},
    {"line30", RuleOp::Sum, {"line26", "line29"}},
    {"line32", RuleOp::Net, {"line30", "line31"}},
    {"line33", RuleOp::Sum, {"line32"}},
    {"line38_1", RuleOp::Sum, {"line35", "line37"}},
    {"line38", RuleOp::Sum, {"line38_1"}},
    {"line39", RuleOp::Net, {"line33", "line38"}},
    {"line42", RuleOp::Sum, {"line42_1"}},
};

constexpr Line428 kLines[] = {
    // The complement again, for the split-income tax.
    {"line28", [](const Form428& c) { c.result(100 - c.fv("line19") * 100); }, {"line19"}},
};

constexpr const auto& kCredits = ab428::kCreditRows<35, 37, 42>;

class FormAB428MJ : public Member428MJ<FormAB428MJ, kRow, kFields, kRows, kLines, kCredits> {
 public:
  using Member428MJ::Member428MJ;
};

}  // namespace

QBL_MEMBER_428MJ("AB", FormAB428MJ);

}  // namespace qbl
