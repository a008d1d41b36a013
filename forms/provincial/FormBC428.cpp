// Form "BC428": British Columbia tax. The shared lines come from the 428
// engine with British Columbia's row; here are the form's fields and what only
// British Columbia has: credit lines taken without the bankruptcy rate, the
// volunteer, adoption, caregiver and coaching amounts, the training credit,
// the tax reduction for lower net incomes, the logging, political
// contribution, investment and mining credits.
#include <algorithm>

#include "engine/numtext.h"
#include "forms/provincial/form428.h"
#include "forms/provincial/creditforms.h"

namespace qbl {
namespace {

// Dereferenced in a constant expression, so a missing row for "BC" stops the build instead of
// failing while a return is calculated.
constexpr const Rates428& kBC = *rates428("BC");
// The template argument for the label and chart row templates below. It has to point at the same
// province as kBC.
constexpr std::size_t kRow = rowIndex428("BC");
// The figures for the tax reduction, training, coaching, political and investment credits. A row
// holding another kind of closing block would not compile here, since std::get has to succeed at
// compile time.
constexpr const ClosingBC& kClose = std::get<ClosingBC>(kBC.closing);

// A table of its own so that the shared credit rows can follow line5804 in kFields. The page 0
// totals are computed by kSums.
constexpr FieldDef kHeadRows[] = {
    // Page 0: working fields on no page.
    money("line5880_noSpouse", "Credits before the amounts transferred from the spouse", "", 0),
    money("line5848_dependent", "Credits up to the caregiver amount", "", 0),

    // Page 1: British Columbia non-refundable tax credits.
    headed("Step 1 - British Columbia non-refundable tax credits",
           innerColumn(money("line5804", "Basic personal amount", "5804", 1, 0, "0"))),
};

// The medical and donation labels and the text of line31 come from the row. The amounts in the
// labels of line5836 and line5843, the 50% of line5842 and the 25% of line5898 are plain text: a
// new figure in the row changes the calculation or the limit, but not these words.
constexpr FieldDef kOwnRows[] = {
    innerColumn(money("line5820", "Amount for infirm dependants age 18 or older", "5820", 1, 0)),
    innerColumn(money("line5824", "CPP or QPP contributions", "5824", 1)),
    innerColumn(money("line5828", "CPP or QPP contributions on self-employment income", "5828", 1)),
    innerColumn(money("line5832", "Employment insurance premiums", "5832", 1)),
    innerColumn(money("line5829", "Employment insurance premiums on self-employment", "5829", 1)),
    innerColumn(money("line5830", "Volunteer firefighters amount", "5830", 1)),
    innerColumn(money("line5845", "Search and rescue volunteers amount", "5845", 1)),
    innerColumn(money("line5833", "Adoption expenses", "5833", 1)),
    innerColumn(money("line5838", "Caregiver amount", "5838", 1)),
    innerColumn(money("line5842", "50% of line 5838", "5842", 1)),
    innerColumn(money("line5841", "Amount for infirm dependants", "5841", 1)),
    innerColumn(money("line5843", "Education coaching amount (maximum $500)", "5843", 1)),
    innerColumn(money("line5836", "Pension income amount (maximum $1,000)", "5836", 1, 0)),
    innerColumn(money("line5840", "Caregiver amount for a dependant 18 or older", "5840", 1, 0)),
    innerColumn(money("line5844", "Disability amount (for self)", "5844", 1, 0)),
    innerColumn(money("line5848", "Disability amount transferred from a dependant", "5848", 1, 0)),
    innerColumn(money("line5852", "Interest paid on your student loans", "5852", 1, 0)),
    innerColumn(money("line5856", "Your tuition and education amounts (Schedule BC(S11))", "5856", 1, 0)),
    innerColumn(money("line5860", "Tuition and education amounts transferred from a child", "5860", 1, 0)),
    innerColumn(money("line5864", "Amounts transferred from your spouse (Schedule BC(S2))", "5864", 1, 0)),
    innerColumn(money("line5868", "Medical expenses", "5868", 1, 0)),
    innerColumn(money("line5868_1", kMedicalLabel428<kRow>, "", 1)),
    innerColumn(money("line5868_2", "Medical expenses less the threshold", "", 1)),
    innerColumn(money("line5872", "Allowable amount of medical expenses for other dependants", "5872", 1, 0)),
    innerColumn(money("line5876", "Total medical expenses", "5876", 1, 0)),
    noRow(money("line5876_1", "Total medical expenses", "", 1)),
    outerColumn(money("line5880", "Total credit amounts", "5880", 1, 0)),
    noRow(money("line5880_1", "Total credit amounts", "", 1)),
    innerColumn({"line31", FT_PERCENT, "British Columbia non-refundable tax credit rate", "31", 1, 0, 2,
                 amountText<kBC.creditRate>}),
    outerColumn(money("line5884", "Multiply line 5880 by the rate", "5884", 1, 0)),
    innerColumn(money("line33", kDonationLowLabel428<kRow>, "33", 1)),
    noRow(money("line33_1", "Donations and gifts: first $200", "", 1)),
    innerColumn(money("line34", kDonationHighLabel428<kRow>, "34", 1)),
    noRow(money("line34_1", "Donations and gifts over $200", "", 1)),
    outerColumn(money("line5896", "Donations and gifts", "5896", 1, 0)),
    noRow(money("line5896_1", "Donations and gifts", "", 1)),
    outerColumn(money("line36", "Add lines 5884 and 5896", "36", 1)),
    innerColumn(money("line5898_1", "Eligible training expenses", "", 1)),
    outerColumn(money("line5898", "Training tax credit: 25% of the expenses", "5898", 1, 0)),
    outerColumn(money("line6150", "British Columbia non-refundable tax credits", "6150", 1)),

    // Page 2: British Columbia tax on taxable income.
    headed("Step 2 - British Columbia tax on taxable income",
           outerColumn(money("line39", "Enter your taxable income from line 260 of your return", "39", 2))),
};

// line61 and line63 take their text from kClose and have no rule in kRows; line62 and line64_1
// then read them as fields. The 33.7%, $32,221 and $2,000 in the labels are plain text, while the
// calculations use kBC.minTaxFactor, kClose.reductionIncomeTop and kClose.investmentMax. When one
// of those figures changes, the label has to be changed with it.
constexpr FieldDef kTaxRows[] = {
    headed("Step 3 - British Columbia tax",
           outerColumn(money("line47", "British Columbia tax on taxable income", "47", 2))),
    outerColumn(money("line6151", "British Columbia tax on split income (Form T1206)", "6151", 2)),
    outerColumn(money("line49", "Add lines 47 and 6151", "49", 2)),
    innerColumn(money("line6150_1", "British Columbia non-refundable tax credits", "6150", 2)),
    innerColumn(money("line6152", "British Columbia dividend tax credit", "6152", 2)),
    innerColumn(money("line6154", "Minimum tax carryover: line 427 x 33.7%", "6154", 2)),
    noRow(money("line6154_1", "Federal minimum tax carryover (line 427 of Schedule 1)", "", 2)),
    outerColumn(money("line53", "Add lines 6150, 6152 and 6154", "53", 2)),
    noRow(money("line53_1", "Add lines 6150, 6152 and 6154", "", 2)),
    outerColumn(money("line54", "Line 49 minus line 53", "54", 2)),
    outerColumn(money("line55", "Additional tax for minimum tax purposes: line 117 x 33.7%", "55", 2)),
    noRow(money("line55_1", "Federal additional tax for minimum tax purposes (Form T691)", "", 2)),
    outerColumn(money("line56", "Add lines 54 and 55", "56", 2)),
    outerColumn(money("line57", "Provincial foreign tax credit (Form T2036)", "57", 2)),
    outerColumn(money("line58", "Line 56 minus line 57", "58", 2)),
    headed("British Columbia tax reduction",
           innerColumn(money("line59", "Basic reduction (net income under $32,221)", "59", 2))),
    innerColumn(money("line60", "Net income from line 236 of your return", "60", 2)),
    innerColumn(money("line61", "Base amount", "61", 2, -1, amountText<kClose.reductionThreshold>)),
    innerColumn(money("line62", "Line 60 minus line 61", "62", 2)),
    innerColumn({"line63", FT_PERCENT, "Rate", "63", 2, 0, 2, amountText<kClose.reductionRate>}),
    noRow(money("line64_1", "Multiply line 62 by line 63", "", 2)),
    innerColumn(money("line64", "Multiply line 62 by line 63", "64", 2)),
    noRow(money("line65_1", "Line 59 minus line 64", "", 2)),
    outerColumn(money("line65", "British Columbia tax reduction", "65", 2)),
    outerColumn(money("line66", "Line 58 minus line 65", "66", 2)),
    outerColumn(money("line67", "Logging tax credit", "67", 2)),
    outerColumn(money("line68", "Line 66 minus line 67", "68", 2)),

    // Page 3: the credits that come off last.
    headed("British Columbia credits", outerColumn(money("line69", "Enter the amount from line 68", "69", 3))),
    innerColumn(money("line6040", "British Columbia political contributions made in 2017", "6040", 3, 0)),
    outerColumn(money("line71", "Political contribution tax credit", "71", 3)),
    outerColumn(money("line72", "Line 69 minus line 71", "72", 3)),
    innerColumn(money("line6045", "Employee investment tax credit (Certificate EBC 10)", "6045", 3)),
    innerColumn(money("line6047", "Small business venture capital tax credit (Certificate SBVC 10)", "6047", 3)),
    outerColumn(money("line75", "Add lines 6045 and 6047 (maximum $2,000)", "75", 3)),
    noRow(money("line75_1", "Add lines 6045 and 6047 (maximum $2,000)", "", 3)),
    outerColumn(money("line76", "Line 72 minus line 75", "76", 3)),
    outerColumn(money("line6881", "Mining flow-through share tax credit (Form T1231)", "6881", 3)),
    outerColumn(money("line78", "British Columbia tax", "78", 3)),
};

// Follows the order of the form: the shared rows continue after line5804, and the chart rows sit
// between the taxable income line and the tax. A field used by the tables below needs its row in
// one of these parts.
constexpr auto kFields = joinFields(kHeadRows, kSharedCreditRows, kOwnRows, chartRows428<kRow>(), kTaxRows);

// The credit amounts up to the caregiver amount, and all of them but the
// spouse's transfer.
constexpr Term kDependentLines[] = {
    {"", "line5804"}, {"", "line5808"}, {"", "line5812"}, {"", "line5816"}, {"", "line5820"}, {"", "line5824"},
    {"", "line5828"}, {"", "line5832"}, {"", "line5829"}, {"", "line5830"}, {"", "line5845"}, {"", "line5833"},
    {"", "line5838"}, {"", "line5842"}, {"", "line5841"}, {"", "line5843"}, {"", "line5836"}, {"", "line5840"},
};
// Repeats the eighteen lines of kDependentLines and goes on with the disability, student loan,
// tuition and medical lines. A credit added above line5844 therefore has to go into both lists.
// Medical expenses come in through line5876_1 alone, so line5868, line5872 and line5876 must stay
// out or they would be counted again.
constexpr Term kNoSpouseLines[] = {
    {"", "line5804"}, {"", "line5808"}, {"", "line5812"}, {"", "line5816"},   {"", "line5820"},
    {"", "line5824"}, {"", "line5828"}, {"", "line5832"}, {"", "line5829"},   {"", "line5830"},
    {"", "line5845"}, {"", "line5833"}, {"", "line5838"}, {"", "line5842"},   {"", "line5841"},
    {"", "line5843"}, {"", "line5836"}, {"", "line5840"}, {"", "line5844"},   {"", "line5848"},
    {"", "line5852"}, {"", "line5856"}, {"", "line5860"}, {"", "line5876_1"}, {"RC269", "line5120", 1, kFirst},
};
// line5838 has only this chart amount as its source. Both line5838 and line5842 are in the credit
// lists: at the 50% of the label, 2,000 here adds 2,000 and then another 1,000.
constexpr Term kCaregiverLines[] = {{"S5A", "chart2_amount5838"}};
// Feeds line5841, which enters the credit lists at its full amount, with no share taken as for
// line5842.
constexpr Term kInfirmLines[] = {{"S5A", "chart2_amount5841"}};

// The training credit joins after the credit rate: at 25%, expenses of 1,000 add 250 straight to
// line6150. For the reduction, suppose a basic amount of 400, a base of 20,000 and a rate of 3.5%:
// a net income of 25,000 gives line62 5,000, line64 175 and line65 225. From line58 on, the
// reduction and credits come off one at a time, in the order line65, line67, line71, line75 and
// line6881, and each result is the start of the next step. line5880_1 copies line5880, the
// opposite direction to line53_1 and line75_1.
constexpr Rule kRows[] = {
    {"line5830", RuleOp::Sum, {"S1+line362"}},
    {"line5845", RuleOp::Sum, {"S1+line395"}},
    {"line5833", RuleOp::Sum, {"S1+line313"}},
    {"line5842", RuleOp::Sum, {"line5838"}, kClose.line5842Share},
    {"line5880_1", RuleOp::Sum, {"line5880"}},
    {"line33_1", RuleOp::Sum, {"S9+line16"}},
    {"line34_1", RuleOp::Sum, {"S9+line17"}},
    {"line36", RuleOp::Sum, {"line5884", "line5896_1"}},
    {"line5898", RuleOp::Sum, {"line5898_1"}, kClose.trainingShare},
    {"line6150", RuleOp::Sum, {"line36", "line5898"}},
    {"line49", RuleOp::Sum, {"line47", "line6151"}},
    {"line53_1", RuleOp::Sum, {"line6150_1", "line6152", "line6154"}},
    {"line53", RuleOp::Sum, {"line53_1"}},
    {"line54", RuleOp::Net, {"line49", "line53"}},
    {"line55", RuleOp::Sum, {"line55_1"}, kBC.minTaxFactor, 100},
    {"line56", RuleOp::Sum, {"line54", "line55"}},
    {"line58", RuleOp::Net, {"line56", "line57"}},
    {"line62", RuleOp::Net, {"line60", "line61"}},
    {"line64_1", RuleOp::Product, {"line62", "line63"}},
    {"line64", RuleOp::Sum, {"line64_1"}},
    {"line65_1", RuleOp::Net, {"line59", "line64"}},
    {"line65", RuleOp::Sum, {"line65_1"}},
    {"line66", RuleOp::Net, {"line58", "line65"}},
    {"line68", RuleOp::Net, {"line66", "line67"}},
    {"line69", RuleOp::Sum, {"line68"}},
    {"line72", RuleOp::Net, {"line69", "line71"}},
    {"line75", RuleOp::Sum, {"line75_1"}},
    {"line76", RuleOp::Net, {"line72", "line75"}},
    {"line6881", RuleOp::Sum, {creditSource<"BC428+line6881">}},
    {"line78", RuleOp::Net, {"line76", "line6881"}},
};

// Combines the shared 428 lines with two kinds of its own: the _cal methods entered by CALC, and
// the lambdas and rules in the tables below. The class has no data members; results go into the
// form's fields.
class FormBC428 : public Form428 {
 public:
  // Names the same row as the constructor passes to the base; the two have to stay in step.
  static constexpr const Rates428& kRates = kBC;
  explicit FormBC428(FormBase& t) : Form428(t, kBC) {}
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // British Columbia prorates its credit lines by residence only; of the
  // credit block just the eligible dependant takes the bankruptcy rate.
  void line5804_cal() { result(kBC.basic * idRate()); }
  // The claim needs both the claim box on "S1" and a known spouse income. On a single return a
  // blank income gives 0, while an entered 0 lets line5812_3 through. spouseIncomeKnown expects
  // "ID+spouse_net_income" among the declared sources of this line.
  void line5812_cal() {
    if (ftext("claim303", "S1").empty() || !spouseIncomeKnown(*this)) return resultText("0");
    result(fv("line5812_3"));
  }
  // Residence is all or nothing here: a resident gets the full sum of the chart field with no rate
  // applied, anyone else gets 0. Charts of 2,000 and 1,500 give 3,500. line5848, line5820 and
  // line5840 share it and differ only in the chart field.
  void residentSum(const char* chartField) const {
    if (!resident()) return resultText("0");
    result(fieldSumValue(chartField, "S5A"));
  }
  void line5848_cal() { residentSum("chart5848_line7_2"); }
  void line5844_cal() {
    // Without a federal disability amount on line316 there is no claim, so the worksheet is not
    // consulted.
    if (fv("line316", "S1") == 0) return resultText("0");
    const double rate = idRate();
    // The rate scales the base amount and the cap, but the worksheet's supplement is added as it
    // stands. Suppose a base of 7,000, a cap of 11,000, a rate of 0.5 and a supplement of 3,000:
    // 3,500 + 3,000 = 6,500 exceeds 5,500, so the line is 5,500.
    result(std::min(kBC.disability * rate + fv("line5844_line5", roles().worksheet), kBC.disabilityMax * rate));
  }
  // A return with neither status box ticked can still take the transfer when line5773 on
  // "APPENDIX" is 1. The names of the form and line to add up come from the roles, not from
  // literals here.
  void line5864_cal() {
    if (!(filled("married", "ID") || filled("common_law", "ID") || fv("line5773", "APPENDIX") == 1))
      return resultText("0");
    result(fieldSumValue(roles().spouseLine, roles().spouseForm));
  }

