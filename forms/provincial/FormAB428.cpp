// Form "AB428": Alberta tax. The shared lines come from the 428 engine with
// Alberta's row; here are the form's fields and what only Alberta has: the
// dependant's net income taken from the dependant charts, the adoption
// expenses, the minimum tax addition from T691's lines 108 and 111, the two
// political contribution credits and the royalty rebate that the return's
// refundable credits take.
#include "forms/provincial/form428.h"
#include "forms/provincial/rowsAB428.h"

namespace qbl {
namespace {

using ab428::kAB;
// Index of Alberta's row, fixed at compile time because the label templates and chartRows428 take
// it as a template argument. It has to name the same province as kAB.
constexpr std::size_t kRow = rowIndex428("AB");

// Kept apart from kOwnRows so that joinFields can place the shared credit rows between line5804
// and line5820. The two page 0 fields get their values from kSums.
constexpr FieldDef kHeadRows[] = {
    // Page 0: working sums on no page.
    money("line5880_noSpouse", "Credits before the amounts transferred from the spouse", "", 0),
    money("line5848_dependent", "Credits up to the caregiver amount", "", 0),

    // Page 1: the non-refundable tax credits.
    headed("Step 1 - Alberta non-refundable tax credits",
           innerColumn(money("line5804", "Basic personal amount", "5804", 1, 0, "0"))),
};

// The labels of line5868_1, line27 and line28 and the text of line25 are built from Alberta's row,
// so they follow a change of its figures. The $1,439 in the label of line5836 is plain text and
// has to be edited by hand.
constexpr FieldDef kOwnRows[] = {
    innerColumn(money("line5820", "Amount for infirm dependants age 18 or older", "5820", 1, 0)),
    innerColumn(money("line5824", "CPP or QPP contributions", "5824", 1)),
    innerColumn(money("line5828", "CPP or QPP contributions on self-employment income", "5828", 1)),
    innerColumn(money("line5832", "Employment insurance premiums", "5832", 1)),
    innerColumn(money("line5829", "Employment insurance premiums on self-employment", "5829", 1)),
    innerColumn(money("line5833", "Adoption expenses", "5833", 1)),
    innerColumn(money("line5836", "Pension income amount (maximum $1,439)", "5836", 1, 0)),
    innerColumn(money("line5840", "Caregiver amount", "5840", 1, 0)),
    innerColumn(money("line5844", "Disability amount (for self)", "5844", 1, 0)),
    innerColumn(money("line5848", "Disability amount transferred from a dependant", "5848", 1, 0)),
    innerColumn(money("line5852", "Interest paid on your student loans", "5852", 1, 0)),
    innerColumn(money("line5856", "Your tuition and education amounts (Schedule AB(S11))", "5856", 1, 0)),
    innerColumn(money("line5860", "Tuition and education amounts transferred from a dependant", "5860", 1, 0)),
    innerColumn(money("line5864", "Amounts transferred from your spouse (Schedule AB(S2))", "5864", 1, 0)),
    innerColumn(money("line5868", "Medical expenses", "5868", 1, 0)),
    innerColumn(money("line5868_1", kMedicalLabel428<kRow>, "", 1)),
    innerColumn(money("line5868_2", "Medical expenses less the threshold", "", 1)),
    innerColumn(money("line5872", "Allowable amount of medical expenses for other dependants", "5872", 1, 0)),
    innerColumn(money("line5876", "Total medical expenses", "5876", 1, 0)),
    noRow(money("line5876_1", "Total medical expenses", "", 1)),
    outerColumn(money("line5880", "Total credit amounts", "5880", 1, 0)),
    innerColumn({"line25", FT_PERCENT, "Alberta non-refundable tax credit rate", "25", 1, 0, 0,
                 amountText<kAB.creditRate>}),
    outerColumn(money("line5884", "Multiply line 5880 by the rate", "5884", 1, 0)),
    noRow(money("line27_1", "Donations and gifts: first $200", "", 1)),
    innerColumn(money("line27", kDonationLowLabel428<kRow>, "27", 1)),
    noRow(money("line28_1", "Donations and gifts over $200", "", 1)),
    innerColumn(money("line28", kDonationHighLabel428<kRow>, "28", 1)),
    outerColumn(money("line5896", "Donations and gifts", "5896", 1, 0)),
    noRow(money("line5896_1", "Donations and gifts", "", 1)),
    outerColumn(money("line6150", "Alberta non-refundable tax credits", "6150", 1)),

    // Page 2: the tax on taxable income, the credits against it and the
    // Alberta tax.
    headed("Step 2 - Alberta tax on taxable income",
           outerColumn(money("line31", "Enter your taxable income from line 260 of your return", "31", 2))),
};

// The _1 fields carry no line number of their own: line45, line55 and line59 copy theirs through
// kRows, and line47 scales line47_1. The 35% in the label of line47 is plain text while the
// calculation takes kAB.minTaxFactor, so a new factor needs both places changed.
constexpr FieldDef kTaxRows[] = {
    headed("Step 3 - Alberta tax", outerColumn(money("line39", "Alberta tax on taxable income", "39", 2))),
    outerColumn(money("line6151", "Alberta tax on split income (Form T1206)", "6151", 2)),
    outerColumn(money("line41", "Add lines 39 and 6151", "41", 2)),
    innerColumn(money("line6150_1", "Alberta non-refundable tax credits", "6150", 2)),
    innerColumn(money("line6152", "Alberta dividend tax credit", "6152", 2)),
    innerColumn(money("line6154", "Alberta minimum tax carryover: line 427 x 35%", "6154", 2)),
    noRow(money("line6154_1", "Federal minimum tax carryover (line 427 of Schedule 1)", "", 2)),
    outerColumn(money("line45", "Add lines 6150, 6152 and 6154", "45", 2)),
    noRow(money("line45_1", "Add lines 6150, 6152 and 6154", "", 2)),
    outerColumn(money("line46", "Line 41 minus line 45", "46", 2)),
    outerColumn(money("line47", "Alberta additional tax for minimum tax purposes: 35%", "47", 2)),
    noRow(money("line47_1", "Federal minimum tax amount (Form T691)", "", 2)),
    outerColumn(money("line48", "Add lines 46 and 47", "48", 2)),
    outerColumn(money("line49", "Provincial foreign tax credit (Form T2036)", "49", 2)),
    outerColumn(money("line50", "Line 48 minus line 49", "50", 2)),
    innerColumn(money("line6003", "Alberta political contributions made in 2017", "6003", 2, 0)),
    outerColumn(money("line52", "Alberta political contribution tax credit", "52", 2)),
    innerColumn(money("line6004", "Other Alberta political contributions made in 2017", "6004", 2, 0)),
    outerColumn(money("line54", "Alberta political contribution tax credit on the other contributions", "54", 2)),
    outerColumn(money("line55", "Add lines 52 and 54", "55", 2)),
    noRow(money("line55_1", "Add lines 52 and 54", "", 2)),
    outerColumn(money("line56", "Alberta tax", "56", 2)),
    headed("Alberta royalty tax rebate",
           innerColumn(money("line6007", "Alberta royalties paid on your own production", "6007", 2))),
    innerColumn(money("line6008", "Alberta royalties allocated to you by a partnership or trust", "6008", 2)),
    noRow(money("line59_1", "Add lines 6007 and 6008 (maximum $60,000)", "", 2)),
    outerColumn(money("line59", "Alberta royalty tax rebate", "59", 2)),
};

// Joined at compile time in the order of the form. The array lives as long as the program, so the
// span that fieldTable returns stays valid.
constexpr auto kFields = joinFields(kHeadRows, kSharedCreditRows, kOwnRows, chartRows428<kRow>(), kTaxRows);

// Stops at line5840. A new credit that comes before the disability amounts belongs both here and
// in kNoSpouseLines, which repeats these twelve lines.
constexpr Term kDependentLines[] = {
    {"", "line5804"}, {"", "line5808"}, {"", "line5812"}, {"", "line5816"}, {"", "line5820"}, {"", "line5824"},
    {"", "line5828"}, {"", "line5832"}, {"", "line5829"}, {"", "line5833"}, {"", "line5836"}, {"", "line5840"},
};
// line5864 stays out because this is the total before the spouse's transfer. Medical expenses
// enter once, through line5876_1; listing line5868 or line5876 as well would count them twice.
constexpr Term kNoSpouseLines[] = {
    {"", "line5804"}, {"", "line5808"},   {"", "line5812"}, {"", "line5816"}, {"", "line5820"},
    {"", "line5824"}, {"", "line5828"},   {"", "line5832"}, {"", "line5829"}, {"", "line5833"},
    {"", "line5836"}, {"", "line5840"},   {"", "line5844"}, {"", "line5848"}, {"", "line5852"},
    {"", "line5856"}, {"", "line5860"},   {"", "line5876_1"}, {"RC269", "line5120", 1, kFirst},
};

// Example: line39 of 5,000 and no split income give line41 5,000. Credits of 1,800 pass through
// line45_1 to line45 and leave line46 3,200. With no minimum tax line48 is also 3,200, and a
// foreign credit of 200 makes line50 3,000. Political credits of 150 and 50 make line55 200, so
// line56 is 2,800.
constexpr Rule kRows[] = {
    {"line27_1", RuleOp::Sum, {"S9+line16"}},
    {"line28_1", RuleOp::Sum, {"S9+line17"}},
    {"line41", RuleOp::Sum, {"line39", "line6151"}},
    {"line45_1", RuleOp::Sum, {"line6150_1", "line6152", "line6154"}},
    {"line45", RuleOp::Sum, {"line45_1"}},
    {"line46", RuleOp::Net, {"line41", "line45"}},
    {"line47", RuleOp::Sum, {"line47_1"}, kAB.minTaxFactor, 100},
    {"line48", RuleOp::Sum, {"line46", "line47"}},
    {"line50", RuleOp::Net, {"line48", "line49"}},
    {"line55_1", RuleOp::Sum, {"line52", "line54"}},
    {"line55", RuleOp::Sum, {"line55_1"}},
    {"line56", RuleOp::Net, {"line50", "line55"}},
    {"line59", RuleOp::Sum, {"line59_1"}},
};

// Adds no data members to Form428: the figures stay in the form's fields, and the class supplies
// Alberta's row and tables.
class FormAB428 : public Form428 {
 public:
  static constexpr const Rates428& kRates = kAB;
  explicit FormAB428(FormBase& t) : Form428(t, kAB) {}
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // Either status box is enough. The "this year" boxes on "APPENDIX" play no part here.
  bool married() const { return filled("married", "ID") || filled("common_law", "ID"); }

