// Form "ON428": Ontario tax. The shared lines come from the 428 engine with
// Ontario's row; here are the form's fields and what only Ontario has: its
// dependant, caregiver and tuition-transfer credits, its medical additions,
// the surtaxes, the tax reduction and the health premium.
#include <algorithm>

#include "forms/provincial/form428.h"
#include "forms/provincial/ontariopremium.h"

namespace qbl {
namespace {

// Computes Ontario tax from tables run by the shared 428 engine, plus a few functions for lines of
// other shapes. Credits lead to line6150, which comes off the chart tax; then follow the minimum
// tax carryover, surtax, dividend credit, tax reduction, foreign credit and food donation credit,
// and last the health premium. The premium has its own chart on page 4, whose cells are generated
// as calculation entries and whose result line73 picks up. declareOwn and calcTable read the same
// tables, one for dependencies and one for calculations. Rates and thresholds come from Ontario's
// row.
constexpr const Rates428& kON = *rates428("ON");
// Used as a template argument for the labels and the tax chart, which are generated at compile
// time.
constexpr std::size_t kRow = rowIndex428("ON");
// Holds the surtax, reduction and premium values. Since it is a constant expression, a row with
// another province's closing type would not compile.
constexpr const ClosingON& kClose = std::get<ClosingON>(kON.closing);

// Separate from kCreditHead because Ontario's foreign rows, kForeignRowsON, come between the two
// in the joined table.
constexpr FieldDef kHeadRows[] = {
    // Page 0: working fields on no page.
    money("line5880_noSpouse", "Credits before the amounts transferred from the spouse", "", 0),
    money("line5848_dependent", "Credits up to the pension income amount", "", 0),
};

// A part of its own so that the shared credit rows can follow line5804 directly and line5819 can
// come after them.
constexpr FieldDef kCreditHead[] = {
    // Page 1: Ontario non-refundable tax credits.
    headed("Step 1 - Ontario non-refundable tax credits",
           innerColumn(money("line5804", "Basic personal amount", "5804", 1, 0, "0"))),
};

// Fields without a row carry working values: line5876_1 goes into the credit sums, and line26_1
// and line27_1 take the donation amounts from S9. The starting value of line24 is taken from
// Ontario's rates row, so the rate is not repeated here.
constexpr FieldDef kOwnRows[] = {
    innerColumn(money("line5819", "Ontario caregiver amount", "5819", 1, 0)),
    innerColumn(money("line5824", "CPP or QPP contributions", "5824", 1, 2)),
    innerColumn(money("line5828", "CPP or QPP contributions on self-employment income", "5828", 1, 2)),
    innerColumn(money("line5832", "Employment insurance premiums", "5832", 1, 2)),
    innerColumn(money("line5829", "Employment insurance premiums on self-employment", "5829", 1, 2)),
    innerColumn(money("line5833", "Adoption expenses", "5833", 1, 0)),
    innerColumn(money("line5836", "Pension income amount", "5836", 1, 0)),
    innerColumn(money("line5844", "Disability amount (for self)", "5844", 1, 0)),
    innerColumn(money("line5848", "Disability amount transferred from a dependant", "5848", 1, 0)),
    innerColumn(money("line5852", "Interest paid on your student loans", "5852", 1, 0)),
    innerColumn(money("line5856", "Your tuition and education amounts (Schedule ON(S11))", "5856", 1, 0)),
    innerColumn(money("line5860", "Tuition and education amounts transferred from a child", "5860", 1, 0)),
    innerColumn(money("line5864", "Amounts transferred from your spouse (Schedule ON(S2))", "5864", 1, 0)),
    noRow(money("cost_of_attendant_care", "Cost of attendant care", "", 1)),
    noRow(money("van_adapted_for_wheelchair", "Van adapted for a wheelchair", "", 1)),
    noRow(money("moving_expense_for_patient", "Moving expenses for a patient", "", 1)),
    innerColumn(money("line5868", "Medical expenses", "5868", 1, 0)),
    innerColumn(money("line5868_1", kMedicalLabel428<kRow>, "", 1)),
    innerColumn(money("line5868_2", "Medical expenses less the threshold", "", 1)),
    innerColumn(money("line5872", "Allowable amount of medical expenses for other dependants", "5872", 1, 0)),
    innerColumn(money("line5876", "Total medical expenses", "5876", 1, 0)),
    noRow(money("line5876_1", "Total medical expenses", "", 1)),
    outerColumn(money("line5880", "Total credit amounts", "5880", 1, 0)),
    noRow(money("line5880_1", "Total credit amounts", "", 1)),
    innerColumn({"line24", FT_PERCENT, "Ontario non-refundable tax credit rate", "24", 1, 0, 2,
                 amountText<kON.creditRate>}),
    outerColumn(money("line5884", "Multiply line 5880 by the rate", "5884", 1, 0)),
    innerColumn(money("line26", kDonationLowLabel428<kRow>, "26", 1)),
    noRow(money("line26_1", "Donations and gifts: first $200", "", 1)),
    innerColumn(money("line27", kDonationHighLabel428<kRow>, "27", 1)),
    noRow(money("line27_1", "Donations and gifts over $200", "", 1)),
    outerColumn(money("line5896", "Donations and gifts", "5896", 1, 0)),
    noRow(money("line5896_1", "Donations and gifts", "", 1)),
    outerColumn(money("line6150", "Ontario non-refundable tax credits", "6150", 1)),

    // Page 2: Ontario tax on taxable income.
    headed("Step 2 - Ontario tax on taxable income",
           outerColumn(money("line30", "Enter your taxable income from line 260 of your return", "30", 2))),
};

// The surtax has two layers on the same line51. With the labels' figures, 6,831 gives 20% of
// 2,275, or 455, plus 36% of 1,000, or 360, together 815; line50 has already taken the tax on
// split income out of that base. The thresholds, percentages and $434 in the labels are plain
// text, while the rules read kClose and kON, so both must change together.
constexpr FieldDef kTaxRows[] = {
    headed("Step 3 - Ontario tax", outerColumn(money("line38", "Ontario tax on taxable income", "38", 2))),
    outerColumn(money("line6151", "Ontario tax on split income (Form T1206)", "6151", 2)),
    outerColumn(money("line40", "Add lines 38 and 6151", "40", 2)),
    innerColumn(money("line6150_1", "Ontario non-refundable tax credits", "6150", 2)),
    outerColumn(money("line42", "Line 40 minus line 6150", "42", 2)),
    innerColumn(money("line43", "Enter the amount from line 42", "43", 2)),
    innerColumn(money("line44", "Ontario dividend tax credit", "44", 2)),
    innerColumn(money("line45", "Line 43 minus line 44", "45", 2)),
    innerColumn(money("line46_1", "Federal minimum tax carryover (line 427 of Schedule 1)", "", 2)),
    innerColumn(money("line46", "Multiply line 427 by 33.67%", "46", 2)),
    innerColumn(money("line6154", "Ontario minimum tax carryover", "6154", 2)),
    outerColumn(money("line48", "Line 42 minus line 6154", "48", 2)),
    innerColumn(money("line49", "Enter the amount from line 48", "49", 2)),
    innerColumn(money("line50", "Ontario tax on split income from line 6151", "50", 2)),
    innerColumn(money("line51", "Line 49 minus line 50", "51", 2)),
    innerColumn(money("line52_1", "Enter the amount from line 51", "", 2)),
    innerColumn(money("line52", "20% of the amount over $4,556", "52", 2)),
    innerColumn(money("line53_1", "Enter the amount from line 51", "", 2)),
    innerColumn(money("line53", "36% of the amount over $5,831", "53", 2)),
    noRow(money("line54_1", "Add lines 52 and 53", "", 2)),
    outerColumn(money("line54", "Ontario surtax", "54", 2)),
    outerColumn(money("line55", "Add lines 48 and 54", "55", 2)),
    outerColumn(money("line6152", "Ontario dividend tax credit", "6152", 2)),
    outerColumn(money("line57", "Line 55 minus line 6152", "57", 2)),
    outerColumn(money("line58", "Ontario additional tax for minimum tax purposes", "58", 2)),
    outerColumn(money("line59", "Add lines 57 and 58", "59", 2)),

    // Page 3: the tax reduction and the final lines.
    headed("Step 4 - Ontario tax reduction", outerColumn(money("line60", "Enter the amount from line 59", "60", 3))),
    innerColumn(money("line61", "Basic reduction", "61", 3, -1, amountText<kClose.reductionBasic>)),
    innerColumn({"line6269", FT_NUMBER, "Number of dependent children born in 1999 or later", "6269", 3}),
    innerColumn(money("line6269_1", "Multiply the number of children by $434", "", 3)),
    innerColumn({"line6097", FT_NUMBER, "Number of dependants with a mental or physical impairment", "6097", 3}),
    innerColumn(money("line6097_1", "Multiply the number of dependants by $434", "", 3)),
    innerColumn(money("line64", "Add lines 61 to 6097", "64", 3)),
    innerColumn(money("line65_1", "Enter the amount from line 64", "", 3)),
    innerColumn(money("line65", "Multiply by 2", "65", 3)),
    innerColumn(money("line66", "Enter the amount from line 60", "66", 3)),
    innerColumn(money("line67_1", "Line 65 minus line 66", "", 3)),
    outerColumn(money("line67", "Ontario tax reduction", "67", 3)),
    outerColumn(money("line68", "Line 60 minus line 67", "68", 3)),
    outerColumn(money("line69", "Provincial foreign tax credit (Form T2036)", "69", 3)),
    outerColumn(money("line70", "Line 68 minus line 69", "70", 3)),
    noRow(money("line6098_1", "25% of line 6098", "", 3)),
    innerColumn(money("line6098", "Community food program donation", "6098", 3)),
    outerColumn(money("line72", "Line 70 minus 25% of line 6098", "72", 3)),
    outerColumn(money("line73", "Ontario health premium", "73", 3)),
    outerColumn(money("line74", "Ontario tax", "74", 3)),

    // Page 4: the health premium chart.
    headed("Ontario health premium", outerColumn(money("OHP_line1", "Taxable income", "", 4))),
};

// The parts join in page order. OHP_line1, the last field of kTaxRows, opens the premium page, so
// kPremiumFields must come right after it.
constexpr auto kFields =
    joinFields(kHeadRows, kForeignRowsON, kCreditHead, kSharedCreditRows, kOwnRows, chartRows428<kRow>(), kTaxRows,
               kPremiumFields);

// The credit amounts up to the disability amount, and all of them but the
// spouse's transfer.
constexpr Term kDependentLines[] = {
    {"", "line5804"}, {"", "line5808"}, {"", "line5812"}, {"", "line5816"}, {"", "line5819"}, {"", "line5824"},
    {"", "line5828"}, {"", "line5832"}, {"", "line5829"}, {"", "line5833"}, {"", "line5836"},
};
// Repeats the eleven lines of kDependentLines, then adds the disability, student loan, tuition and
// medical amounts. line5864 stays out because this sum stands for the credits before the spouse's
// transfer. A credit added ahead of line5844 must go into both lists.
constexpr Term kNoSpouseLines[] = {
    {"", "line5804"},   {"", "line5808"}, {"", "line5812"}, {"", "line5816"},   {"", "line5819"},
    {"", "line5824"},   {"", "line5828"}, {"", "line5832"}, {"", "line5829"},   {"", "line5833"},
    {"", "line5836"},   {"", "line5844"}, {"", "line5848"}, {"", "line5852"},   {"", "line5856"},
    {"", "line5860"},   {"", "line5876_1"}, {"RC269", "line5120", 1, kFirst},
};
// The parts of line64, which is then doubled and set against the tax in line60. At $434 each, two
// children and one impaired dependant add 868 and 434, or 1,302, to the basic reduction.
constexpr Term kReductionLines[] = {
    {"", "line61"},
    {"", "line6269_1"},
    {"", "line6097_1"},
};
constexpr Term kMedicalLines[] = {
    {"S1", "line330"}, {"MEDICAL", "ONcost"}, {"MEDICAL", "ONvan"}, {"MEDICAL", "ONmoving"},
};

// Lines of a common shape.
constexpr Rule kRows[] = {
    {"line5880_1", RuleOp::Sum, {"line5880"}},
    {"line26_1", RuleOp::Sum, {"S9+line16"}},
    {"line27_1", RuleOp::Sum, {"S9+line17"}},
    {"line40", RuleOp::Sum, {"line38", "line6151"}},
    {"line42", RuleOp::Net, {"line40", "line6150_1"}},
    {"line43", RuleOp::Sum, {"line42"}},
    {"line45", RuleOp::Net, {"line43", "line44"}},
    {"line46_1", RuleOp::Sum, {"S1+line427"}},
    {"line46", RuleOp::Sum, {"line46_1"}, kON.minTaxFactor, 100},
    {"line48", RuleOp::Net, {"line42", "line6154"}},
    {"line49", RuleOp::Sum, {"line48"}},
    {"line50", RuleOp::Sum, {"line6151"}},
    {"line51", RuleOp::Net, {"line49", "line50"}},
    {"line52_1", RuleOp::Sum, {"line51"}},
    {"line52", RuleOp::Extra, {"line52_1"}, kClose.surtax1Rate, 1, kClose.surtax1Threshold},
    {"line53_1", RuleOp::Sum, {"line51"}},
    {"line53", RuleOp::Extra, {"line53_1"}, kClose.surtax2Rate, 1, kClose.surtax2Threshold},
    {"line54_1", RuleOp::Sum, {"line52", "line53"}},
    {"line54", RuleOp::Sum, {"line54_1"}},
    {"line55", RuleOp::Sum, {"line48", "line54"}},
    {"line57", RuleOp::Net, {"line55", "line6152"}},
    {"line59", RuleOp::Sum, {"line57", "line58"}},
    {"line60", RuleOp::Sum, {"line59"}},
    {"line6269_1", RuleOp::Sum, {"line6269"}, kClose.reductionPerUnit},
    {"line6097_1", RuleOp::Sum, {"line6097"}, kClose.reductionPerUnit},
    {"line65_1", RuleOp::Sum, {"line64"}},
    {"line65", RuleOp::Sum, {"line65_1"}, 2},
    {"line66", RuleOp::Sum, {"line60"}},
    {"line67_1", RuleOp::Net, {"line65", "line66"}},
    {"line68", RuleOp::Net, {"line60", "line67"}},
    {"line6098_1", RuleOp::Sum, {"line6098"}, kClose.line6098Rate},
    {"line72", RuleOp::Net, {"line70", "line6098_1"}},
    {"line74", RuleOp::Sum, {"line72", "line73"}},
    {"OHP_line1", RuleOp::Sum, {"T1+line260"}},
};

// Sums of lines.
constexpr SumLine kSums[] = {
    {"line5880_noSpouse", kNoSpouseLines},
    {"line5848_dependent", kDependentLines},
    {"line5868", kMedicalLines},
    {"line64", kReductionLines},
};

// Ontario's own lines of other shapes.
constexpr Line428 kLines[] = {
    {"line5819",
     [](const Form428& c) {
       // A non-resident gets "0" and Schedule 5 is not read. The province is a declared source, so
       // a move into or out of Ontario recomputes the line.
       if (!c.resident()) return c.resultText("0");
       // The chart's amounts are summed, then scaled for bankruptcy: 5,000 in all at a rate of 0.5
       // gives 2,500.
       c.result(c.fieldSumValue("chart5819_line5", "S5A") * c.bankruptRate());
     },
     {shared428::kProvince, "S5A+chart5819_line5", shared428::kBankrupt}},
    {"line5833",
     [](const Form428& c) {
       // Either mark is enough. It decides which of two Schedule 5 columns is summed, so a change
       // of marital status can change the claim with no change in the expenses. That is why both
       // marks and both columns are listed as sources.
       const bool married = c.filled("married", "ID") || c.filled("common_law", "ID");
       c.result(c.fieldSumValue(married ? "chart2_amount5833" : "chart2_amount5833_1", "S5A"));
     },
     {"ID+married", "ID+common_law", "S5A+chart2_amount5833", "S5A+chart2_amount5833_1"}},
    // The dividend tax credit enters twice: line 44 only limits the carryover.
    {"line44",
     [](const Form428& c) { c.dividendCredit(); },
     {"S4+line180", Key428(&Roles428::worksheet, &Roles428::dividendWith),
      Key428(&Roles428::worksheet, &Roles428::dividendWithout)}},
    {"line58", [](const Form428& c) { c.result(c.fv("line58_line10", c.roles().worksheet)); },
     {Key428(&Roles428::worksheet, "line58_line10")}},
    {"line6154", [](const Form428& c) { c.result(std::min(c.fv("line45"), c.fv("line46"))); }, {"line45", "line46"}},
    {"line67",
     [](const Form428& c) {
       // Additional minimum tax rules the reduction out altogether. If line65 is 1,000 and line66
       // is 700, line67 is 300, but any nonzero line58 makes it 0. line58 is therefore a source
       // although its amount is not used here.
       if (c.fv("line58") != 0) return c.resultText("0");
       c.result(c.fv("line67_1"));
     },
     {"line67_1", "line58"}},
    {"line70",
     [](const Form428& c) {
       // The foreign tax credit stops at zero, and the result is then held at no less than line32
       // of T1206. With line68 at 400, line69 at 500 and T1206 at 150, the difference of -100
       // becomes 0 and line70 becomes 150. A plain Net rule could not express the second limit, so
       // the line has its own function.
       c.result(std::max(std::max(0.0, c.fv("line68") - c.fv("line69")), c.fv("line32", "T1206")));
     },
     {"line68", "line69", "T1206+line32"}},
};

// Adds Ontario's starting values, premium chart and tables to the shared form. Most lines live in
// the tables above; the class has methods just where a calculation needs the chart.
class FormON428 : public Form428 {
 public:
  // Must name the same row as the constructor's argument, or the class and its base would work
  // from different rates.
  static constexpr const Rates428& kRates = kON;
  explicit FormON428(FormBase& t) : Form428(t, kON) {}
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // Puts the rate row's fixed amounts into fields, since the rules read field values and not the
  // constants.
  void init_value() override {
    // The base goes first, so that the Ontario values below are the last ones stored.
    Form428::init_value();
    // The name must be in the joined field table, because the returned pointer is used at once.
    field("line5816_1")->setFieldValue(amountText<kON.spouseBase>);
    // Stored afresh, so that the reduction's lines take it; it is also the
    // field's starting value, which a reopened file keeps.
    FieldData* basic = field("line61");
    // The field may already hold this same text from its starting value. Emptying it first makes
    // the next store a real change; with the two calls merged, line64 might not take up the basic
    // reduction.
    basic->setFieldValue("");
    basic->setFieldValue(amountText<kClose.reductionBasic>);
  }

