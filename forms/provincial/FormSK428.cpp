// Form "SK428": Saskatchewan tax. The shared lines come from the 428 engine
// with the province's row; here are the form's fields and what only
// Saskatchewan has: the amounts for dependent children and seniors, the home
// buyers' amount, the farm and small business capital gains credit, the
// political contribution and labour-sponsored credits, the page-3 credits
// with their unused part, and the graduate credit.
#include <algorithm>

#include "engine/numtext.h"
#include "forms/provincial/form428.h"
#include "forms/provincial/creditforms.h"

namespace qbl {
namespace {

constexpr const Rates428& kSK = *rates428("SK");
constexpr std::size_t kRow = rowIndex428("SK");
// Being constexpr, this and the lookup of kSK are settled while compiling. If the row were not
// found as a null pointer, or its closing part were of another province's type, the build would
// stop instead of the form failing at run time.
constexpr const ClosingSK& kClose = std::get<ClosingSK>(kSK.closing);

// The chart is declared line by line, each line across the three columns, so
// that the page shows it as the printed grid.

constexpr FieldDef kHeadRows[] = {
    // Page 0: working sums on no page.
    money("line5880_noSpouse", "Credits before the amounts transferred from the spouse", "", 0),
    money("line5848_dependent", "Credits up to the caregiver amount", "", 0),

    // Page 1: the non-refundable tax credits.
    headed("Step 1 - Saskatchewan non-refundable tax credits",
           innerColumn(money("line5804", "Basic personal amount", "5804", 1, 0, "0"))),
};

constexpr FieldDef kOwnRows[] = {
    innerColumn(money("line5820", "Amount for infirm dependants age 18 or older", "5820", 1, 0)),
    innerColumn(money("line5821", "Amount for dependent children ($6,094 each)", "5821", 1, 0)),
    innerColumn(money("line5822", "Senior supplementary amount", "5822", 1, 0)),
    innerColumn({"line6370", FT_NUMBER, "Number of dependent children born in 1999 or later", "6370", 1, 0, 0}),
    innerColumn(money("line5824", "CPP or QPP contributions", "5824", 1)),
    innerColumn(money("line5828", "CPP or QPP contributions on self-employment income", "5828", 1)),
    innerColumn(money("line5832", "Employment insurance premiums", "5832", 1)),
    innerColumn(money("line5829", "Employment insurance premiums on self-employment", "5829", 1)),
    innerColumn(money("line5837", "Home buyers' amount (maximum $10,000)", "5837", 1)),
    innerColumn(money("line5836", "Pension income amount", "5836", 1, 0)),
    innerColumn(money("line5840", "Caregiver amount", "5840", 1, 0)),
    innerColumn(money("line5844", "Disability amount (for self)", "5844", 1, 0)),
    innerColumn(money("line5848", "Disability amount transferred from a dependant", "5848", 1, 0)),
    innerColumn(money("line5852", "Interest paid on your student loans", "5852", 1, 0)),
    innerColumn(money("line5856", "Your tuition and education amounts (Schedule SK(S11))", "5856", 1, 0)),
    innerColumn(money("line5860", "Tuition and education amounts transferred from a child", "5860", 1, 0)),
    innerColumn(money("line5864", "Amounts transferred from your spouse (Schedule SK(S2))", "5864", 1, 0)),
    innerColumn(money("line5868", "Medical expenses", "5868", 1, 0)),
    innerColumn(money("line5868_1", kMedicalLabel428<kRow>, "", 1)),
    innerColumn(money("line5868_2", "Medical expenses less the threshold", "", 1)),
    innerColumn(money("line5872", "Allowable amount of medical expenses for other dependants", "5872", 1, 0)),
    innerColumn(money("line5876", "Total medical expenses", "5876", 1, 0)),
    noRow(money("line5876_1", "Total medical expenses", "", 1)),
    outerColumn(money("line5880", "Total credit amounts", "5880", 1, 0)),
    noRow(money("line5880_1", "Total credit amounts", "", 1)),
    innerColumn({"line27", FT_PERCENT, "Saskatchewan non-refundable tax credit rate", "27", 1, 0, 2,
                 amountText<kSK.creditRate>}),
    outerColumn(money("line5884", "Multiply line 5880 by the rate", "5884", 1, 0)),
    innerColumn(money("line29", kDonationLowLabel428<kRow>, "29", 1)),
    noRow(money("line29_1", "Donations and gifts: first $200", "", 1)),
    innerColumn(money("line30", kDonationHighLabel428<kRow>, "30", 1)),
    noRow(money("line30_1", "Donations and gifts over $200", "", 1)),
    outerColumn(money("line5896", "Donations and gifts", "5896", 1, 0)),
    noRow(money("line5896_1", "Donations and gifts", "", 1)),
    outerColumn(money("line6150", "Saskatchewan non-refundable tax credits", "6150", 1)),

    // Page 2: the tax on taxable income and the credits against it.
    headed("Step 2 - Saskatchewan tax on taxable income",
           outerColumn(money("line33", "Enter your taxable income from line 260 of your return", "33", 2))),
};

constexpr FieldDef kTaxRows[] = {
    headed("Step 3 - Saskatchewan tax",
           outerColumn(money("line41", "Saskatchewan tax on taxable income", "41", 2))),
    outerColumn(money("line6355", "Farm and small business capital gains tax credit (Form T1237)", "6355", 2)),
    outerColumn(money("line43", "Line 41 minus line 6355", "43", 2)),
    outerColumn(money("line6151", "Saskatchewan tax on split income (Form T1206)", "6151", 2)),
    outerColumn(money("line45", "Add lines 43 and 6151", "45", 2)),
    innerColumn(money("line6150_1", "Saskatchewan non-refundable tax credits", "6150", 2)),
    innerColumn(money("line6152", "Saskatchewan dividend tax credit", "6152", 2)),
    noRow(money("line6152_1", "Saskatchewan dividend tax credit", "", 2)),
    innerColumn(money("line6153", "Other Saskatchewan tax credit", "6153", 2)),
    noRow(money("line6153_1", "Other Saskatchewan tax credit", "", 2)),
    innerColumn(money("line6154", "Minimum tax carryover: line 427 x 50%", "6154", 2)),
    noRow(money("line6154_1", "Federal minimum tax carryover (line 427 of Schedule 1)", "", 2)),
    outerColumn(money("line49", "Add lines 6150 to 6154", "49", 2)),
    noRow(money("line49_1", "Add lines 6150 to 6154", "", 2)),
    outerColumn(money("line50", "Line 45 minus line 49", "50", 2)),
    outerColumn(money("line51", "Additional tax for minimum tax purposes (Form T691) x 50%", "51", 2)),
    noRow(money("line51_1", "Form T691: line 108 minus line 111", "", 2)),
    outerColumn(money("line52", "Add lines 50 and 51", "52", 2)),
    outerColumn(money("line53", "Provincial foreign tax credit (Form T2036)", "53", 2)),
    outerColumn(money("line54", "Line 52 minus line 53", "54", 2)),
    innerColumn(money("line6368", "Political contributions made in 2017", "6368", 2, 0)),
    outerColumn(money("line56", "Political contribution tax credit (maximum $650)", "56", 2)),
    outerColumn(money("line57", "Line 54 minus line 56", "57", 2)),
    innerColumn(money("line58", "Labour-sponsored venture capital tax credit (maximum $1,000)", "58", 2)),
    innerColumn(money("line59", "Labour-sponsored venture capital tax credit, other slips (maximum $1,000)", "59", 2)),
    outerColumn(money("line6374", "Add lines 58 and 59 (maximum $1,000)", "6374", 2)),
    noRow(money("line6374_1", "Add lines 58 and 59 (maximum $1,000)", "", 2)),
    outerColumn(money("line61", "Line 57 minus line 6374", "61", 2)),

    // Page 3: the credits that reduce the rest of the tax, and their unused part.
    headed("Step 4 - Saskatchewan tax",
           outerColumn(money("line62", "Enter the amount from line 61", "62", 3))),
    outerColumn(money("line63", "Saskatchewan tax deduction", "63", 3)),
    outerColumn(money("line64", "Line 62 minus line 63", "64", 3)),
    innerColumn(money("line6360", "Saskatchewan mineral exploration tax credit", "6360", 3)),
    innerColumn(money("line66", "Other Saskatchewan credit", "66", 3)),
    outerColumn(money("line67", "Add lines 6360 and 66", "67", 3)),
    noRow(money("line67_1", "Add lines 6360 and 66", "", 3)),
    outerColumn(money("line68", "Line 64 minus line 67", "68", 3)),
    outerColumn(money("line6364", "Graduate retention program credit (Form RC360)", "6364", 3)),
    outerColumn(money("line70", "Saskatchewan tax", "70", 3)),
    headed("Unused credits", innerColumn(money("line71", "Enter the amount from line 67", "71", 3))),
    innerColumn(money("line72", "Enter the amount from line 64", "72", 3)),
    outerColumn(money("line73", "Line 71 minus line 72: the credits left unused", "73", 3)),
    innerColumn(money("line6361", "Credit applied to an earlier year", "6361", 3)),
    innerColumn(money("line6362", "Credit applied to a second earlier year", "6362", 3)),
    innerColumn(money("line6363", "Credit applied to a third earlier year", "6363", 3)),
};

// Each number reaches the lambda as a type, since childRowsSK needs it as a template argument;
// decltype(k)::value reads it back at compile time.
constexpr auto kChildRows =
    numberedRows<5>([](auto k) { return childRowsSK<decltype(k)::value, 3>(); }, "Dependent children born in 1999 or later");

constexpr auto kFields = joinFields(kHeadRows, kSharedCreditRows, kOwnRows, chartRows428<kRow>(), kTaxRows,
                                    kChildRows);

constexpr Term kDependentLines[] = {
    {"", "line5804"}, {"", "line5808"}, {"", "line5812"}, {"", "line5816"}, {"", "line5820"},
    {"", "line5821"}, {"", "line5822"}, {"", "line5824"}, {"", "line5828"}, {"", "line5832"},
    {"", "line5829"}, {"", "line5837"}, {"", "line5836"}, {"", "line5840"},
};
constexpr Term kNoSpouseLines[] = {
    {"", "line5804"}, {"", "line5808"}, {"", "line5812"},   {"", "line5816"},   {"", "line5820"},
    {"", "line5821"}, {"", "line5822"}, {"", "line5824"},   {"", "line5828"},   {"", "line5832"},
    {"", "line5829"}, {"", "line5837"}, {"", "line5836"},   {"", "line5840"},   {"", "line5844"},
    {"", "line5848"}, {"", "line5852"}, {"", "line5856"},   {"", "line5860"},   {"", "line5876_1"},
    {"RC269", "line5120", 1, kFirst},
};

constexpr Rule kRows[] = {
    {"line5880_1", RuleOp::Sum, {"line5880"}},
    {"line29_1", RuleOp::Sum, {"S9+line16"}},
    {"line30_1", RuleOp::Sum, {"S9+line17"}},
    {"line6355", RuleOp::Sum, {creditSource<"SK428+line6355">}},
    {"line45", RuleOp::Sum, {"line43", "line6151"}},
    {"line49_1", RuleOp::Sum, {"line6150_1", "line6152", "line6153", "line6154"}},
    {"line49", RuleOp::Sum, {"line49_1"}},
    {"line50", RuleOp::Net, {"line45", "line49"}},
    {"line51", RuleOp::Sum, {"line51_1"}, kSK.minTaxFactor, 100},
    {"line52", RuleOp::Sum, {"line50", "line51"}},
    {"line54", RuleOp::Net, {"line52", "line53"}},
    {"line57", RuleOp::Net, {"line54", "line56"}},
    {"line6374_1", RuleOp::Sum, {"line6374"}},
    {"line61", RuleOp::Net, {"line57", "line6374_1"}},
    {"line62", RuleOp::Sum, {"line61"}},
    {"line64", RuleOp::Net, {"line62", "line63"}},
    {"line67_1", RuleOp::Sum, {"line6360", "line66"}},
    {"line67", RuleOp::Sum, {"line67_1"}},
    {"line68", RuleOp::Net, {"line64", "line67"}},
    {"line6364", RuleOp::Sum, {creditSource<"SK428+line6364">}},
    {"line70", RuleOp::Net, {"line68", "line6364"}},
    {"line71", RuleOp::Sum, {"line67"}},
    {"line72", RuleOp::Sum, {"line64"}},
    {"line73", RuleOp::Net, {"line71", "line72"}},
};

// The labour-sponsored lines, and the line that holds lines 6361 to 6363.
constexpr EntryLinesSK kEntryLines = {"line58", "line59", "line72", "77"};

// Passes Saskatchewan's rates to Form428 and supplies the field table, calculations and entry
// checks through overrides. Unlike a form with starting values of its own, it leaves init_value to
// the base class.
class FormSK428 : public Form428 {
 public:
  static constexpr const Rates428& kRates = kSK;
  explicit FormSK428(FormBase& t) : Form428(t, kSK) {}
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  ValueRefusal valueRefusal(const FieldData& f, std::string_view text) const override;
  bool form_validate(FieldData& f) override;

