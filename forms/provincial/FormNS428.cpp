// Form "NS428": Nova Scotia tax. The shared lines come from the 428 engine with
// Nova Scotia's row; here are the form's fields and what only Nova Scotia has:
// its caregiver, young-children and dependant lines, the family-income
// low-income tax reduction, the further credits and the age-related reduction.
#include <algorithm>

#include "engine/numtext.h"
#include "forms/provincial/familyincome.h"
#include "forms/provincial/coupleclaims.h"
#include "forms/provincial/creditforms.h"
#include "forms/provincial/form428.h"
#include "forms/provincial/rowsNS428.h"

namespace qbl {
namespace {

using ns428::kClose;
using ns428::kNS;
// A constant rather than a call at run time, because it serves as a template argument:
// kMedicalLabel428, the two donation labels and chartRows428 each pick Nova Scotia's version by
// this index while compiling.
constexpr std::size_t kRow = rowIndex428("NS");

// The list stops at line5804 because kSharedCreditRows follows it in kFields and supplies the next
// shared credits. The two page 0 fields are filled by kSums. line5804 starts at "0", so it holds a
// number before anything is computed.
constexpr FieldDef kHeadRows[] = {
    // Page 0: working fields on no page.
    money("line5880_noSpouse", "Credits before the amounts transferred from the spouse", "", 0),
    money("line5848_dependent", "Credits up to the pension income amount", "", 0),

    // Page 1: Nova Scotia non-refundable tax credits.
    headed("Step 1 - Nova Scotia non-refundable tax credits",
           innerColumn(money("line5804", "Basic personal amount", "5804", 1, 0, "0"))),
};

// These rows run from the first credit after the shared ones to line31, which opens Step 2 just
// before the tax chart's rows are joined on. Fields wrapped in noRow, such as line5876_1, are
// working twins of a printed line; line5876 is set to 0 decimals while its twin is not, and the
// sum before the spouse's transfer reads the twin. line25 takes its text from kNS.creditRate, so a
// new rate is entered in the rates row and not here.
constexpr FieldDef kOwnRows[] = {
    innerColumn(money("line5820", "Caregiver amount", "5820", 1, 0)),
    innerColumn({"line6372", FT_NUMBER, "Number of months for the amount for young children", "6372", 1, 0, 0}),
    innerColumn(money("line5823", "Amount for young children", "5823", 1, 0)),
    innerColumn(money("line5824", "CPP or QPP contributions", "5824", 1)),
    innerColumn(money("line5828", "CPP or QPP contributions on self-employment income", "5828", 1)),
    innerColumn(money("line5832", "Employment insurance premiums", "5832", 1)),
    innerColumn(money("line5829", "Employment insurance premiums on self-employment", "5829", 1)),
    innerColumn(money("line5836", "Pension income amount", "5836", 1, 0)),
    innerColumn(money("line5840", "Amount for infirm dependants age 18 or older", "5840", 1, 0)),
    innerColumn(money("line5844", "Disability amount (for self)", "5844", 1, 0)),
    innerColumn(money("line5848", "Disability amount transferred from a dependant", "5848", 1, 0)),
    innerColumn(money("line5852", "Interest paid on your student loans", "5852", 1, 0)),
    innerColumn(money("line5856", "Your tuition and education amounts (Schedule NS(S11))", "5856", 1, 0)),
    innerColumn(money("line5860", "Tuition and education amounts transferred from a child", "5860", 1, 0)),
    innerColumn(money("line5864", "Amounts transferred from your spouse (Schedule NS(S2))", "5864", 1, 0)),
    innerColumn(money("line5868", "Medical expenses", "5868", 1, 0)),
    innerColumn(money("line5868_1", kMedicalLabel428<kRow>, "", 1)),
    innerColumn(money("line5868_2", "Medical expenses less the threshold", "", 1)),
    innerColumn(money("line5872", "Allowable amount of medical expenses for other dependants", "5872", 1, 0)),
    innerColumn(money("line5876", "Total medical expenses", "5876", 1, 0)),
    noRow(money("line5876_1", "Total medical expenses", "", 1)),
    outerColumn(money("line5880", "Total credit amounts", "5880", 1, 0)),
    innerColumn({"line25", FT_PERCENT, "Nova Scotia non-refundable tax credit rate", "25", 1, 0, 2,
                 amountText<kNS.creditRate>}),
    outerColumn(money("line5884", "Multiply line 5880 by the rate", "5884", 1, 0)),
    innerColumn(money("line27", kDonationLowLabel428<kRow>, "27", 1)),
    noRow(money("line27_1", "Donations and gifts: first $200", "", 1)),
    innerColumn(money("line28", kDonationHighLabel428<kRow>, "28", 1)),
    noRow(money("line28_1", "Donations and gifts over $200", "", 1)),
    outerColumn(money("line5896", "Donations and gifts", "5896", 1, 0)),
    noRow(money("line5896_1", "Donations and gifts", "", 1)),
    outerColumn(money("line6150", "Nova Scotia non-refundable tax credits", "6150", 1)),

    // Page 2: Nova Scotia tax on taxable income.
    headed("Step 2 - Nova Scotia tax on taxable income",
           outerColumn(money("line31", "Enter your taxable income from line 260 of your return", "31", 2))),
};

// Step 3 starts in a list of its own because the chart's rows come between line31 and line39. The
// names col1_line51 to col2_line55 follow a pattern that FamilyIncomeChart<51> relies on, so
// renaming one here would part it from the chart that fills line56. line57 stands last so that the
// claim rows from ns428::claimRows(3) follow it directly on page 3.
constexpr FieldDef kTaxRows[] = {
    headed("Step 3 - Nova Scotia tax", outerColumn(money("line39", "Nova Scotia tax on taxable income", "39", 2))),
    outerColumn(money("line6151", "Nova Scotia tax on split income (Form T1206)", "6151", 2)),
    outerColumn(money("line41", "Add lines 39 and 6151", "41", 2)),
    innerColumn(money("line6150_1", "Nova Scotia non-refundable tax credits", "6150", 2)),
    innerColumn(money("line6152", "Nova Scotia dividend tax credit", "6152", 2)),
    innerColumn(money("line6153", "Nova Scotia overseas employment tax credit", "6153", 2)),
    innerColumn(money("line6153_1", "Overseas employment tax credit", "", 2)),
    innerColumn(money("line6154", "Nova Scotia minimum tax carryover", "6154", 2)),
    noRow(money("line6154_1", "Federal minimum tax carryover (line 427 of Schedule 1)", "", 2)),
    outerColumn(money("line45", "Add lines 6150 to 6154", "45", 2)),
    noRow(money("line45_1", "Add lines 6150 to 6154", "", 2)),
    outerColumn(money("line46", "Line 41 minus line 45", "46", 2)),
    outerColumn(money("line47", "Nova Scotia additional tax for minimum tax purposes", "47", 2)),
    noRow(money("line47_1", "Federal additional tax for minimum tax purposes", "", 2)),
    outerColumn(money("line48", "Add lines 46 and 47", "48", 2)),
    outerColumn(money("line49", "Provincial foreign tax credit (Form T2036)", "49", 2)),
    outerColumn(money("line50", "Line 48 minus line 49", "50", 2)),
    headed("Adjusted family net income: your column", innerColumn(money("col1_line51", "Your net income", "51", 2))),
    innerColumn(money("col1_line52", "UCCB and RDSP repayments", "52", 2)),
    innerColumn(money("col1_line53", "Add lines 51 and 52", "53", 2)),
    innerColumn(money("col1_line54", "UCCB and RDSP income", "54", 2)),
    innerColumn(money("col1_line55", "Line 53 minus line 54", "55", 2)),
    headed("Your spouse's or common-law partner's column",
           innerColumn(money("col2_line51", "Your spouse's net income", "51", 2))),
    innerColumn(money("col2_line52", "Your spouse's UCCB and RDSP repayments", "52", 2)),
    innerColumn(money("col2_line53", "Add lines 51 and 52", "53", 2)),
    innerColumn(money("col2_line54", "Your spouse's UCCB and RDSP income", "54", 2)),
    innerColumn(money("col2_line55", "Line 53 minus line 54", "55", 2)),
    headed("Adjusted family net income", outerColumn(money("line56", "Adjusted family net income", "56", 2))),

    // Page 3: the low-income tax reduction and the final lines.
    headed("Step 4 - Nova Scotia low-income tax reduction",
           outerColumn(money("line57", "Enter the amount from line 50", "57", 3))),
};

// The base amount 15000 and the rate 5 are starting values of fields, and the rules read them from
// line65 and line67. line65 spells out -1 for the decimals only because a starting value comes
// after it. The $165 and the 25% in the labels are plain text, while the amounts used come from
// kClose.reductionPerChild and kClose.line6098Rate, so a change of either amount has to be made in
// both places.
constexpr FieldDef kAfterClaimRows[] = {
    innerColumn(money("line61", "Add lines 6195 to 6199", "61", 3)),
    innerColumn({"line6099", FT_NUMBER, "Number of dependent children born in 1999 or later", "6099", 3, 0, 0}),
    innerColumn(money("line6099_1", "Multiply the number of children by $165", "", 3)),
    innerColumn(money("line63", "Add lines 61 and 6099", "63", 3)),
    innerColumn(money("line64", "Adjusted family net income from line 56", "64", 3)),
    innerColumn(money("line65", "Base amount", "65", 3, -1, "15000")),
    innerColumn(money("line66", "Line 64 minus line 65", "66", 3)),
    innerColumn({"line67", FT_PERCENT, "Rate", "67", 3, 0, 0, "5"}),
    noRow(money("line68_1", "Multiply line 66 by line 67", "", 3)),
    innerColumn(money("line68", "Multiply line 66 by line 67", "68", 3)),
    noRow(money("line69_1", "Line 63 minus line 68", "", 3)),
    outerColumn(money("line69", "Nova Scotia low-income tax reduction", "69", 3)),
    outerColumn(money("line70", "Line 57 minus line 69", "70", 3)),
    innerColumn(money("line6210", "Political contributions", "6210", 3)),
    outerColumn(money("line6210_1", "Nova Scotia political contribution tax credit", "", 3)),
    outerColumn(money("line72", "Line 70 minus the political contribution tax credit", "72", 3)),
    noRow(money("line6098_1", "25% of line 6098", "", 3)),
    innerColumn(money("line6098", "Volunteer firefighters and ground search and rescue", "6098", 3)),
    outerColumn(money("line74", "Line 72 minus 25% of line 6098", "74", 3)),
    innerColumn(money("line6238_1", "Equity tax credit: eligible investment", "", 3)),
    outerColumn(money("line6238", "Nova Scotia equity tax credit", "6238", 3)),
    outerColumn(money("line76", "Line 74 minus line 6238", "76", 3)),
    outerColumn(money("line77", "Nova Scotia tax credit for the unused federal credit (Form T1285)", "77", 3)),
    outerColumn(money("line78", "Line 76 minus line 77", "78", 3)),
    outerColumn(money("line79", "Age-related tax reduction", "79", 3)),
    outerColumn(money("line80", "Nova Scotia tax", "80", 3)),
    innerColumn(money("line6228", "Nova Scotia volunteer firefighters and ground search and rescue tax credit",
                      "6228", 3, 0)),

    // The young children: months each child counts.
};

// One set of rows for each of five children. The lambda gets each number as a type, since
// childRows needs it as a template argument and an ordinary parameter would not compile there.
// total_month adds the fields listed in ns428::kChildMonths, so a different number of children has
// to be matched in that list too.
constexpr auto kChildRows =
    numberedRows<5>([](auto k) { return ns428::childRows<decltype(k)::value>(); }, "Amount for young children");


// The pieces are joined in the order of the printed form: the tax chart falls between line31 and
// line39, and the claim rows between line57 and line61. A new row therefore belongs in the piece
// that holds its neighbours. The children's rows and their total come last.
constexpr auto kFields = joinFields(kHeadRows, kSharedCreditRows, kOwnRows, chartRows428<kRow>(), kTaxRows,
                                    ns428::claimRows(3), kAfterClaimRows, kChildRows, ns428::kChildTotal);

// An empty first entry means a line of this form. These twelve lines are also the first twelve of
// kNoSpouseLines, so a credit added before line5844 belongs in both lists. If the twelve come to
// 9,000 and line5844 is 7,000, line5848_dependent is 9,000, while line5880_noSpouse has 16,000
// before its remaining terms.
constexpr Term kDependentLines[] = {
    {"", "line5804"}, {"", "line5808"}, {"", "line5812"}, {"", "line5816"}, {"", "line5820"}, {"", "line5823"},
    {"", "line5824"}, {"", "line5828"}, {"", "line5832"}, {"", "line5829"}, {"", "line5836"}, {"", "line5840"},
};
// line5864, the transfer from the spouse, is left out on purpose: this sum is the amount before
// that transfer, and including it would count the transfer in its own starting point. Medical
// expenses enter through line5876_1 rather than the printed line5876. The last term is read from
// form RC269, not from this form.
constexpr Term kNoSpouseLines[] = {
    {"", "line5804"}, {"", "line5808"}, {"", "line5812"},   {"", "line5816"},   {"", "line5820"},
    {"", "line5823"}, {"", "line5824"}, {"", "line5828"},   {"", "line5832"},   {"", "line5829"},
    {"", "line5836"}, {"", "line5840"}, {"", "line5844"},   {"", "line5848"},   {"", "line5852"},
    {"", "line5856"}, {"", "line5860"}, {"", "line5876_1"}, {"RC269", "line5120", 1, kFirst},
};

// Adjusted family net income, lines 51 to 55.
using Family = FamilyIncomeChart<51>;

// Each rule names its target, how its sources combine, the sources, and where needed a factor. Net
// takes the later sources off the first. Take line56 at 20,000: line66 is 5,000 and line68 at 5%
// is 250. With line6195 at 300 and one child at 165, line63 is 465, so line69 is 215, and a line57
// of 1,000 leaves 785 on line70. Pairs such as line68_1 and line68 compute in the hidden field and
// copy the result to the printed one.
constexpr Rule kRows[] = {
    {"line6372", RuleOp::Sum, {"total_month"}},
    {"line5823", RuleOp::Sum, {"line6372"}, kClose.perChildMonth},
    {"line27_1", RuleOp::Sum, {"S9+line16"}},
    {"line28_1", RuleOp::Sum, {"S9+line17"}},
    {"line41", RuleOp::Sum, {"line39", "line6151"}},
    {"line45_1", RuleOp::Sum, {"line6150_1", "line6152", "line6154"}},
    {"line45", RuleOp::Sum, {"line45_1"}},
    {"line46", RuleOp::Net, {"line41", "line45"}},
    {"line47", RuleOp::Sum, {"line47_1"}, kNS.minTaxFactor, 100},
    {"line48", RuleOp::Sum, {"line46", "line47"}},
    {"line50", RuleOp::Net, {"line48", "line49"}},
    {"line57", RuleOp::Sum, {"line50"}},
    {"line61", RuleOp::Sum, {"line6195", "line6197", "line6199"}},
    {"line6099_1", RuleOp::Sum, {"line6099"}, kClose.reductionPerChild},
    {"line63", RuleOp::Sum, {"line61", "line6099_1"}},
    {"line64", RuleOp::Sum, {"line56"}},
    {"line66", RuleOp::Net, {"line64", "line65"}},
    {"line68_1", RuleOp::Product, {"line66", "line67"}},
    {"line68", RuleOp::Sum, {"line68_1"}},
    {"line69_1", RuleOp::Net, {"line63", "line68"}},
    {"line69", RuleOp::Sum, {"line69_1"}},
    {"line70", RuleOp::Net, {"line57", "line69"}},
    {"line72", RuleOp::Net, {"line70", "line6210_1"}},
    {"line6098_1", RuleOp::Sum, {"line6098"}, kClose.line6098Rate},
    {"line74", RuleOp::Net, {"line72", "line6098_1"}},
    {"line76", RuleOp::Net, {"line74", "line6238"}},
    {"line77", RuleOp::Sum, {creditSource<"NS428+line77">}},
    {"line78", RuleOp::Net, {"line76", "line77"}},
    {"line80", RuleOp::Net, {"line78", "line79"}},
};

// Beyond the shared behaviour this class looks after line6195, the basic claim of the reduction:
// init_value gives it a start, form_validate can turn an entry down, and Form_Change undoes a
// second claim within a couple.
class FormNS428 : public Form428 {
 public:
  // Static, so a template that is given only the class can reach the province's row without a form
  // at hand. It has to name the same row as the one the constructor hands to Form428.
  static constexpr const Rates428& kRates = kNS;
  explicit FormNS428(FormBase& t) : Form428(t, kNS) {}
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // The shared start runs first, so whatever it sets cannot overwrite the claim stored afterwards.
  void init_value() override {
    Form428::init_value();
    // An entered claim that starts at 300 (the user, the couple check and the
    // year of birth move it). Stored afresh so that the reduction's lines take
    // it also when the form is switched back on after a move.
    FieldData* basic = field("line6195");
    // Emptying the field makes the next store a real change of text even when the field already
    // holds the starting amount.
    basic->setFieldValue("");
    // The text is made from kClose.basicReduction while compiling, so the starting claim follows
    // the rates row.
    basic->setFieldValue(amountText<kClose.basicReduction>);
  }

