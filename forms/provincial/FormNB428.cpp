// Form "NB428": New Brunswick tax. The shared lines come from the 428 engine
// with New Brunswick's row; here are the form's fields and what only New
// Brunswick has: its caregiver and infirm-dependant credits, the low-income
// tax reduction on the couple's adjusted net income (claimed by one of the
// two, its left-over part passed to the spouse) and the closing credits.
#include <algorithm>

#include "engine/numtext.h"
#include "forms/provincial/coupleclaims.h"
#include "forms/provincial/closingNB.h"
#include "forms/provincial/creditforms.h"

namespace qbl {
namespace {

using closingNB::kClose;
using closingNB::kNB;
// Worked out at compile time because the label templates and chartRows428 take the row as a
// template argument.
constexpr std::size_t kRow = rowIndex428("NB");

// The low-income tax reduction: one amount each for the person, the spouse
// and an eligible dependant, at most two of them.

constexpr FieldDef kHeadRows[] = {
    // Page 0: working fields on no page.
    money("line5880_noSpouse", "Credits before the amounts transferred from the spouse", "", 0),
    money("line5848_dependent", "Credits up to the caregiver amount", "", 0),

    // Page 1: New Brunswick non-refundable tax credits.
    headed("Part A - New Brunswick non-refundable tax credits",
           innerColumn(money("line5804", "Basic personal amount", "5804", 1, 0, "0"))),
};

// Joined after the shared credit rows, so it picks up at line5820. It runs on into page 2 and ends
// with line29, because the bracket chart that kFields puts next starts from that taxable income.
// The fields wrapped in noRow hold working values: kNoSpouseLines reads the medical total from
// line5876_1, and kRows brings the Schedule 9 gifts into line25_1 and line26_1.
constexpr FieldDef kOwnRows[] = {
    innerColumn(money("line5820", "Amount for infirm dependants age 18 or older", "5820", 1, 0)),
    innerColumn(money("line5824", "CPP or QPP contributions", "5824", 1, 2)),
    innerColumn(money("line5828", "CPP or QPP contributions on self-employment income", "5828", 1, 2)),
    innerColumn(money("line5832", "Employment insurance premiums", "5832", 1, 2)),
    innerColumn(money("line5829", "Employment insurance premiums on self-employment", "5829", 1, 2)),
    innerColumn(money("line5836", "Pension income amount", "5836", 1, 0)),
    innerColumn(money("line5840", "Caregiver amount", "5840", 1, 0)),
    innerColumn(money("line5844", "Disability amount (for self)", "5844", 1, 0)),
    innerColumn(money("line5848", "Disability amount transferred from a dependant", "5848", 1, 0)),
    innerColumn(money("line5852", "Interest paid on your student loans", "5852", 1, 0)),
    innerColumn(money("line5856", "Your tuition and education amounts (Schedule NB(S11))", "5856", 1, 0)),
    innerColumn(money("line5864", "Amounts transferred from your spouse (Schedule NB(S2))", "5864", 1, 0)),
    innerColumn(money("line5868", "Medical expenses", "5868", 1, 0)),
    innerColumn(money("line5868_1", kMedicalLabel428<kRow>, "", 1)),
    innerColumn(money("line5868_2", "Medical expenses less the threshold", "", 1)),
    innerColumn(money("line5872", "Allowable amount of medical expenses for other dependants", "5872", 1, 0)),
    innerColumn(money("line5876", "Total medical expenses", "5876", 1, 0)),
    noRow(money("line5876_1", "Total medical expenses", "", 1)),
    outerColumn(money("line5880", "Total credit amounts", "5880", 1, 0)),
    innerColumn({"line23", FT_PERCENT, "New Brunswick non-refundable tax credit rate", "23", 1, 0, 2,
                 amountText<kNB.creditRate>}),
    outerColumn(money("line5884", "Multiply line 5880 by the rate", "5884", 1, 0)),
    innerColumn(money("line25", kDonationLowLabel428<kRow>, "25", 1)),
    noRow(money("line25_1", "Donations and gifts: first $200", "", 1)),
    innerColumn(money("line26", kDonationHighLabel428<kRow>, "26", 1)),
    noRow(money("line26_1", "Donations and gifts over $200", "", 1)),
    outerColumn(money("line5896", "Donations and gifts", "5896", 1, 0)),
    noRow(money("line5896_1", "Donations and gifts", "", 1)),
    outerColumn(money("line6150", "New Brunswick non-refundable tax credits", "6150", 1, 0)),

    // Page 2: New Brunswick tax on taxable income.
    headed("Part B - New Brunswick tax on taxable income",
           outerColumn(money("line29", "Enter your taxable income from line 260 of your return", "29", 2))),
};

// Follows the bracket chart. The credits of page 1 come back here as line6150_1, a field of its
// own under the same printed number, and line41 subtracts that copy. Line6156 carries FF_SPOUSE
// because its value comes from the other return; without the flag, the bare name line79 in kLines
// would not mean the spouse's line.
constexpr FieldDef kTaxRows[] = {
    headed("Part C - New Brunswick tax", outerColumn(money("line37", "New Brunswick tax on taxable income", "37", 2))),
    outerColumn(money("line6151", "New Brunswick tax on split income (Form T1206)", "6151", 2)),
    outerColumn(money("line39", "Add lines 37 and 6151", "39", 2)),
    innerColumn(money("line6150_1", "New Brunswick non-refundable tax credits", "6150", 2)),
    outerColumn(money("line41", "Line 39 minus line 6150", "41", 2)),
    innerColumn(money("line6152", "New Brunswick dividend tax credit", "6152", 2)),
    noRow(money("line6153", "", "6153", 2)),
    noRow(money("line6153_1", "", "", 2)),
    innerColumn(money("line6154_1", "Federal minimum tax carryover (line 427 of Schedule 1)", "", 2)),
    innerColumn(money("line6154", "New Brunswick minimum tax carryover: 57% of line 427", "6154", 2)),
    noRow(money("line44_1", "Add lines 6152 and 6154", "", 2)),
    outerColumn(money("line44", "Add lines 6152 and 6154", "44", 2)),
    outerColumn(money("line45", "Line 41 minus line 44", "45", 2)),
    noRow(money("line46_1", "Federal additional tax for minimum tax purposes (Form T691)", "", 2)),
    outerColumn(money("line46", "New Brunswick additional tax for minimum tax purposes: 57%", "46", 2)),
    outerColumn(money("line47", "Add lines 45 and 46", "47", 2)),
    outerColumn(money("line48", "Provincial foreign tax credit (Form T2036)", "48", 2)),
    outerColumn(money("line49", "Line 47 minus line 48", "49", 2)),
    {"spouse_in_prison", FT_TEXT, "Your spouse was confined to a prison for more than 90 days", "", 2},
    {"line6156", FT_MONEY, "Unused low-income tax reduction transferred from your spouse", "6156", 2, 0, -1, nullptr,
     FF_SPOUSE},
    outerColumn(money("line51", "Line 49 minus line 6156", "51", 2)),
};

// Page 3, after the family income chart: the low-income tax reduction and the closing credits.
constexpr FieldDef kReductionFields[] = {
    headed("Part D - New Brunswick low-income tax reduction",
           outerColumn(money("line57", "Adjusted family net income", "57", 3))),
    outerColumn(money("line58", "Enter the amount from line 51", "58", 3)),
    innerColumn(money("line6157", "Basic reduction", "6157", 3, 0)),
    innerColumn(money("line6158", "Reduction for your spouse", "6158", 3, 0)),
    innerColumn(money("line6159", "Reduction for an eligible dependant", "6159", 3, 0)),
    innerColumn(money("line62", "Add lines 6157 to 6159 (maximum $1,282)", "62", 3)),
    innerColumn(money("line63", "Enter the amount from line 57", "63", 3)),
    innerColumn(money("line64", "Base amount", "64", 3, -1, amountText<kClose.reductionThreshold>)),
    innerColumn(money("line65", "Line 63 minus line 64", "65", 3)),
    innerColumn({"line66", FT_PERCENT, "Rate", "66", 3, 0, 0, amountText<kClose.reductionRate>}),
    noRow(money("line67_1", "Multiply line 65 by line 66", "", 3)),
    innerColumn(money("line67", "Multiply line 65 by line 66", "67", 3)),
    noRow(money("line68_1", "Line 62 minus line 67", "", 3)),
    outerColumn(money("line68", "New Brunswick low-income tax reduction", "68", 3)),
    outerColumn(money("line69", "Line 58 minus line 68", "69", 3)),
    innerColumn(money("line6155", "New Brunswick political contributions made in 2017", "6155", 3, 0)),
    outerColumn(money("line71", "New Brunswick political contribution tax credit", "71", 3)),
    outerColumn(money("line72", "Line 69 minus line 71", "72", 3)),
    outerColumn(money("line6167", "Labour-sponsored venture capital tax credit", "6167", 3)),
    outerColumn(money("line74", "Line 72 minus line 6167", "74", 3)),
    outerColumn(money("line75", "Small business investor tax credit (Form T1258)", "75", 3)),
    outerColumn(money("line76", "New Brunswick tax", "76", 3)),
    headed("Unused low-income tax reduction for your spouse",
           innerColumn(money("line77", "Enter the amount from line 68", "77", 3))),
    innerColumn(money("line78", "Enter the amount from line 49", "78", 3)),
    outerColumn(money("line79", "Line 77 minus line 78", "79", 3)),
};

// The order here is the order of the form. The chart must stand between line29 and line37, and the
// family income rows between line51 and line57. The 52 given to familyRows has to agree with
// FamilyIncomeChart<52> and with kReduction.familyChart, since all three refer to the same block
// of lines.
constexpr auto kFields = joinFields(kHeadRows, kSharedCreditRows, kOwnRows, chartRows428<kRow>(), kTaxRows,
                                    closingNB::familyRows<52, 3>(), kReductionFields);

// Stops at line5840, so the disability amounts, student loan interest, tuition and medical
// expenses stay out. With 10,000 on line5804, 2,000 on line5824 and 8,000 on line5844,
// line5848_dependent is 12,000.
constexpr Term kDependentLines[] = {
    {"", "line5804"}, {"", "line5808"}, {"", "line5812"}, {"", "line5816"}, {"", "line5820"}, {"", "line5824"},
    {"", "line5828"}, {"", "line5832"}, {"", "line5829"}, {"", "line5836"}, {"", "line5840"},
};
// Goes further than kDependentLines but leaves out line5864, the transfer from the spouse. Medical
// expenses enter once, through the total in line5876_1; adding line5868 or line5872 as well would
// count them twice. With 10,000 on line5804, 8,000 on line5844 and 1,500 on line5864, the sum is
// 18,000.
constexpr Term kNoSpouseLines[] = {
    {"", "line5804"}, {"", "line5808"}, {"", "line5812"},   {"", "line5816"}, {"", "line5820"},
    {"", "line5824"}, {"", "line5828"}, {"", "line5832"},   {"", "line5829"}, {"", "line5836"},
    {"", "line5840"}, {"", "line5844"}, {"", "line5848"},   {"", "line5852"}, {"", "line5856"},
    {"", "line5876_1"}, {"RC269", "line5120", 1, kFirst},
};

// Adjusted family net income, lines 52 to 56.
using Family = FamilyIncomeChart<52>;

// A bare name is a line of this form, and a name with a plus sign is a line of another. Where a
// line has a _1 partner here, the arithmetic sits in the partner and the plain line copies it, so
// change the formula there. Line78 takes line49, the tax before the spouse's transfer: with 600 on
// line68 and 450 on line49, line79 passes on 150. Taking line51 instead would make the two returns
// depend on each other, because line51 already contains the other spouse's line79.
constexpr Rule kRows[] = {
    {"line25_1", RuleOp::Sum, {"S9+line16"}},
    {"line26_1", RuleOp::Sum, {"S9+line17"}},
    {"line39", RuleOp::Sum, {"line37", "line6151"}},
    {"line41", RuleOp::Net, {"line39", "line6150_1"}},
    {"line44_1", RuleOp::Sum, {"line6152", "line6154"}},
    {"line44", RuleOp::Sum, {"line44_1"}},
    {"line45", RuleOp::Net, {"line41", "line44"}},
    {"line46", RuleOp::Sum, {"line46_1"}, kNB.minTaxFactor, 100},
    {"line47", RuleOp::Sum, {"line45", "line46"}},
    {"line49", RuleOp::Net, {"line47", "line48"}},
    {"line51", RuleOp::Net, {"line49", "line6156"}},
    {"line58", RuleOp::Sum, {"line51"}},
    {"line63", RuleOp::Sum, {"line57"}},
    {"line65", RuleOp::Net, {"line63", "line64"}},
    {"line67_1", RuleOp::Product, {"line65", "line66"}},
    {"line67", RuleOp::Sum, {"line67_1"}},
    {"line68_1", RuleOp::Net, {"line62", "line67"}},
    {"line68", RuleOp::Sum, {"line68_1"}},
    {"line69", RuleOp::Net, {"line58", "line68"}},
    {"line72", RuleOp::Net, {"line69", "line71"}},
    {"line74", RuleOp::Net, {"line72", "line6167"}},
    {"line75", RuleOp::Sum, {creditSource<"NB428+line75">}},
    {"line76", RuleOp::Net, {"line74", "line75"}},
    {"line77", RuleOp::Sum, {"line68"}},
    {"line78", RuleOp::Sum, {"line49"}},
    {"line79", RuleOp::Net, {"line77", "line78"}},
};

// Adds the province's tables to Form428. The formulas live in the constexpr arrays around the
// class, and the members here mostly hand those arrays or the closingNB rules to the engine.
class FormNB428 : public Form428 {
 public:
  // Must name the same rates as the constructor and declareOwn, or one form would mix the figures
  // of two provinces.
  static constexpr const Rates428& kRates = kNB;
  explicit FormNB428(FormBase& t) : Form428(t, kNB) {}
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void init_value() override {
    Form428::init_value();
    // Set after the base class has initialised, so that its start values cannot replace this one.
    // No row of kRows computes line6157; the basic reduction begins as this constant.
    field("line6157")->setFieldValue(amountText<kClose.reduction>);
  }
  bool form_validate(FieldData& f) override { return closingNB::validate(*this, f); }
  // Line6157 is the field that marks who claims the reduction, so it is the one handed over when a
  // change may have to withdraw a claim made from the spouse's return.
  void Form_Change(FieldData& f) override { undoClaimTheSpouseMade(*this, f, "NB", "line6157"); }