  static void declareOwn(FormBase& t);
};

// Sums of lines.
constexpr SumLine kSums[] = {
    {"line5880_noSpouse", kNoSpouseLines},
    {"line5848_dependent", kDependentLines},
};

// The province's own lines of other shapes.
constexpr Line428 kLines[] = {
    {"line5821",
     [](const Form428& c) {
       // Reads a part of the date from the ID form and drops any fraction, so that the test below
       // compares whole numbers.
       auto whole = [&c](std::string_view f) { return static_cast<long long>(c.fv(f, "ID")); };
       // All three parts have to be filled in before the date counts. With only a year and a month
       // entered, the amount for children is still given.
       if (whole("deceased_year") != 0 && whole("deceased_month") != 0 && whole("deceased_day") != 0)
         return c.resultText("0");
       // Number of children times the amount for each, reduced by both factors. With 2 children at
       // the label's 6,094, an idRate of 1 and a bankruptRate of 0.5, the line is 6,094.
       c.result(c.fv("line6370") * kClose.childAmount * c.idRate() * c.bankruptRate());
     },
     {"ID+deceased_year", "ID+deceased_month", "ID+deceased_day", shared428::kRate, "line6370", shared428::kBankrupt}},
    {"line5822",
     [](const Form428& c) {
       // The worksheet line serves only as a switch. Whatever its size, a value other than zero
       // gives the full senior amount times the two factors, and zero gives the text "0".
       if (c.fv("line301_line1", "WS") == 0) return c.resultText("0");
       c.result(kClose.seniorAmount * c.idRate() * c.bankruptRate());
     },
     {"WS+line301_line1", shared428::kRate, shared428::kBankrupt}},
    // Medical expenses of other dependants come from Schedule 1 here, unprorated.
    {"line5872",
     [](const Form428& c) {
       // Residence is tested first, so a return that fails the test gets "0" whatever Schedule 1
       // holds.
       if (!c.resident()) return c.resultText("0");
       c.result(c.fieldSumValue("line331", "S1"));
     },
     {"S1+line331"}},
    // Not floored: a credit larger than the tax leaves a negative line.
    {"line43", [](const Form428& c) { c.result(c.fv("line41") - c.fv("line6355")); }, {"line41", "line6355"}},
    {"line56",
     [](const Form428& c) { c.politicalCredit(kClose.political, "line6368", "line56"); },
     {"line6368", Key428(&Roles428::worksheet, "line56_col1_line7"), Key428(&Roles428::worksheet, "line56_col2_line7"),
      Key428(&Roles428::worksheet, "line56_col3_line7")}},
    {"line6374",
     [](const Form428& c) { c.result(std::min(c.fv("line58") + c.fv("line59"), kClose.ventureMax)); },
     {"line58", "line59"}},
};

// Limits the home buyers' amount only; the labour-sponsored and carried lines are checked in
// form_validate.
ValueRefusal FormSK428::valueRefusal(const FieldData& f, std::string_view text) const {
  // Rounding to cents comes before the comparison, so with a limit of 10,000 an entry of 10000.004
  // passes and 10000.01 is refused. The amount in the message is typed out and must follow
  // homeBuyersMax.
  if (f.fieldName == "line5837" && roundTextHalfAway(text, 2) > kClose.homeBuyersMax)
    return {"Line 5837 can't be greater than $10,000."};
  return {};
}

// Checks the entry against the rules in refusalSK, which receives the field's name, the rounded
// amount and the names of the lines concerned. A refusal shows its message and returns false.
bool FormSK428::form_validate(FieldData& f) {
  Engine& e = eng();
  // The amount comes from the engine's validValue, not from the field passed in, and is rounded to
  // cents so that the check sees the same precision as a money line.
  const double entered = roundTextHalfAway(e.validValue, 2);
  auto refuse = [&](std::string_view message) {
    e.setMsgBox(message);
    return false;
  };
  const std::string& name = f.fieldName;
  // An empty string means there is nothing to refuse. The text is held in a local std::string for
  // the length of the if, so it is still alive when refuse passes it on as a string_view.
  if (const std::string refused = refusalSK(name, entered, kEntryLines);
      !refused.empty())
    return refuse(refused);
  return true;
}

void FormSK428::declareOwn(FormBase& t) {
  // Uses the same kEntryLines as the check in form_validate, so both agree on which lines are the
  // labour-sponsored ones and which line limits the carried amounts. Changing a name there changes
  // both.
  limitCarriedSK(t, kEntryLines);
  declareRows(t, std::span<const SumLine>(kSums));
  declareLines428(t, kLines, kSK, roles428(kSK));
  declareRows(t, std::span<const Rule>(kRows));
}

const CalcTable& FormSK428::calcTable() const {
  // Built on the first call and shared by all FormSK428 objects from then on. It is given the
  // roles() of whichever object calls first, so nothing in it may vary from one copy of the form
  // to another.
  static const CalcTable t = calcTable428WithRows<FormSK428, kSums, kLines, kRows>(roles());
  return t;
}

}  // namespace

using FormSK428s = Form428Type<FormSK428>;
QBL_REGISTER_FORM("SK428", FormSK428s);

}  // namespace qbl
