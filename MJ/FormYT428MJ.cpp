// Form "YT428MJ": Yukon tax for multiple jurisdictions. The common run on
// Yukon's row (six of its section's amounts given back to a resident); then
// the foreign tax credit, the political contribution credit (a non-resident
// with a Yukon allocation takes it too) and the final line.
#include "MJ/form428mj.h"

namespace qbl {
namespace {

constexpr const Rates428& kYT = *rates428("YT");
constexpr std::size_t kRow = rowIndex428("YT");
constexpr const ClosingYT& kClose = std::get<ClosingYT>(kYT.closing);

constexpr FieldDef kHead[] = {
    headed("Yukon tax on taxable income", outerColumn(money("line1", "Taxable income (line 260 of your return)", "1", 1))),
};
constexpr FieldDef kTax[] = {outerColumn(money("line9", "Yukon tax on taxable income", "9", 1))};

constexpr FieldDef kTail[] = {
    headed("Yukon tax", outerColumn(money("line27", "Enter the amount from line 26", "27", 2))),
    outerColumn(money("line28", "Territorial foreign tax credit (Form T2036)", "28", 2)),
    outerColumn(money("line29", "Line 27 minus line 28", "29", 2)),
    innerColumn(money("line6385", "Yukon political contributions made in 2017", "6385", 2)),
    outerColumn(money("line31", "Yukon political contribution tax credit", "31", 2)),
    outerColumn(money("line32", "Yukon tax", "32", 2)),
};

constexpr auto kFields = joinFields(kHead, chartColumnsMJ428<kRow>(), kTax, runRowsMJ428<kRow>(), kTail);

constexpr Rule kRows[] = {
    {"line27", RuleOp::Sum, {"line26"}},
    {"line29", RuleOp::Net, {"line27", "line28"}},
    {"line32", RuleOp::Net, {"line29", "line31"}},
};

constexpr Line428 kLines[] = {
    {"line31",
     [](const Form428& c) {
       c.politicalCredit(kClose.political, "line6385", "line31");
     },
     {"line6385", Key428(&Roles428::worksheet, "line31_col1_line7"), Key428(&Roles428::worksheet, "line31_col2_line7"),
      Key428(&Roles428::worksheet, "line31_col3_line7")}},
};

class FormYT428MJ : public Member428MJ<FormYT428MJ, kRow, kFields, kRows, kLines> {
 public:
  using Member428MJ::Member428MJ;
};

}  // namespace

QBL_MEMBER_428MJ("YT", FormYT428MJ);

}  // namespace qbl