  // ---- the health premium
  void premium(int row, int col) { premiumCell(*this, row, col); }
  // Taxable income picks the band. Row 0 means the premium is a flat amount that comes back with
  // the pick; any other row names a band whose result is read from its chart field. The premium
  // cells must therefore be computed before this line, which the links in declareOwn() see to.
  void line73_cal() {
    const PremiumPick p = pickPremium(kClose.premium, kClose.premiumTop, fv("OHP_line1"));
    result(p.row == 0 ? p.flat : fv(premiumResult(p.row)));
  }

  static void declareOwn(FormBase& t);
};

// Declares the sources for the tables and then for the premium chart, which the tables do not
// cover. A premium cell without its link here would not follow a change in taxable income.
void FormON428::declareOwn(FormBase& t) {
  declareRows(t, std::span<const SumLine>(kSums));
  declareLines428(t, kLines, kON, roles428(kON));
  declareRows(t, std::span<const Rule>(kRows));
  // The health premium chart: each band reads taxable income, line 73 the band's premium.
  for (const PremiumLink& l : premiumLinks()) t.add_field_src(l.dest, l.src);
  // Taxable income is listed as well as the band results because it picks the band and may lead to
  // a flat amount. The first band ends in column 3, the others in column 4. A further band needs
  // its result field added here.
  t.links("line73", {"OHP_line1", "OHP_line1_col3", "OHP_line2_col4", "OHP_line3_col4", "OHP_line4_col4",
                     "OHP_line5_col4"});
}

// Turns one chart cell into a plain function: row and column are fixed in the template, as a
// function pointer has no room for them. The cast is unchecked, so these functions may run on an
// Ontario form and no other.
template <int Row, int Col>
void premiumCalc(FormData& f) {
  static_cast<FormON428&>(f).premium(Row, Col);
}
// Every band's four columns; the first band's fourth has no field.
template <std::size_t... I>
constexpr auto premiumCalcs(std::index_sequence<I...>) {
  // One running index covers the chart row by row, four columns to a row. Index 0 is row 1, column
  // 1; index 6 gives 6 / 4 + 1 = 2 and 6 % 4 + 1 = 3, so the entry is "OHP_line2_col3_cal". The
  // name and the function use the same arithmetic and must be changed together.
  return std::array<CalcEntry, sizeof...(I)>{
      CalcEntry{numberedName<"OHP_line#_col#_cal", I / 4 + 1, I % 4 + 1>, &premiumCalc<I / 4 + 1, I % 4 + 1>,
                nullptr}...};
}
// The 4 here is the column count that the index arithmetic divides by; a different number of
// columns means changing both.
constexpr auto kPremiumCalcs = premiumCalcs(std::make_index_sequence<kPremiumRows * 4>{});

// The table is made once, on the first call, and then serves later Ontario forms. It may hold
// functions and names, but nothing that belongs to one person's return.
const CalcTable& FormON428::calcTable() const {
  // The lambda exists to bring the indexes in as a pack, and captures this for roles(). It is
  // called on the spot, and as the initialiser of a static it runs once.
  static const CalcTable t = [this]<std::size_t... I>(std::index_sequence<I...>) {
    // line73 and the chart cells are passed as separate entries beside the three tables. The pack
    // spreads kPremiumCalcs into single arguments, so more chart rows need no edit here, while a
    // new method like line73_cal() does.
    return calcTable428WithRows<FormON428, kSums, kLines, kRows>(roles(), CALC(FormON428, line73),
                                                                   kPremiumCalcs[I]...);
  }(std::make_index_sequence<kPremiumCalcs.size()>{});
  return t;
}

}  // namespace

using FormON428s = Form428Type<FormON428>;
// The class stays private to this file; other code reaches the form by the name "ON428".
QBL_REGISTER_FORM("ON428", FormON428s);

}  // namespace qbl