  // refuseYoungClaim answers true when the entry must be turned down, while form_validate answers
  // true to accept it, hence the negation. The shared class's check is not called from here.
  bool form_validate(FieldData& f) override { return !ns428::refuseYoungClaim(*this, f); }

  // One reduction per couple: the second claim of two prepared together is undone.
  void Form_Change(FieldData& f) override { undoClaimTheSpouseMade(*this, f, "NS", "line6195"); }

  // Static because it declares the lines on the form type passed in as t, before or without any
  // single copy of the form.
  static void declareOwn(FormBase& t);
};

// Sums of lines.
constexpr SumLine kSums[] = {
    {"line5880_noSpouse", kNoSpouseLines},
    {"line5848_dependent", kDependentLines},
    {"total_month", ns428::kChildMonths},
};

// The province's own lines of other shapes.
constexpr Line428 kLines[] = {
    Family::total("line56"),
    ns428::ageReductionRow("line79"),
};

// This says what each line depends on, and calcTable says how it is computed. Both work from the
// same tables, so a table added to one must be added to the other; otherwise its lines would have
// sources without a calculation, or a calculation that is not tied to its sources.
void FormNS428::declareOwn(FormBase& t) {
  declareRows(t, std::span<const SumLine>(kSums));
  declareLines428(t, kLines, kNS, roles428(kNS));
  declareLines428(t, ns428::kReductionRows, kNS, roles428(kNS));
  // The counterpart of Family::kRules and Family::kSpouseUccb in calcTable; line56 itself is
  // declared through kLines.
  Family::declare(t);
  declareRows(t, std::span<const Rule>(kRows));
}

const CalcTable& FormNS428::calcTable() const {
  // Built at the first call and then shared by every copy of the form, so the roles of whichever
  // copy asks first serve them all. That holds because each copy is constructed with the same row,
  // kNS.
  static const CalcTable t =
      calcTable428WithRows<FormNS428, kSums, kLines, ns428::kReductionRows, kRows, Family::kRules, Family::kSpouseUccb>(roles());
  return t;
}

}  // namespace

using FormNS428s = Form428Type<FormNS428>;
// The name given here is the one used in references across forms, as in "NS428+line77" above, so
// the two have to stay the same.
QBL_REGISTER_FORM("NS428", FormNS428s);

}  // namespace qbl