  static void declareOwn(FormBase& t);
};

// The low-income tax reduction, as the twin computes it too.
constexpr closingNB::Lines kReduction = {.family = "line57", .familyChart = 52, .total = "line62"};
// Built from the names in kReduction, which is how line62 gets its total although kRows has no row
// for it. It has to be constexpr because calcTable passes it as a template argument.
constexpr auto kReductionRows = closingNB::reductionRows<kReduction>();

// Sums of lines.
constexpr SumLine kSums[] = {
    {"line5880_noSpouse", kNoSpouseLines},
    {"line5848_dependent", kDependentLines},
};

// The province's own lines of other shapes.
constexpr Line428 kLines[] = {
    // The spouse's return's own line 79 (a spouse field: its source is the other return).
    {"line6156", [](const Form428& c) { c.result(c.fv("line79")); }, {"line79"}},
    {"line71", [](const Form428& c) { c.politicalCredit(kClose.political, "line6155", "line71"); }, {},
     [](FormBase& t, std::string_view f, const Rates428&, const Roles428& k) {
       // The source list of this row is empty, so the links of line71 are declared here. The two
       // line names must match those given to politicalCredit above.
       declarePolitical(t, f, "line6155", "line71", k.worksheet);
     }},
};

// Static, so the links can be declared without a FormNB428 object. Each array declared here also
// appears in calcTable, and a new one needs both places: without the link a changed source would
// not trigger the line, and without the table entry there would be nothing to run.
void FormNB428::declareOwn(FormBase& t) {
  declareRows(t, std::span<const SumLine>(kSums));
  declareLines428(t, kLines, kNB, roles428(kNB));
  declareLines428(t, kReductionRows, kNB, roles428(kNB));
  Family::declare(t);
  declareRows(t, std::span<const Rule>(kRows));
}

const CalcTable& FormNB428::calcTable() const {
  // Built on the first call and shared by later FormNB428 objects, so roles() is evaluated once
  // and must not depend on the particular return.
  static const CalcTable t =
      calcTable428WithRows<FormNB428, kSums, kLines, kReductionRows, kRows, Family::kRules, Family::kSpouseUccb>(roles());
  return t;
}

}  // namespace

using FormNB428s = Form428Type<FormNB428>;
// The name is also the prefix in keys such as the one line75 uses for its credit source, so the
// two have to change together.
QBL_REGISTER_FORM("NB428", FormNB428s);

}  // namespace qbl
