// Form "MB428": Manitoba tax. The shared lines come from the 428 engine with
// Manitoba's row; here are the form's fields and what only Manitoba has: its
// extra credit lines, the family tax benefit of page 3 that joins the credit
// total, the political contribution credit, the capped labour-sponsored funds
// credit, a foreign tax credit withheld under minimum tax, and the five
// credits of the province's credit forms taken off one after another.
#include <algorithm>

#include "engine/numtext.h"
#include "forms/provincial/closingMB.h"
#include "forms/provincial/creditforms.h"

namespace qbl {
namespace {

using closingMB::kClose;
using closingMB::kMB;
// The row index is a constant expression because it serves as a template argument: the medical and
// donation labels and the tax chart rows are all picked with it at compile time.
constexpr std::size_t kRow = rowIndex428("MB");

// The family tax benefit, as the twin carries it too.
constexpr closingMB::Lines kBenefit = {.basic = "line1",
                                       .spouse = "line2",
                                       .dependant = "line3",
                                       .age = "line4",
                                       .total = "line10",
                                       .income = "line11_1",
                                       .incomeBase = "line11",
                                       .benefit = "line12",
                                       .spouseAmount = "line5812",
                                       .dependantAmount = "line5816",
                                       .spouseAge = "line5902",
                                       .spouseNeeds = "line5912_1",
                                       .spouseDisability = "line5907",
                                       .spouseOther = "line5909"};

// The chart is declared line by line, each line across the three columns, so
// that the page shows it as the printed grid.

constexpr FieldDef kHeadRows[] = {
    // Page 0: working sums on no page.
    money("line5880_noSpouse", "Credits before the amounts transferred from the spouse", "", 0),
    money("line5848_dependent", "Credits up to the caregiver amount", "", 0),

    // Page 1: the non-refundable tax credits.
    headed("Step 1 - Manitoba non-refundable tax credits",
           innerColumn(money("line5804", "Basic personal amount", "5804", 1, 0, "0"))),
};

// These rows run across two pages. They end with line36, the taxable income under the Step 2
// heading, because the chart rows are joined directly after this table; a row added below line36
// would come between the income and its chart. The amounts in line5868_1, line5876_1 and the other
// suffixed fields carry no printed line number of their own.
constexpr FieldDef kOwnRows[] = {
    innerColumn(money("line5820", "Amount for infirm dependants age 18 or older", "5820", 1, 0)),
    innerColumn(money("line5824", "CPP or QPP contributions", "5824", 1)),
    innerColumn(money("line5828", "CPP or QPP contributions on self-employment income", "5828", 1)),
    innerColumn(money("line5832", "Employment insurance premiums", "5832", 1)),
    innerColumn(money("line5829", "Employment insurance premiums on self-employment", "5829", 1)),
    innerColumn(money("line5830", "Volunteer firefighters' amount", "5830", 1)),
    innerColumn(money("line5845", "Search and rescue volunteers' amount", "5845", 1)),
    innerColumn(money("line5839", "Fitness amount", "5839", 1, 0)),
    innerColumn(money("line5841", "Children's arts and cultural activities amount", "5841", 1, 0)),
    innerColumn(money("line5833", "Adoption expenses", "5833", 1)),
    innerColumn(money("line5836", "Pension income amount (maximum $1,000)", "5836", 1, 0)),
    innerColumn(money("line5840", "Caregiver amount", "5840", 1, 0)),
    innerColumn(money("line5844", "Disability amount (for self)", "5844", 1, 0)),
    innerColumn(money("line5848", "Disability amount transferred from a dependant", "5848", 1, 0)),
    innerColumn(money("line5852", "Interest paid on your student loans", "5852", 1, 0)),
    innerColumn(money("line5856", "Your tuition and education amounts (Schedule MB(S11))", "5856", 1, 0)),
    innerColumn(money("line5860", "Tuition and education amounts transferred from a child", "5860", 1, 0)),
    innerColumn(money("line5864", "Amounts transferred from your spouse (Schedule MB(S2))", "5864", 1, 0)),
    innerColumn(money("line6147", "Family tax benefit (line 12 on page 3)", "6147", 1, 0)),
    innerColumn(money("line5868", "Medical expenses", "5868", 1, 0)),
    innerColumn(money("line5868_1", kMedicalLabel428<kRow>, "", 1)),
    innerColumn(money("line5868_2", "Medical expenses less the threshold", "", 1)),
    innerColumn(money("line5872", "Allowable amount of medical expenses for other dependants", "5872", 1, 0)),
    innerColumn(money("line5876", "Total medical expenses", "5876", 1, 0)),
    noRow(money("line5876_1", "Total medical expenses", "", 1)),
    outerColumn(money("line5880", "Total credit amounts", "5880", 1, 0)),
    innerColumn({"line30", FT_PERCENT, "Manitoba non-refundable tax credit rate", "30", 1, 0, 1,
                 amountText<kMB.creditRate>}),
    outerColumn(money("line5884", "Multiply line 5880 by the rate", "5884", 1, 0)),
    innerColumn(money("line32", kDonationLowLabel428<kRow>, "32", 1)),
    noRow(money("line32_1", "Donations and gifts: first $200", "", 1)),
    innerColumn(money("line33", kDonationHighLabel428<kRow>, "33", 1)),
    noRow(money("line33_1", "Donations and gifts over $200", "", 1)),
    outerColumn(money("line5896", "Donations and gifts", "5896", 1, 0)),
    noRow(money("line5896_1", "Donations and gifts", "", 1)),
    outerColumn(money("line6150", "Manitoba non-refundable tax credits", "6150", 1)),

    // Page 2: the tax on taxable income and the credits against it.
    headed("Step 2 - Manitoba tax on taxable income",
           outerColumn(money("line36", "Enter your taxable income from line 260 of your return", "36", 2))),
};

// From line53 down the rows alternate between a credit and the balance left after it, ending in
// line70. The suffixed fields hold a figure on its way to the printed line, such as line50_1,
// which takes the sum that line50 then copies, or line52_1, the base to which the minimum tax
// factor is applied for line52.
constexpr FieldDef kTaxRows[] = {
    headed("Step 3 - Manitoba tax",
           outerColumn(money("line44", "Manitoba tax on taxable income", "44", 2))),
    outerColumn(money("line6151", "Manitoba tax on split income (Form T1206)", "6151", 2)),
    outerColumn(money("line46", "Add lines 44 and 6151", "46", 2)),
    innerColumn(money("line6150_1", "Manitoba non-refundable tax credits", "6150", 2)),
    innerColumn(money("line6152", "Manitoba dividend tax credit", "6152", 2)),
    noRow(money("line6152_1", "Manitoba dividend tax credit", "", 2)),
    innerColumn(money("line6154", "Manitoba minimum tax carryover: line 427 x 50%", "6154", 2)),
    noRow(money("line6154_1", "Federal minimum tax carryover (line 427 of Schedule 1)", "", 2)),
    outerColumn(money("line50", "Add lines 6150, 6152 and 6154", "50", 2)),
    noRow(money("line50_1", "Add lines 6150, 6152 and 6154", "", 2)),
    outerColumn(money("line51", "Line 46 minus line 50", "51", 2)),
    outerColumn(money("line52", "Manitoba additional tax for minimum tax purposes", "52", 2)),
    noRow(money("line52_1", "Line 108 minus line 111 of Form T691", "", 2)),
    outerColumn(money("line53", "Add lines 51 and 52", "53", 2)),
    innerColumn(money("line6140", "Manitoba political contributions made in 2017", "6140", 2, 0)),
    outerColumn(money("line55", "Manitoba political contribution tax credit", "55", 2)),
    outerColumn(money("line56", "Line 53 minus line 55", "56", 2)),
    outerColumn(money("line6080", "Labour-sponsored funds tax credit (maximum $1,800)", "6080", 2)),
    outerColumn(money("line58", "Line 56 minus line 6080", "58", 2)),
    outerColumn(money("line59", "Provincial foreign tax credit (Form T2036)", "59", 2)),
    outerColumn(money("line60", "Line 58 minus line 59", "60", 2)),
    outerColumn(money("line6085", "Community enterprise development tax credit (Form T1256)", "6085", 2)),
    outerColumn(money("line62", "Line 60 minus line 6085", "62", 2)),
    outerColumn(money("line6092", "Tax credit from Form T1256-1", "6092", 2)),
    outerColumn(money("line64", "Line 62 minus line 6092", "64", 2)),
    outerColumn(money("line6096", "Tax credit from Form T1256-2", "6096", 2)),
    outerColumn(money("line66", "Line 64 minus line 6096", "66", 2)),
    outerColumn(money("line6083", "Mineral exploration tax credit (Form T1241)", "6083", 2)),
    outerColumn(money("line68", "Line 66 minus line 6083", "68", 2)),
    outerColumn(money("line6086", "Tax credit from Form T1005", "6086", 2)),
    outerColumn(money("line70", "Manitoba tax", "70", 2)),
};

// The order of the pieces is the order of the form: line5804 before the shared credit rows, the
// chart between line36 and line44, and the benefit with its child rows last. The sums and rules
// below refer to these fields by name as text, so a renamed field has to be renamed there too.
constexpr auto kFields = joinFields(kHeadRows, kSharedCreditRows, kOwnRows, chartRows428<kRow>(), kTaxRows,
                                    closingMB::benefitFields<kBenefit>("Manitoba family tax benefit"),
                                    closingMB::kChildRows);

// Terms of line5848_dependent, from the basic amount through the caregiver amount in line5840. The
// disability amounts in line5844 and line5848 and all credits after them stay out. An empty first
// member means a line of this same form. A credit line placed before the caregiver amount belongs
// both here and in kNoSpouseLines, which begins with the same sixteen terms.
constexpr Term kDependentLines[] = {
    {"", "line5804"}, {"", "line5808"}, {"", "line5812"}, {"", "line5816"}, {"", "line5820"}, {"", "line5824"},
    {"", "line5828"}, {"", "line5832"}, {"", "line5829"}, {"", "line5830"}, {"", "line5845"}, {"", "line5839"},
    {"", "line5841"}, {"", "line5833"}, {"", "line5836"}, {"", "line5840"},
};
// Terms of line5880_noSpouse. Line5864 and line6147 are left out because the calculation of
// line5880 adds them afterwards; listing either here would count it twice. Medical expenses enter
// once, through line5876_1, so line5868, line5872 and line5876 are not listed beside it. The last
// term is read from form RC269 and not from this form.
constexpr Term kNoSpouseLines[] = {
    {"", "line5804"}, {"", "line5808"}, {"", "line5812"}, {"", "line5816"}, {"", "line5820"},
    {"", "line5824"}, {"", "line5828"}, {"", "line5832"}, {"", "line5829"}, {"", "line5830"},
    {"", "line5845"}, {"", "line5839"}, {"", "line5841"}, {"", "line5833"}, {"", "line5836"},
    {"", "line5840"}, {"", "line5844"}, {"", "line5848"}, {"", "line5852"}, {"", "line5856"},
    {"", "line5860"}, {"", "line5876_1"}, {"RC269", "line5120", 1, kFirst},
};
// The terms, rules and rows of the benefit are all generated from kBenefit, so they use one set of
// line names. These terms make up line10, through kSums.
constexpr auto kBenefitLines = closingMB::benefitTerms<kBenefit>();
// Rules of the plain add and subtract kind; they are declared and calculated next to kRows.
constexpr auto kBenefitRules = closingMB::benefitRules<kBenefit>();
// Benefit lines that need a function of their own, handled in the same way as kLines.
constexpr auto kBenefitRows = closingMB::benefitRows<kBenefit>();

// Net subtracts and stops at 0, so each credit only reduces what the one before it left, and an
// excess does not pass to the next line. With line53 at 500, line55 at 200 and line6080 at 400,
// line56 is 300 and line58 is 0, and the balances below stay 0. Line52 joins after line51 has been
// floored, so the credits in line50 cannot reduce it: with line46 at 1,000, line50 at 1,200 and
// line52 at 300, line53 is 300, not 100.
constexpr Rule kRows[] = {
    {"line5830", RuleOp::Sum, {"S1+line362"}},
    {"line5845", RuleOp::Sum, {"S1+line395"}},
    {"line6147", RuleOp::Sum, {"line12"}},
    {"line32_1", RuleOp::Sum, {"S9+line16"}},
    {"line33_1", RuleOp::Sum, {"S9+line17"}},
    {"line46", RuleOp::Sum, {"line44", "line6151"}},
    {"line50_1", RuleOp::Sum, {"line6150_1", "line6152", "line6154"}},
    {"line50", RuleOp::Sum, {"line50_1"}},
    {"line51", RuleOp::Net, {"line46", "line50"}},
    {"line52", RuleOp::Sum, {"line52_1"}, kMB.minTaxFactor, 100},
    {"line53", RuleOp::Sum, {"line51", "line52"}},
    {"line56", RuleOp::Net, {"line53", "line55"}},
    {"line58", RuleOp::Net, {"line56", "line6080"}},
    {"line60", RuleOp::Net, {"line58", "line59"}},
    {"line6085", RuleOp::Sum, {creditSource<"MB428+line6085">}},
    {"line62", RuleOp::Net, {"line60", "line6085"}},
    {"line6092", RuleOp::Sum, {creditSource<"MB428+line6092">}},
    {"line64", RuleOp::Net, {"line62", "line6092"}},
    {"line6096", RuleOp::Sum, {creditSource<"MB428+line6096">}},
    {"line66", RuleOp::Net, {"line64", "line6096"}},
    {"line6083", RuleOp::Sum, {creditSource<"MB428+line6083">}},
    {"line68", RuleOp::Net, {"line66", "line6083"}},
    {"line6086", RuleOp::Sum, {creditSource<"MB428+line6086">}},
    {"line70", RuleOp::Net, {"line68", "line6086"}},
};

// A calculated line needs three things that agree: a field in kFields, a calculation in calcTable
// and its sources in declareOwn.
class FormMB428 : public Form428 {
 public:
  // The same row that the constructor hands to Form428, readable from the type without an object.
  static constexpr const Rates428& kRates = kMB;
  explicit FormMB428(FormBase& t) : Form428(t, kMB) {}
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void init_value() override {
    // The shared start values come first, so that the two Manitoba values set below are the ones
    // that remain.
    Form428::init_value();
    // The result of the lookup is used directly, so line5816_1 must stay among the fields of this
    // form.
    field("line5816_1")->setFieldValue(amountText<kMB.spouseBase>);
    // Line1 is the basic amount of the family tax benefit on page 3, not the basic personal amount
    // in line5804.
    closingMB::startBasic(*this, kBenefit.basic);
  }
  // The answer of the closingMB check is returned unchanged; no further Manitoba test is added
  // here.
  bool form_validate(FieldData& f) override { return closingMB::validate(*this, f); }

