// Form "NT428MJ": Northwest Territories tax for multiple jurisdictions. The
// common run on the territory's row (its pension income amount given back to
// a resident); then the foreign tax credit, the political contribution
// credit and the final line.
#include "MJ/form428mj.h"
#include "MJ/runorder428mj.h"
#include "forms/provincial/rowsNT428.h"

namespace qbl {
namespace {

using nt428::kNT;
constexpr std::size_t kRow = rowIndex428("NT");

constexpr FieldDef kHead[] = {
    headed("Northwest Territories tax on taxable income",
           outerColumn(money("line1", "Taxable income (line 260 of your return)", "1", 1))),
};
constexpr FieldDef kTax[] = {outerColumn(money("line9", "Northwest Territories tax on taxable income", "9", 1))};

constexpr FieldDef kTail[] = {
    outerColumn(money("line27", "Territorial foreign tax credit (Form T2036)", "27", 1)),
    outerColumn(money("line28", "Line 26 minus line 27", "28", 1)),
    innerColumn(money("line6255", "Northwest Territories political contributions made in 2017", "6255", 1)),
    outerColumn(money("line30", "Northwest Territories political contribution tax credit", "30", 1)),
    outerColumn(money("line31", "Northwest Territories tax", "31", 1)),
};

// Everything on one page.
constexpr auto kFields = joinFields(kHead, chartColumnsMJ428<kRow>(), kTax,
                                    mj428::creditLineFirst(mj428::withLine13_1(runRowsMJ428<kRow>())), kTail);

constexpr Rule kRows[] = {
    {"line28", RuleOp::Net, {"line26", "line27"}},
    {"line31", RuleOp::Net, {"line28", "line30"}},
};

constexpr Line428 kLines[] = {
    {"line30", [](const Form428& c) { nt428::politicalCredit(c, "line6255", "line30_line7"); },
     {"line6255", Key428(&Roles428::worksheet, "line30_line7")}},
};

class FormNT428MJ : public Member428MJ<FormNT428MJ, kRow, kFields, kRows, kLines> {
 public:
  using Member428MJ::Member428MJ;
};

}  // namespace

QBL_MEMBER_428MJ("NT", FormNT428MJ);

}  // namespace qbl