  // Static, because it works on the FormBase passed in and needs no copy of the form.
  static void declareOwn(FormBase& t);
};

// The cast has no run-time check. It holds because the lambdas that call it go only into the table
// FormAB428 builds.
const FormAB428& self(const Form428& c) { return static_cast<const FormAB428&>(c); }

// Sums of lines.
constexpr SumLine kSums[] = {
    {"line5880_noSpouse", kNoSpouseLines},
    {"line5848_dependent", kDependentLines},
};

// The province's own lines of other shapes.
constexpr Line428 kLines[] = {
    // The dependant's income is the largest on the dependant charts, not line 305's.
    {"line5816_2",
     [](const Form428& c) {
       // A claim on at least one chart opens the line; with a count of 0 the incomes are not
       // looked at.
       if (c.fieldCountValue("chart2_claim305", "S5A") == 0) return c.resultText("0");
       // A maximum, not a sum: charts with 3,000 and 8,000 give 8,000.
       c.result(c.fieldMaxValue("chart2_net_income_2", "S5A"));
     },
     {"S5A+chart2_amount305", "S5A+chart2_claim305", "S5A+chart2_net_income_2"}},
    {"line5833",
     [](const Form428& c) {
       // A couple and a single person read different chart columns. Both columns and both status
       // boxes are declared as sources below, since a change of status switches the column even
       // when no amount changes.
       c.result(c.fieldSumValue(self(c).married() ? "chart2_amount5833" : "chart2_amount5833_1", "S5A"));
     },
     {"ID+married", "ID+common_law", "S5A+chart2_amount5833", "S5A+chart2_amount5833_1"}},
};

// The arguments match the numbers of line52, line54 and line59 in kTaxRows, so renumbering those
// fields means changing them here too.
constexpr const auto& kCredits = ab428::kCreditRows<52, 54, 59>;

// Declares sources for the same four tables that calcTable turns into methods. A table added to
// only one of the two leaves its lines with a method but no declared sources, or the reverse.
void FormAB428::declareOwn(FormBase& t) {
  declareRows(t, std::span<const SumLine>(kSums));
  // With no instance at hand the roles are looked up from the row; calcTable can ask roles()
  // instead.
  declareLines428(t, kLines, kAB, roles428(kAB));
  declareLines428(t, kCredits, kAB, roles428(kAB));
  declareRows(t, std::span<const Rule>(kRows));
}

const CalcTable& FormAB428::calcTable() const {
  // Built on the first call and then shared by every copy of the form. That works because each
  // FormAB428 is constructed with the same row, so the roles of the first caller fit the later
  // ones.
  static const CalcTable t = calcTable428WithRows<FormAB428, kSums, kLines, kCredits, kRows>(roles());
  return t;
}

}  // namespace

using FormAB428s = Form428Type<FormAB428>;
QBL_REGISTER_FORM("AB428", FormAB428s);

}  // namespace qbl
