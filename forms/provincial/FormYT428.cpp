// Form "YT428": Yukon tax. The bracket chart, the credit rate, the donation
// lines and the dividend, carryover and foreign tax credits come from the 428
// engine with Yukon's row. Yukon differs in its credit block: nearly every
// amount is the Schedule 1 amount as it stands (no territorial constants, no
// working lines, no proration here), so the form has its own links rather
// than the shared ones. Its closing lines add the territorial minimum tax and
// the political contribution credit.
#include <algorithm>

#include "forms/provincial/form428.h"

namespace qbl {
namespace {

// The reference is resolved at compile time, so a lookup that yielded a null pointer would stop
// the build rather than fail when a form is opened. The labels' rate text, the basic amount and
// the minimum tax factor below are all read through it.
constexpr const Rates428& kYT = *rates428("YT");
// The row's index is kept beside the reference because the label and chart templates take it as a
// template argument, as in kMedicalLabel428<kRow> and chartRows428<kRow>. Both constants must name
// the same jurisdiction, or the chart and labels would follow one row and the calculations
// another.
constexpr std::size_t kRow = rowIndex428("YT");
constexpr const ClosingYT& kClose = std::get<ClosingYT>(kYT.closing);

constexpr FieldDef kOwnRows[] = {
    // Page 0: working sums on no page.
    money("line5880_noSpouse", "Credits before the amounts transferred from the spouse", "", 0),
    money("line5848_dependent", "Credits up to the pension income amount", "", 0),

    // Page 1: the non-refundable tax credits.
    headed("Step 1 - Yukon non-refundable tax credits",
           innerColumn(money("line5804", "Basic personal amount", "5804", 1, 0, "0"))),
    innerColumn(money("line5808", "Age amount (if born in 1952 or earlier)", "5808", 1, 0)),
    innerColumn(money("line5812", "Spouse or common-law partner amount", "5812", 1, 0)),
    innerColumn(money("line5814", "Caregiver amount for a spouse or an eligible dependant age 18 or older", "5814",
                      1, 0)),
    innerColumn(money("line5816", "Amount for an eligible dependant", "5816", 1, 0)),
    innerColumn(money("line5818", "Caregiver amount for other infirm dependants age 18 or older", "5818", 1, 0)),
    innerColumn(money("line5825", "Caregiver amount for infirm children under 18", "5825", 1, 0)),
    innerColumn(money("line5824", "CPP or QPP contributions", "5824", 1, 2)),
    innerColumn(money("line5828", "CPP or QPP contributions on self-employment income", "5828", 1, 2)),
    innerColumn(money("line5832", "Employment insurance premiums", "5832", 1, 2)),
    innerColumn(money("line5829", "Employment insurance premiums on self-employment", "5829", 1, 2)),
    innerColumn(money("line5834", "Canada employment amount", "5834", 1, 2)),
    innerColumn(money("line5835", "Public transit amount", "5835", 1, 2)),
    innerColumn(money("line5841", "Children's arts amount", "5841", 1, 0)),
    innerColumn(money("line5833", "Adoption expenses", "5833", 1, 2)),
    innerColumn(money("line5836", "Pension income amount", "5836", 1, 0)),
    innerColumn(money("line5844", "Disability amount (for self)", "5844", 1, 0)),
    innerColumn(money("line5848", "Disability amount transferred from a dependant", "5848", 1, 0)),
    innerColumn(money("line5852", "Interest paid on your student loans", "5852", 1, 0)),
    innerColumn(money("line5856", "Your tuition and education amounts (Schedule YT(S11))", "5856", 1, 0)),
    innerColumn(money("line5860", "Tuition and education amounts transferred from a child", "5860", 1, 0)),
    innerColumn(money("line5864", "Amounts transferred from your spouse (Schedule YT(S2))", "5864", 1, 0)),
    innerColumn(money("line5868", "Medical expenses", "5868", 1, 0)),
    innerColumn(money("line5868_1", kMedicalLabel428<kRow>, "", 1)),
    innerColumn(money("line5868_2", "Medical expenses less the threshold", "", 1)),
    innerColumn(money("line5872", "Allowable amount of medical expenses for other dependants", "5872", 1, 0)),
    innerColumn(money("line5876", "Total medical expenses", "5876", 1, 0)),
    noRow(money("line5876_1", "Total medical expenses", "", 1)),
    outerColumn(money("line5880", "Total credit amounts", "5880", 1, 0)),
    noRow(money("line5880_1", "Total credit amounts", "", 1)),
    innerColumn({"line29", FT_PERCENT, "Yukon non-refundable tax credit rate", "29", 1, 0, 2,
                 amountText<kYT.creditRate>}),
    outerColumn(money("line5884", "Multiply line 5880 by the rate", "5884", 1, 0)),
    innerColumn(money("line31", kDonationLowLabel428<kRow>, "31", 1)),
    noRow(money("line31_1", "Donations and gifts: first $200", "", 1)),
    innerColumn(money("line32", kDonationHighLabel428<kRow>, "32", 1)),
    noRow(money("line32_1", "Donations and gifts over $200", "", 1)),
    outerColumn(money("line5896", "Donations and gifts", "5896", 1, 0)),
    noRow(money("line5896_1", "Donations and gifts", "", 1)),
    outerColumn(money("line6150", "Yukon non-refundable tax credits", "6150", 1)),

    // Page 2: the tax on taxable income and the closing lines.
    headed("Step 2 - Yukon tax on taxable income",
           outerColumn(money("line35", "Enter your taxable income from line 260 of your return", "35", 2))),
};

constexpr FieldDef kTaxRows[] = {
    headed("Step 3 - Yukon tax", outerColumn(money("line43", "Yukon tax on taxable income", "43", 2))),
    outerColumn(money("line6151", "Yukon tax on split income (Form T1206)", "6151", 2)),
    outerColumn(money("line45", "Add lines 43 and 6151", "45", 2)),
    innerColumn(money("line6150_1", "Yukon non-refundable tax credits", "6150", 2)),
    innerColumn(money("line6152", "Yukon dividend tax credit", "6152", 2)),
    innerColumn(money("line6154", "Minimum tax carryover: line 427 x 42.67%", "6154", 2)),
    noRow(money("line6154_1", "Federal minimum tax carryover (line 427 of Schedule 1)", "", 2)),
    outerColumn(money("line49", "Add lines 6150, 6152 and 6154", "49", 2)),
    noRow(money("line49_1", "Add lines 6150, 6152 and 6154", "", 2)),
    outerColumn(money("line50", "Line 45 minus line 49", "50", 2)),
    outerColumn(money("line51", "Territorial minimum tax: line 117 of Form T691 x 42.67%", "51", 2)),
    noRow(money("line51_1", "Federal minimum tax (line 117 of Form T691)", "", 2)),
    outerColumn(money("line52", "Add lines 50 and 51", "52", 2)),
    outerColumn(money("line53", "Territorial foreign tax credit (Form T2036)", "53", 2)),
    outerColumn(money("line54", "Line 52 minus line 53", "54", 2)),
    innerColumn(money("line6385", "Yukon political contributions made in 2017", "6385", 2)),
    outerColumn(money("line56", "Yukon political contribution tax credit", "56", 2)),
    outerColumn(money("line57", "Yukon tax", "57", 2)),
};

// The order of the arguments is the order of the field table: credits and taxable income, then the
// chart, then the tax lines.
constexpr auto kFields = joinFields(kOwnRows, chartRows428<kRow>(), kTaxRows);

// The credit amounts up to the pension income amount, and all of them but
// the spouse's transfer.
constexpr Term kDependentLines[] = {
    {"", "line5804"}, {"", "line5808"}, {"", "line5812"}, {"", "line5814"}, {"", "line5816"}, {"", "line5818"},
    {"", "line5825"}, {"", "line5824"}, {"", "line5828"}, {"", "line5832"}, {"", "line5829"}, {"", "line5834"},
    {"", "line5835"}, {"", "line5841"}, {"", "line5833"}, {"", "line5836"},
};
constexpr Term kNoSpouseLines[] = {
    {"", "line5804"}, {"", "line5808"}, {"", "line5812"}, {"", "line5814"},   {"", "line5816"},
    {"", "line5818"}, {"", "line5825"}, {"", "line5824"}, {"", "line5828"},   {"", "line5832"},
    {"", "line5829"}, {"", "line5834"}, {"", "line5835"}, {"", "line5841"},   {"", "line5833"},
    {"", "line5836"}, {"", "line5844"}, {"", "line5848"}, {"", "line5852"},   {"", "line5856"},
    {"", "line5860"}, {"", "line5876_1"}, {"RC269", "line5120", 1, kFirst},
};

// Lines of a common shape; the first twelve are Schedule 1 amounts as they
// stand.
constexpr Rule kRows[] = {
    {"line5808", RuleOp::Sum, {"S1+line301"}},
    {"line5812", RuleOp::Sum, {"S1+line303"}},
    {"line5814", RuleOp::Sum, {"S1+line304"}},
    {"line5816", RuleOp::Sum, {"S1+line305"}},
    {"line5818", RuleOp::Sum, {"S1+line307"}},
    {"line5825", RuleOp::Sum, {"S1+line367"}},
    {"line5834", RuleOp::Sum, {"S1+line363"}},
    {"line5835", RuleOp::Sum, {"S1+line364"}},
    {"line5833", RuleOp::Sum, {"S1+line313"}},
    {"line5836", RuleOp::Sum, {"S1+line314"}},
    {"line5844", RuleOp::Sum, {"S1+line316"}},
    {"line5848", RuleOp::Sum, {"S1+line318"}},
    {"line5880_1", RuleOp::Sum, {"line5880"}},
    {"line31_1", RuleOp::Sum, {"S9+line16"}},
    {"line32_1", RuleOp::Sum, {"S9+line17"}},
    {"line45", RuleOp::Sum, {"line43", "line6151"}},
    {"line49_1", RuleOp::Sum, {"line6150_1", "line6152", "line6154"}},
    {"line49", RuleOp::Sum, {"line49_1"}},
    {"line50", RuleOp::Net, {"line45", "line49"}},
    {"line51", RuleOp::Sum, {"line51_1"}, kYT.minTaxFactor, 100},
    {"line52", RuleOp::Sum, {"line50", "line51"}},
    {"line54", RuleOp::Net, {"line52", "line53"}},
    {"line57", RuleOp::Net, {"line54", "line56"}},
};

// The class is handed as a template argument to Form428Type and calcTable428WithRows. Its rates,
// its link declaration and its list of own lines are static, so they can be used without a form
// object.
class FormYT428 : public Form428 {
 public:
  static constexpr const Rates428& kRates = kYT;
  // The base gets the same row that kRates exposes, which keeps the shared calculations and the
  // static tables on one set of rates.
  explicit FormYT428(FormBase& t) : Form428(t, kYT) {}
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // Only the basic amount starts filled: Yukon has no spouse base line.
  void init_value() override { field("line5804")->setFieldValue(amountText<kYT.basic>); }