  // ---- the tax reduction and the credits after it
  bool lowIncome() const { return fv("line236", "T1") < kClose.reductionIncomeTop; }

  // Checks a typed value before any calculation uses the limit; fields other than line5843 pass
  // unchecked.
  ValueRefusal valueRefusal(const FieldData& f, std::string_view text) const override {
    // Compares after rounding to cents. With the limit at the 500 named in the message, 500.004
    // rounds to 500.00 and passes, while 500.005 becomes 500.01 and is refused. Exactly 500 is
    // accepted. The message is fixed text and does not follow kClose.coachingMax.
    if (f.fieldName == "line5843" && roundTextHalfAway(text, 2) > kClose.coachingMax)
      return {"Line 5843 can't be greater than 500."};
    // An empty refusal means the value is accepted.
    return {};
  }

  // Covers only the tables of this file. The names in kOwnShared have their entries in kLines, so
  // the two must be changed together.
  static void declareOwn(FormBase& t);
  // Lines British Columbia computes without the bankruptcy rate, from sources of its own.
  static constexpr std::string_view kOwnShared[] = {"line5820", "line5840", "line5860"};
};

// An unchecked downcast, valid because kLines is used only for FormBC428. The lambdas need it to
// reach residentSum and lowIncome, which Form428 callers see only through this class.
const FormBC428& self(const Form428& c) { return static_cast<const FormBC428&>(c); }

// Sums of lines.
constexpr SumLine kSums[] = {
    {"line5880_noSpouse", kNoSpouseLines},
    {"line5848_dependent", kDependentLines},
    {"line5838", kCaregiverLines},
    {"line5841", kInfirmLines},
};

// The province's own lines of other shapes.
constexpr Line428 kLines[] = {
    // The dependant's net income is the largest over the claimed dependants.
    // The claim box alone recomputes the dependant's income.
    {"line5816_2",
     [](const Form428& c) {
       // The claim count decides first, so an income left on a chart gives 0 as long as no claim
       // box is set.
       if (c.fieldCountValue("chart2_claim305", "S5A") == 0) return c.resultText("0");
       // The floor keeps a negative net income from reaching the line: a largest income of -500
       // gives 0, while 4,000 and 6,500 give 6,500.
       c.result(std::max(0.0, c.fieldMaxValue("chart2_net_income_2", "S5A")));
     },
     {"S5A+chart2_amount305", "S5A+chart2_claim305", "S5A+chart2_net_income_2"}},
    {"line5820",
     [](const Form428& c) { self(c).residentSum("chart5820_line5"); },
     {shared428::kProvince, "S5A+chart5820_line5"}},
    {"line5840",
     [](const Form428& c) { self(c).residentSum("chart5840_line5"); },
     {shared428::kProvince, "S5A+chart5840_line5"}},
    {"line5860",
     [](const Form428& c) { c.result(c.fieldSumValue("chart2_amount5860", "S5A") * c.idRate()); },
     {"S5A+chart2_amount5860", shared428::kRate}},
    {"line59",
     [](const Form428& c) { self(c).lowIncome() ? c.result(kClose.reductionBasic) : c.resultText("0"); },
     {"T1+line236"}},
    {"line60",
     [](const Form428& c) { self(c).lowIncome() ? c.result(c.fv("line236", "T1")) : c.resultText("0"); },
     {"T1+line236"}},
    {"line67", loggingCreditBC, {"APPENDIX+BCLoggingTax", "S1+federal_logging_tax_credit"}},
    {"line71",
     [](const Form428& c) { c.politicalCredit(kClose.political, "line6040", "line71"); },
     {"line6040", Key428(&Roles428::worksheet, "line71_col1_line7"), Key428(&Roles428::worksheet, "line71_col2_line7"),
      Key428(&Roles428::worksheet, "line71_col3_line7")}},
    {"line75_1",
     [](const Form428& c) { c.result(std::min(c.fv("line6045") + c.fv("line6047"), kClose.investmentMax)); },
     {"line6045", "line6047"}},
};

// Has to cover the same three tables as calcTable. The five lines entered there by CALC are not
// declared here, so when one of those methods starts reading another field, check that the field
// is among the line's declared sources.
void FormBC428::declareOwn(FormBase& t) {
  declareRows(t, std::span<const SumLine>(kSums));
  // The roles turn the worksheet keys of line71 into a form name. They are found from the row
  // because this static method has no instance to ask.
  declareLines428(t, kLines, kBC, roles428(kBC));
  declareRows(t, std::span<const Rule>(kRows));
}

const CalcTable& FormBC428::calcTable() const {
  // Built once, on the first call, and shared by all copies, which all use the row kBC. CALC takes
  // a line name and pairs it with the method of that name ending in _cal, so renaming a method
  // means changing its entry here. A line computed by a new method needs its own CALC entry.
  static const CalcTable t = calcTable428WithRows<FormBC428, kSums, kLines, kRows>(
      roles(), CALC(FormBC428, line5804), CALC(FormBC428, line5812), CALC(FormBC428, line5848),
      CALC(FormBC428, line5844), CALC(FormBC428, line5864));
  return t;
}

}  // namespace

using FormBC428s = Form428Type<FormBC428>;
QBL_REGISTER_FORM("BC428", FormBC428s);

}  // namespace qbl
