// Form "NT428": Northwest Territories tax. The shared lines come from the 428
// engine with the territory's row; here are the form's fields and what only
// it has: its credit lines read from the dependant charts, the territorial
// minimum tax and the political contribution tax credit.
#include <algorithm>

#include "forms/provincial/form428.h"
#include "forms/provincial/rowsNT428.h"

namespace qbl {
namespace {

// The lookup gives a pointer that is dereferenced while compiling. A null result would not be a
// constant expression, so a code without a row stops the build instead of failing at run time.
constexpr const Rates428& kNT = *rates428("NT");
// Kept beside kNT because the labels and the chart rows are templates that take the row's index,
// not the row itself. Both lookups must use the same code.
constexpr std::size_t kRow = rowIndex428("NT");
constexpr const ClosingNT& kClose = std::get<ClosingNT>(kNT.closing);

// Only the fields before the shared credits stand here, since kSharedCreditRows is joined on right
// after line5804. The page 0 sums get their values from kSums.
constexpr FieldDef kHeadRows[] = {
    // Page 0: working sums on no page.
    money("line5880_noSpouse", "Credits before the amounts transferred from the spouse", "", 0),
    money("line5848_dependent", "Credits up to the caregiver amount", "", 0),

    // Page 1: the non-refundable tax credits.
    headed("Step 1 - Northwest Territories non-refundable tax credits",
           innerColumn(money("line5804", "Basic personal amount", "5804", 1, 0, "0"))),
};

// The line numbers do not mean the same as on Nova Scotia's form: here line5820 is for infirm
// dependants and line5840 for the caregiver, the other way round there, so rows cannot be copied
// between the two by number. line24 takes its text from kNT.creditRate, but the $1,000 in the
// label of line5836 is plain text and has to be changed by hand.
constexpr FieldDef kOwnRows[] = {
    innerColumn(money("line5820", "Amount for infirm dependants age 18 or older", "5820", 1, 0)),
    innerColumn(money("line5824", "CPP or QPP contributions", "5824", 1)),
    innerColumn(money("line5828", "CPP or QPP contributions on self-employment income", "5828", 1)),
    innerColumn(money("line5832", "Employment insurance premiums", "5832", 1)),
    innerColumn(money("line5829", "Employment insurance premiums on self-employment", "5829", 1)),
    innerColumn(money("line5836", "Pension income amount (maximum $1,000)", "5836", 1, 0)),
    innerColumn(money("line5840", "Caregiver amount", "5840", 1, 0)),
    innerColumn(money("line5844", "Disability amount (for self)", "5844", 1, 0)),
    innerColumn(money("line5848", "Disability amount transferred from a dependant", "5848", 1, 0)),
    innerColumn(money("line5852", "Interest paid on your student loans", "5852", 1, 0)),
    innerColumn(money("line5856", "Your tuition and education amounts (Schedule NT(S11))", "5856", 1, 0)),
    innerColumn(money("line5860", "Tuition and education amounts transferred from a child", "5860", 1, 0)),
    innerColumn(money("line5864", "Amounts transferred from your spouse (Schedule NT(S2))", "5864", 1, 0)),
    innerColumn(money("line5868", "Medical expenses", "5868", 1, 0)),
    innerColumn(money("line5868_1", kMedicalLabel428<kRow>, "", 1)),
    innerColumn(money("line5868_2", "Medical expenses less the threshold", "", 1)),
    innerColumn(money("line5872", "Allowable amount of medical expenses for other dependants", "5872", 1, 0)),
    innerColumn(money("line5876", "Total medical expenses", "5876", 1, 0)),
    noRow(money("line5876_1", "Total medical expenses", "", 1)),
    outerColumn(money("line5880", "Total credit amounts", "5880", 1, 0)),
    innerColumn({"line24", FT_PERCENT, "Northwest Territories non-refundable tax credit rate", "24", 1, 0, 1,
                 amountText<kNT.creditRate>}),
    outerColumn(money("line5884", "Multiply line 5880 by the rate", "5884", 1, 0)),
    innerColumn(money("line26", kDonationLowLabel428<kRow>, "26", 1)),
    noRow(money("line26_1", "Donations and gifts: first $200", "", 1)),
    innerColumn(money("line27", kDonationHighLabel428<kRow>, "27", 1)),
    noRow(money("line27_1", "Donations and gifts over $200", "", 1)),
    outerColumn(money("line5896", "Donations and gifts", "5896", 1, 0)),
    noRow(money("line5896_1", "Donations and gifts", "", 1)),
    outerColumn(money("line6150", "Northwest Territories non-refundable tax credits", "6150", 1)),

    // Page 2: the tax on taxable income, the credits against it and the
    // territorial tax.
    headed("Step 2 - Northwest Territories tax on taxable income",
           outerColumn(money("line30", "Enter your taxable income from line 260 of your return", "30", 2))),
};

// line6150_1 repeats the credits of page 1 under a name of its own, because line6150 is already
// taken there, while both print the number 6150. The 45% in two labels is plain text; the factor
// applied to line46 is kNT.minTaxFactor, so the two must be changed together.
constexpr FieldDef kTaxRows[] = {
    headed("Step 3 - Northwest Territories tax",
           outerColumn(money("line38", "Northwest Territories tax on taxable income", "38", 2))),
    outerColumn(money("line6151", "Northwest Territories tax on split income (Form T1206)", "6151", 2)),
    outerColumn(money("line40", "Add lines 38 and 6151", "40", 2)),
    innerColumn(money("line6150_1", "Northwest Territories non-refundable tax credits", "6150", 2)),
    innerColumn(money("line6152", "Northwest Territories dividend tax credit", "6152", 2)),
    noRow(money("line6152_1", "Northwest Territories dividend tax credit", "", 2)),
    innerColumn(money("line6154", "Territorial minimum tax carryover: line 427 x 45%", "6154", 2)),
    noRow(money("line6154_1", "Federal minimum tax carryover (line 427 of Schedule 1)", "", 2)),
    outerColumn(money("line44", "Add lines 6150, 6152 and 6154", "44", 2)),
    noRow(money("line44_1", "Add lines 6150, 6152 and 6154", "", 2)),
    outerColumn(money("line45", "Line 40 minus line 44", "45", 2)),
    outerColumn(money("line46", "Territorial minimum tax: line 117 of Form T691 x 45%", "46", 2)),
    noRow(money("line46_1", "Federal additional tax for minimum tax purposes (Form T691)", "", 2)),
    outerColumn(money("line47", "Add lines 45 and 46", "47", 2)),
    outerColumn(money("line48", "Territorial foreign tax credit (Form T2036)", "48", 2)),
    outerColumn(money("line49", "Line 47 minus line 48", "49", 2)),
    innerColumn(money("line6255", "Northwest Territories political contributions made in 2017", "6255", 2)),
    outerColumn(money("line51", "Northwest Territories political contribution tax credit", "51", 2)),
    outerColumn(money("line52", "Northwest Territories tax", "52", 2)),
};

// The chart's rows are joined between line30, the last of kOwnRows, and line38, the first of
// kTaxRows, which is why the form's own rows are split in two there.
constexpr auto kFields = joinFields(kHeadRows, kSharedCreditRows, kOwnRows, chartRows428<kRow>(), kTaxRows);

// The same eleven lines open kNoSpouseLines, so a credit added before line5844 goes into both
// lists.
constexpr Term kDependentLines[] = {
    {"", "line5804"}, {"", "line5808"}, {"", "line5812"}, {"", "line5816"}, {"", "line5820"}, {"", "line5824"},
    {"", "line5828"}, {"", "line5832"}, {"", "line5829"}, {"", "line5836"}, {"", "line5840"},
};
// The transfer from the spouse, line5864, is missing because this is the sum before it. Medical
// expenses come from the hidden line5876_1, and the last term is read from form RC269.
constexpr Term kNoSpouseLines[] = {
    {"", "line5804"}, {"", "line5808"}, {"", "line5812"}, {"", "line5816"},   {"", "line5820"},
    {"", "line5824"}, {"", "line5828"}, {"", "line5832"}, {"", "line5829"},   {"", "line5836"},
    {"", "line5840"}, {"", "line5844"}, {"", "line5848"}, {"", "line5852"},   {"", "line5856"},
    {"", "line5860"}, {"", "line5876_1"}, {"RC269", "line5120", 1, kFirst},
};

// With line38 at 1,000 and no split income, line40 is 1,000. Credits of 600 on line6150_1 and 50
// on line6152 make line44 650 and line45 350. A federal additional tax of 200 at the 45% of the
// label adds 90, so line47 is 440; a foreign tax credit of 40 leaves 400 on line49, and a
// political credit of 100 leaves 300 on line52. line51 has no rule here because kLines computes it
// with a function.
constexpr Rule kRows[] = {
    {"line26_1", RuleOp::Sum, {"S9+line16"}},
    {"line27_1", RuleOp::Sum, {"S9+line17"}},
    {"line40", RuleOp::Sum, {"line38", "line6151"}},
    {"line44_1", RuleOp::Sum, {"line6150_1", "line6152", "line6154"}},
    {"line44", RuleOp::Sum, {"line44_1"}},
    {"line45", RuleOp::Net, {"line40", "line44"}},
    {"line46", RuleOp::Sum, {"line46_1"}, kNT.minTaxFactor, 100},
    {"line47", RuleOp::Sum, {"line45", "line46"}},
    {"line49", RuleOp::Net, {"line47", "line48"}},
    {"line52", RuleOp::Net, {"line49", "line51"}},
};

// Unlike Nova Scotia's form it has no claim to start, check or undo, so it adds only its tables
// and leaves the rest to Form428.
class FormNT428 : public Form428 {
 public:
  // Must be the row that the constructor passes to Form428, since templates may read it from the
  // class alone.
  static constexpr const Rates428& kRates = kNT;
  explicit FormNT428(FormBase& t) : Form428(t, kNT) {}
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  static void declareOwn(FormBase& t);
};

// Sums of lines.
constexpr SumLine kSums[] = {
    {"line5880_noSpouse", kNoSpouseLines},
    {"line5848_dependent", kDependentLines},
};

// The province's own lines of other shapes.
constexpr Line428 kLines[] = {
    {"line51",
     [](const Form428& c) { nt428::politicalCredit(c, "line6255", "line51_line7"); },
     {"line6255", Key428(&Roles428::worksheet, "line51_line7")}},
};

// The three tables declared here are the three that calcTable receives, and a new one has to go
// into both.
void FormNT428::declareOwn(FormBase& t) {
  declareRows(t, std::span<const SumLine>(kSums));
  // The roles are needed because line51 names one of its sources through a member of Roles428, the
  // worksheet, and not by a fixed form name. Its other source is line6255 on this form.
  declareLines428(t, kLines, kNT, roles428(kNT));
  declareRows(t, std::span<const Rule>(kRows));
}

const CalcTable& FormNT428::calcTable() const {
  // Made once, at the first call, with the roles of the copy that asks. Later copies share it,
  // which works because all of them are built on kNT.
  static const CalcTable t = calcTable428WithRows<FormNT428, kSums, kLines, kRows>(roles());
  return t;
}

}  // namespace

using FormNT428s = Form428Type<FormNT428>;
// References from other forms use this name as their prefix, so changing it would break them.
QBL_REGISTER_FORM("NT428", FormNT428s);

}  // namespace qbl