  void line5868_cal() { result(fv("line330", "S1")); }

  static void declareOwn(FormBase& t);
  // Lines Yukon computes from sources of its own: its rows and line 5872.
  static constexpr auto kOwnShared = [] {
    std::array<std::string_view, std::size(kRows) + 1> out{};
    for (std::size_t i = 0; i < std::size(kRows); ++i) out[i] = kRows[i].field;
    // The loop fills indexes 0 to 22, so the last slot is still empty here and would stay an empty
    // name without this assignment.
    out.back() = "line5872";
    return out;
  }();
};

// Sums of lines.
constexpr SumLine kSums[] = {
    {"line5880_noSpouse", kNoSpouseLines},
    {"line5848_dependent", kDependentLines},
};

// The province's own lines of other shapes.
constexpr Line428 kLines[] = {
    {"line5841",
     [](const Form428& c) { c.result(c.fieldSumValue("chart2_amount5841", "S5A")); },
     {"S5A+chart2_amount5841"}},
    // The province only makes a move recompute the line, which tests it itself.
    {"line5872",
     [](const Form428& c) {
       if (!c.resident()) return c.resultText("0");
       c.result(c.fieldSumValue("line331", "S1"));
     },
     {"ID+dec31_province_internal", "S1+line331"}},
    {"line56",
     [](const Form428& c) {
       c.politicalCredit(kClose.political, "line6385", "line56");
     },
     {"line6385", Key428(&Roles428::worksheet, "line56_col1_line7"), Key428(&Roles428::worksheet, "line56_col2_line7"),
      Key428(&Roles428::worksheet, "line56_col3_line7")}},
};

// The three tables declared here are the same three that calcTable turns into calculations. A
// table added to one place must be added to the other, or its lines would have links without a
// calculation or the reverse.
void FormYT428::declareOwn(FormBase& t) {
  declareRows(t, std::span<const SumLine>(kSums));
  // Only kLines needs the rates and roles: some of its sources are Key428 entries that name a form
  // by its role, such as the worksheet, and not by a fixed code.
  declareLines428(t, kLines, kYT, roles428(kYT));
  declareRows(t, std::span<const Rule>(kRows));
}

// The table is a local static, built on the first call and shared by every later form object. The
// roles() of whichever object asks first are therefore used for all, which fits because the
// constructor gives each one the same Yukon row.
const CalcTable& FormYT428::calcTable() const {
  static const CalcTable t = calcTable428WithRows<FormYT428, kSums, kLines, kRows>(
      roles(), CALC(FormYT428, line5868));
  return t;
}

using FormYT428s = Form428Type<FormYT428>;

}  // namespace

// What is registered is the form's type, FormYT428s, not the form class. The code "YT428" is also
// the prefix in link keys of other forms, such as "YT428+line54" in YT432, so it cannot be renamed
// here alone.
QBL_REGISTER_FORM("YT428", FormYT428s);

}  // namespace qbl
