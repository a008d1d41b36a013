// Form "SK428MJ": Saskatchewan tax for multiple jurisdictions. The credit of
// "T1237" comes off the chart's tax first (line 11, which may go below 0),
// so the common run on Saskatchewan's row is numbered two higher. Then the
// tail: the political contribution credit, the labour-sponsored credit, two
// entered amounts and two entered credits, the credit of "RC360", and the
// part of the entered credits the tax could not take (line 51). Lines 6361
// to 6363 are held to that tax as on SK428.
#include <algorithm>

#include "MJ/form428mj.h"
#include "engine/numtext.h"

namespace qbl {
namespace {

constexpr const Rates428& kSK = *rates428("SK");
constexpr std::size_t kRow = rowIndex428("SK");
constexpr const ClosingSK& kClose = std::get<ClosingSK>(kSK.closing);

constexpr FieldDef kHead[] = {
    headed("Saskatchewan tax on taxable income",
           outerColumn(money("line1", "Taxable income (line 260 of your return)", "1", 1))),
};
constexpr FieldDef kTax[] = {
    outerColumn(money("line9", "Saskatchewan tax on taxable income", "9", 1)),
    outerColumn(money("line6355", "Farm and small business capital gains tax credit (Form T1237)", "6355", 1)),
    outerColumn(money("line11", "Line 9 minus line 6355", "11", 1)),
};

constexpr FieldDef kTail[] = {
    outerColumn(money("line29", "Provincial foreign tax credit (Form T2036)", "29", 1)),
    outerColumn(money("line30", "Line 28 minus line 29", "30", 1)),
    headed("Saskatchewan tax", outerColumn(money("line31", "Enter the amount from line 30", "31", 2))),
    innerColumn(money("line6368", "Political contributions made in 2017", "6368", 2, 0)),
    outerColumn(money("line33", "Political contribution tax credit (maximum $650)", "33", 2)),
    outerColumn(money("line34", "Line 31 minus line 33", "34", 2)),
    innerColumn(money("line35", "Labour-sponsored venture capital tax credit (maximum $1,000)", "35", 2)),
    innerColumn(money("line36", "Labour-sponsored venture capital tax credit, other slips (maximum $1,000)", "36", 2)),
    outerColumn(money("line6374", "Add lines 35 and 36 (maximum $1,000)", "6374", 2)),
    noRow(money("line6374_1", "Add lines 35 and 36 (maximum $1,000)", "", 2)),
    outerColumn(money("line38", "Line 34 minus line 6374", "38", 2)),
    outerColumn(money("line39", "Saskatchewan tax deduction", "39", 2)),
    outerColumn(money("line40", "Line 38 minus line 39", "40", 2)),
    innerColumn(money("line6360", "Saskatchewan mineral exploration tax credit", "6360", 2)),
    innerColumn(money("line42", "Other Saskatchewan credit", "42", 2)),
    outerColumn(money("line43", "Add lines 6360 and 42", "43", 2)),
    noRow(money("line43_1", "Add lines 6360 and 42", "", 2)),
    outerColumn(money("line44", "Line 40 minus line 43", "44", 2)),
    outerColumn(money("line6364", "Graduate retention program credit (Form RC360)", "6364", 2)),
    outerColumn(money("line46", "Line 44 minus line 6364", "46", 2)),
    outerColumn(money("line47", "Amount taken off the tax", "47", 2)),
    outerColumn(money("line48", "Saskatchewan tax", "48", 2)),
    headed("Unused credits", innerColumn(money("line49", "Enter the amount from line 43", "49", 2))),
    innerColumn(money("line50", "Enter the amount from line 40", "50", 2)),
    outerColumn(money("line51", "Line 49 minus line 50: the credits left unused", "51", 2)),
    innerColumn(money("line6361", "Credit applied to an earlier year", "6361", 2)),
    innerColumn(money("line6362", "Credit applied to a second earlier year", "6362", 2)),
    innerColumn(money("line6363", "Credit applied to a third earlier year", "6363", 2)),
};

constexpr auto kChildRows = numberedRows<5>([](auto k) { return childRowsSK<decltype(k)::value, 2>(); },
                                            "Dependent children born in 1999 or later");

constexpr auto kFields =
    joinFields(kHead, chartColumnsMJ428<kRow>(), kTax, runRowsMJ428<kRow>(), kTail, kChildRows);

constexpr Rule kRows[] = {
    // Not floored: a credit larger than the tax lowers the split-income tax added to it.
    {"line11", RuleOp::Less, {"line9", "line6355"}},
    {"line30", RuleOp::Net, {"line28", "line29"}},
    {"line31", RuleOp::Sum, {"line30"}},
    {"line34", RuleOp::Net, {"line31", "line33"}},
    {"line6374_1", RuleOp::Sum, {"line6374"}},
    {"line38", RuleOp::Net, {"line34", "line6374_1"}},
    {"line40", RuleOp::Net, {"line38", "line39"}},
    {"line43_1", RuleOp::Sum, {"line6360", "line42"}},
    {"line43", RuleOp::Sum, {"line43_1"}},
    {"line44", RuleOp::Net, {"line40", "line43"}},
    {"line46", RuleOp::Net, {"line44", "line6364"}},
    {"line48", RuleOp::Net, {"line46", "line47"}},
    {"line49", RuleOp::Sum, {"line43"}},
    {"line50", RuleOp::Sum, {"line40"}},
    {"line51", RuleOp::Net, {"line49", "line50"}},
};

constexpr Line428 kLines[] = {
    {"line33",
     [](const Form428& c) { c.politicalCredit(kClose.political, "line6368", "line33"); },
     {"line6368", Key428(&Roles428::worksheet, "line33_col1_line7"), Key428(&Roles428::worksheet, "line33_col2_line7"),
      Key428(&Roles428::worksheet, "line33_col3_line7")}},
    {"line6374",
     [](const Form428& c) {
       if (!c.resident()) return c.resultText("0");
       c.result(std::min(c.fv("line35") + c.fv("line36"), kClose.ventureMax));
     },
     {"line35", "line36", shared428::kProvince}},
};

class FormSK428MJ : public Member428MJ<FormSK428MJ, kRow, kFields, kRows, kLines> {
 public:
  using Member428MJ::Member428MJ;
  static constexpr EntryLinesSK kEntryLines = {"line35", "line36", "line50", "50"};
  // As on SK428: lines 6361 to 6363 together at most the tax the entered
  // credits reduce (line 50).
  static void declareOwn(FormBase& t) {
    limitCarriedSK(t, kEntryLines);
    Member428MJ::declareOwn(t);
  }
  // As on SK428: the labour-sponsored lines at most $1,000 each.
  bool form_validate(FieldData& f) override {
    Engine& e = eng();
    const std::string refused = refusalSK(f.fieldName, roundTextHalfAway(e.validValue, 2), kEntryLines);
    if (refused.empty()) return true;
    e.setMsgBox(refused);
    return false;
  }
};

}  // namespace

QBL_MEMBER_428MJ("SK", FormSK428MJ);

}  // namespace qbl