  // Static because sources are declared on the form type, before any copy of the form is at hand.
  static void declareOwn(FormBase& t);
};

// Sums of lines.
constexpr SumLine kSums[] = {
    {"line5880_noSpouse", kNoSpouseLines},
    {"line5848_dependent", kDependentLines},
    {"line10", kBenefitLines},
};

// The province's own lines of other shapes.
constexpr Line428 kLines[] = {
    {"line5841",
     [](const Form428& c) { c.result(c.fieldSumValue("chart2_amount5841", "S5A")); },
     {"S5A+chart2_amount5841"}},
    {"line5833",
     [](const Form428& c) {
       // A couple sums one column of S5A and a single person the other. Both columns and both
       // marital fields are listed as sources, since a change of status switches the column.
       c.result(c.fieldSumValue(marriedOnId(c) ? "chart2_amount5833" : "chart2_amount5833_1", "S5A"));
     },
     {"ID+married", "ID+common_law", "S5A+chart2_amount5833", "S5A+chart2_amount5833_1"}},
    {"line5880",
     [](const Form428& c) { c.result(c.fv("line5880_noSpouse") + c.fv("line5864") + c.fv("line6147")); },
     {"line6147"}},
    // ---- tax (page 2)
    {"line55", [](const Form428& c) { c.politicalCredit(kClose.political, "line6140", "line55"); }, {},
     [](FormBase& t, std::string_view f, const Rates428&, const Roles428& k) {
       // The sources of line55 include the worksheet, whose form name is known only from the
       // roles, so they are declared by this function and the fixed source list stays empty.
       declarePolitical(t, f, "line6140", "line55", k.worksheet);
     }},
    // No foreign tax credit in a year the minimum tax is added.
    {"line59",
     [](const Form428& c) {
       // Any amount in line52 other than zero withholds the whole credit, however small it is.
       // Line60 then equals line58. The early return keeps the shared calculation from replacing
       // this 0.
       if (c.fv("line52") != 0) return c.resultText("0");
       // Without additional minimum tax the line follows the shared foreign tax credit
       // calculation.
       shared428::foreign(c);
     },
     {"line52"}},
};

// Declares the sources of the same five groups that calcTable lists. A group added to only one of
// the two would have calculations without declared sources, or sources without a calculation. The
// roles are looked up from the row because no form object exists here.
void FormMB428::declareOwn(FormBase& t) {
  // The span is written out because a template cannot deduce its element type from a plain array.
  declareRows(t, std::span<const SumLine>(kSums));
  declareLines428(t, kLines, kMB, roles428(kMB));
  declareLines428(t, kBenefitRows, kMB, roles428(kMB));
  declareRows(t, std::span<const Rule>(kRows));
  declareRows(t, std::span<const Rule>(kBenefitRules));
}

const CalcTable& FormMB428::calcTable() const {
  // Built on the first call and then shared by every copy of the form, so the roles of the copy
  // that asks first serve all later ones. They must therefore depend on the province alone and not
  // on the client or the return.
  static const CalcTable t = calcTable428WithRows<FormMB428, kSums, kLines, kBenefitRows, kRows, kBenefitRules>(roles());
  return t;
}

}  // namespace

using FormMB428s = Form428Type<FormMB428>;
// The registered name is also the form part of keys such as MB428+line6085, so the two have to
// change together.
QBL_REGISTER_FORM("MB428", FormMB428s);

}  // namespace qbl
