// Form "NL428": Newfoundland and Labrador tax. The shared lines come from the
// 428 engine with the province's row; here are the form's fields and what only
// this province has: its own credit lines, the closing credits, the low-income
// tax reduction with its left-over part passed to the spouse, and the levy.
#include <algorithm>
#include <string>

#include "engine/numtext.h"
#include "forms/provincial/coupleclaims.h"
#include "forms/provincial/closingNL.h"
#include "forms/provincial/creditforms.h"

namespace qbl {
namespace {

using closingNL::kClose;
using closingNL::kNL;
// A compile-time constant, as it selects the labels and the bracket chart through template
// arguments.
constexpr std::size_t kRow = rowIndex428("NL");

// The low-income tax reduction.

constexpr int kLevyBands = static_cast<int>(kClose.levy.size());

// The bracket chart, line by line across the five columns.

// A band's rows of the levy chart on page 4.
template <int K>
constexpr std::array<FieldDef, 4> levyRows() {
  // The number K replaces the # in the names, so band 3 gets NLTDRI_col1_line3 to
  // NLTDRI_col4_line3. levyField builds the same names at run time, and a change to the pattern
  // must be made in both, or the levy would read and link fields that do not exist.
  return {
      {{numberedName<"NLTDRI_col1_line#", K>, FT_MONEY, "Taxable income in the band", "", 4, 0, -1, nullptr, FF_CHART},
       {numberedName<"NLTDRI_col2_line#", K>, FT_MONEY, "Minus the band's lower amount", "", 4, 0, -1, nullptr,
        FF_CHART},
       {numberedName<"NLTDRI_col3_line#", K>, FT_MONEY, "Multiply by 10%", "", 4, 0, -1, nullptr, FF_CHART},
       {numberedName<"NLTDRI_col4_line#", K>, FT_MONEY, "Levy of the band", "", 4, 0, -1, nullptr, FF_CHART}}};
}

// The two page 0 sums are filled from kNoSpouseLines and kDependentLines. The table stops after
// line5804 because the shared credit rows follow it in kFields.
constexpr FieldDef kHeadRows[] = {
    // Page 0: working fields on no page.
    money("line5880_noSpouse", "Credits before the amounts transferred from the spouse", "", 0),
    money("line5848_dependent", "Credits up to the adoption expenses", "", 0),

    // Page 1: Newfoundland and Labrador non-refundable tax credits.
    headed("Newfoundland and Labrador non-refundable tax credits",
           innerColumn(money("line5804", "Basic personal amount", "5804", 1, 0, "0"))),
};

// Continues the credits after the shared rows and ends on page 2 with line33, the taxable income
// that heads the bracket chart joined next. Line5830, line5831 and line5833 are credits with
// sources of their own: kRows takes the first two from Schedule 1 and the T1, and kLines chooses
// the third from S5A.
constexpr FieldDef kOwnRows[] = {
    innerColumn(money("line5820", "Amount for infirm dependants age 18 or older", "5820", 1, 0)),
    innerColumn(money("line5824", "CPP or QPP contributions", "5824", 1, 2)),
    innerColumn(money("line5828", "CPP or QPP contributions on self-employment income", "5828", 1, 2)),
    innerColumn(money("line5832", "Employment insurance premiums", "5832", 1, 2)),
    innerColumn(money("line5829", "Employment insurance premiums on self-employment", "5829", 1, 2)),
    innerColumn(money("line5830", "Volunteer firefighters' amount", "5830", 1, 0)),
    innerColumn(money("line5831", "Child care amount", "5831", 1, 0)),
    innerColumn(money("line5833", "Adoption expenses", "5833", 1, 0)),
    innerColumn(money("line5836", "Pension income amount", "5836", 1, 0)),
    innerColumn(money("line5840", "Caregiver amount", "5840", 1, 0)),
    innerColumn(money("line5844", "Disability amount (for self)", "5844", 1, 0)),
    innerColumn(money("line5848", "Disability amount transferred from a dependant", "5848", 1, 0)),
    innerColumn(money("line5852", "Interest paid on your student loans", "5852", 1, 0)),
    innerColumn(money("line5856", "Your tuition and education amounts (Schedule NL(S11))", "5856", 1, 0)),
    innerColumn(money("line5860", "Tuition and education amounts transferred from a child", "5860", 1, 0)),
    innerColumn(money("line5864", "Amounts transferred from your spouse (Schedule NL(S2))", "5864", 1, 0)),
    innerColumn(money("line5868", "Medical expenses", "5868", 1, 0)),
    innerColumn(money("line5868_1", kMedicalLabel428<kRow>, "", 1)),
    innerColumn(money("line5868_2", "Medical expenses less the threshold", "", 1)),
    innerColumn(money("line5872", "Allowable amount of medical expenses for other dependants", "5872", 1, 0)),
    innerColumn(money("line5876", "Total medical expenses", "5876", 1, 0)),
    noRow(money("line5876_1", "Total medical expenses", "", 1)),
    outerColumn(money("line5880", "Total credit amounts", "5880", 1, 0)),
    innerColumn({"line27", FT_PERCENT, "Newfoundland and Labrador non-refundable tax credit rate", "27", 1, 0, 1,
                 amountText<kNL.creditRate>}),
    outerColumn(money("line5884", "Multiply line 5880 by the rate", "5884", 1, 0)),
    innerColumn(money("line29", kDonationLowLabel428<kRow>, "29", 1)),
    noRow(money("line29_1", "Donations and gifts: first $200", "", 1)),
    innerColumn(money("line30", kDonationHighLabel428<kRow>, "30", 1)),
    noRow(money("line30_1", "Donations and gifts over $200", "", 1)),
    outerColumn(money("line5896", "Donations and gifts", "5896", 1, 0)),
    noRow(money("line5896_1", "Donations and gifts", "", 1)),
    outerColumn(money("line6150", "Newfoundland and Labrador non-refundable tax credits", "6150", 1)),

    // Page 2: tax on taxable income and the credits against it.
    headed("Newfoundland and Labrador tax on taxable income",
           outerColumn(money("line33", "Enter your taxable income from line 260 of your return", "33", 2))),
};

// Starts with the result of the bracket chart. The credits of page 1 return as line6150_1 and are
// added to the dividend credit and the minimum tax carryover before one subtraction: with 5,000 on
// line43 and credits of 1,500, 200 and 0, line47 is 1,700 and line48 is 3,300. Line6186 carries
// FF_SPOUSE since its value comes from the other return.
constexpr FieldDef kTaxRows[] = {
    headed("Newfoundland and Labrador tax",
           outerColumn(money("line41", "Newfoundland and Labrador tax on taxable income", "41", 2))),
    outerColumn(money("line6151", "Newfoundland and Labrador tax on split income (Form T1206)", "6151", 2)),
    outerColumn(money("line43", "Add lines 41 and 6151", "43", 2)),
    innerColumn(money("line6150_1", "Newfoundland and Labrador non-refundable tax credits", "6150", 2)),
    innerColumn(money("line6152", "Newfoundland and Labrador dividend tax credit", "6152", 2)),
    noRow(money("line6152_1", "", "", 2)),
    noRow(money("line6153", "", "", 2)),
    noRow(money("line6153_1", "", "", 2)),
    innerColumn(money("line6154", "Newfoundland and Labrador minimum tax carryover", "6154", 2)),
    noRow(money("line6154_1", "Federal minimum tax carryover (line 427 of Schedule 1)", "", 2)),
    outerColumn(money("line47", "Add lines 6150, 6152 and 6154", "47", 2)),
    noRow(money("line47_1", "Add lines 6150, 6152 and 6154", "", 2)),
    outerColumn(money("line48", "Line 43 minus line 47", "48", 2)),
    outerColumn(money("line49", "Newfoundland and Labrador additional tax for minimum tax purposes", "49", 2)),
    noRow(money("line49_1", "Line 117 of Form T691", "", 2)),
    outerColumn(money("line50", "Add lines 48 and 49", "50", 2)),
    outerColumn(money("line51", "Provincial foreign tax credit (Form T2036)", "51", 2)),
    outerColumn(money("line52", "Line 50 minus line 51", "52", 2)),
    innerColumn(money("line6175", "Political contributions made in 2017", "6175", 2, 0)),
    outerColumn(money("line54", "Newfoundland and Labrador political contribution tax credit", "54", 2)),
    outerColumn(money("line55", "Line 52 minus line 54", "55", 2)),
    outerColumn(money("line56", "Newfoundland and Labrador direct equity tax credit (Form T1272)", "56", 2)),
    outerColumn(money("line57", "Line 55 minus line 56", "57", 2)),
    outerColumn(money("line58", "Newfoundland and Labrador resort property investment tax credit", "58", 2)),
    outerColumn(money("line59", "Line 57 minus line 58", "59", 2)),
    innerColumn(money("line6190", "Newfoundland and Labrador venture capital tax credit", "6190", 2)),
    innerColumn(money("line61", "Unused venture capital tax credit from previous years", "61", 2)),
    noRow(money("line62_1", "Add lines 6190 and 61", "", 2)),
    outerColumn(money("line62", "Add lines 6190 and 61", "62", 2)),
    outerColumn(money("line63", "Line 59 minus line 62", "63", 2)),

    // Page 3: the low-income tax reduction.
    headed("Newfoundland and Labrador low-income tax reduction",
           outerColumn(money("line64", "Newfoundland and Labrador tax after credits", "64", 3))),
    {"line6186", FT_MONEY, "Unused low-income tax reduction transferred from your spouse", "6186", 3, 0, 2, nullptr,
     FF_SPOUSE},
    outerColumn(money("line66", "Line 64 minus line 6186", "66", 3)),
};

// After the family income chart.
constexpr FieldDef kReductionFields[] = {
    headed("Family net income and reduction", outerColumn(money("line72", "Adjusted family net income", "72", 3))),
    outerColumn(money("line73", "Enter the amount from line 66", "73", 3)),
    innerColumn(money("line6187", "Basic reduction", "6187", 3, 0)),
    innerColumn(money("line6188", "Reduction for your spouse", "6188", 3, 0)),
    innerColumn(money("line6189", "Reduction for an eligible dependant", "6189", 3, 0)),
    innerColumn(money("line77", "Add lines 6187 to 6189", "77", 3)),
    innerColumn(money("line78", "Enter the amount from line 72", "78", 3)),
    innerColumn(money("line79", "Threshold", "79", 3)),
    innerColumn(money("line80", "Line 78 minus line 79", "80", 3)),
    innerColumn({"line81", FT_PERCENT, "Rate", "81", 3, 0, 0, amountText<kClose.reductionRate>}),
    noRow(money("line82_1", "Multiply line 80 by line 81", "", 3)),
    innerColumn(money("line82", "Multiply line 80 by line 81", "82", 3)),
    noRow(money("line83_1", "Line 77 minus line 82", "", 3)),
    outerColumn(money("line83", "Newfoundland and Labrador low-income tax reduction", "83", 3)),
    outerColumn(money("line84", "Line 73 minus line 83", "84", 3)),
    outerColumn(money("line85", "Newfoundland and Labrador temporary deficit reduction levy", "85", 3)),
    outerColumn(money("line86", "Newfoundland and Labrador tax", "86", 3)),
    innerColumn(money("line87", "Enter the amount from line 83", "87", 3)),

    // Page 4: the reduction left over, and the levy chart.
    headed("Unused low-income tax reduction", innerColumn(money("line88", "Enter the amount from line 64", "88", 4))),
    outerColumn(money("line89", "Line 87 minus line 88: the reduction your spouse can claim", "89", 4)),
    noRow({"line90", FT_PERCENT, "", "90", 4, 0, 0, "50"}),
    noRow(money("line91_1", "", "", 4)),
    noRow(money("line91", "", "", 4)),
    noRow(money("line92", "", "", 4)),
    headed("Temporary deficit reduction levy", outerColumn(money("NLTDRI_line1", "Taxable income", "", 4))),
};

// One group of four fields for each band in kClose.levy, so a band added to that table gets its
// fields without a change here. The lambda takes the band number from the type of k, because
// levyRows needs it as a template argument.
constexpr auto kLevyRows =
    numberedRows<kLevyBands>([](auto k) { return levyRows<decltype(k)::value>(); });

// Keeps the order of the form: line33 leads into the bracket chart, line66 into the family income
// rows, and NLTDRI_line1 into the levy bands. The 67 must agree with FamilyIncomeChart<67> and
// kReduction.familyChart.
constexpr auto kFields = joinFields(kHeadRows, kSharedCreditRows, kOwnRows, chartRows428<kRow>(), kTaxRows,
                                    closingNL::familyRows<67, 3>(), kReductionFields, kLevyRows);

// Runs to line5840, so the pension and caregiver amounts count as well as the adoption expenses.
// The disability amounts and the lines after them do not.
constexpr Term kDependentLines[] = {
    {"", "line5804"}, {"", "line5808"}, {"", "line5812"}, {"", "line5816"}, {"", "line5820"},
    {"", "line5824"}, {"", "line5828"}, {"", "line5832"}, {"", "line5829"}, {"", "line5830"},
    {"", "line5831"}, {"", "line5833"}, {"", "line5836"}, {"", "line5840"},
};
// Adds the disability, student loan, tuition and medical amounts to the lines above but skips
// line5864, which comes from the spouse. The medical total enters through line5876_1 alone, since
// line5868 and line5872 are parts of it.
constexpr Term kNoSpouseLines[] = {
    {"", "line5804"}, {"", "line5808"}, {"", "line5812"},   {"", "line5816"}, {"", "line5820"},
    {"", "line5824"}, {"", "line5828"}, {"", "line5832"},   {"", "line5829"}, {"", "line5830"},
    {"", "line5831"}, {"", "line5833"}, {"", "line5836"},   {"", "line5840"}, {"", "line5844"},
    {"", "line5848"}, {"", "line5852"}, {"", "line5856"},   {"", "line5860"}, {"", "line5876_1"},
    {"RC269", "line5120", 1, kFirst},
};

// Adjusted family net income, lines 67 to 71.
using Family = FamilyIncomeChart<67>;

constexpr Rule kRows[] = {
    {"line5830", RuleOp::Sum, {"S1+line362"}},
    {"line5831", RuleOp::Sum, {"T1+line214"}},
    {"line29_1", RuleOp::Sum, {"S9+line16"}},
    {"line30_1", RuleOp::Sum, {"S9+line17"}},
    {"line43", RuleOp::Sum, {"line41", "line6151"}},
    {"line47", RuleOp::Sum, {"line47_1"}},
    {"line48", RuleOp::Net, {"line43", "line47"}},
    {"line49", RuleOp::Sum, {"line49_1"}, kNL.minTaxFactor, 100},
    {"line50", RuleOp::Sum, {"line48", "line49"}},
    {"line55", RuleOp::Net, {"line52", "line54"}},
    {"line56", RuleOp::Sum, {creditSource<"NL428+line56">}},
    {"line57", RuleOp::Net, {"line55", "line56"}},
    {"line58", RuleOp::Sum, {creditSource<"NL428+line58">}},
    {"line59", RuleOp::Net, {"line57", "line58"}},
    {"line62_1", RuleOp::Sum, {"line6190", "line61"}},
    {"line62", RuleOp::Sum, {"line62_1"}},
    {"line63", RuleOp::Net, {"line59", "line62"}},
    {"line64", RuleOp::Sum, {"line63"}},
    {"line66", RuleOp::Net, {"line64", "line6186"}},
    {"line73", RuleOp::Sum, {"line66"}},
    {"line77", RuleOp::Sum, {"line6187", "line6188", "line6189"}},
    {"line78", RuleOp::Sum, {"line72"}},
    {"line80", RuleOp::Net, {"line78", "line79"}},
    {"line82_1", RuleOp::Product, {"line80", "line81"}},
    {"line82", RuleOp::Sum, {"line82_1"}},
    {"line83_1", RuleOp::Net, {"line77", "line82"}},
    {"line83", RuleOp::Sum, {"line83_1"}},
    {"line84", RuleOp::Net, {"line73", "line83"}},
    {"line86", RuleOp::Sum, {"line84", "line85"}},
    {"line87", RuleOp::Sum, {"line83"}},
    {"line88", RuleOp::Sum, {"line64"}},
    {"line89", RuleOp::Net, {"line87", "line88"}},
    {"NLTDRI_line1", RuleOp::Sum, {"T1+line260"}},
};

// The run-time twin of the names in levyRows. Both numbers count from 1, so levyField(2, 3) gives
// NLTDRI_col2_line3.
std::string levyField(int col, int row) {
  return "NLTDRI_col" + std::to_string(col) + "_line" + std::to_string(row);
}

// Besides handing the province's tables to Form428, this class calculates the levy chart itself,
// because those lines repeat by band and a row of kRows names one fixed line.
class FormNL428 : public Form428 {
 public:
  // The constructor and declareOwn use the same kNL; all three have to stay on one province.
  static constexpr const Rates428& kRates = kNL;
  explicit FormNL428(FormBase& t) : Form428(t, kNL) {}
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void init_value() override {
    Form428::init_value();
    // Starts at the threshold for a single person. kReduction also names line79 as its threshold,
    // so the shared reduction rows work on this same field.
    field("line79")->setFieldValue(amountText<kClose.thresholdSingle>);
    // The basic reduction is a start value and has no row in kRows; line77 adds it to the amounts
    // for the spouse and the dependant.
    field("line6187")->setFieldValue(amountText<kClose.reductionBasic>);
  }
  bool form_validate(FieldData& f) override { return closingNL::validate(*this, f); }
  // Names line6187 because the basic reduction is the field that shows which of the two made the
  // claim.
  void Form_Change(FieldData& f) override { undoClaimTheSpouseMade(*this, f, "NL", "line6187"); }

  // ---- the levy chart
  void levy(int col, int row) {
    // Rows count from 1 and the array from 0. A row outside 1 to kLevyBands would read past the
    // table, as nothing here checks it.
    const Band428& b = kClose.levy[row - 1];
    if (col == 1) {
      const double x = fv("line260", "T1");
      // The lower limit is outside the band and the upper one inside, so an income equal to a
      // shared limit falls in the lower band and is not counted twice. The last band ignores its
      // upper limit and takes in everything above its lower one.
      const bool in = x > b.low && (row == kLevyBands || x <= b.high);
      return in ? result(x) : resultText("0");
    }
    const double income = fv(levyField(1, row));
    // Column 1 is zero for a band the income is not in. Without this stop, column 2 would go
    // negative and column 4 would still add the band's base amount, so line85 would charge bands
    // that do not apply.
    if (income == 0) return resultText("0");
    switch (col) {
      case 2:
        return result(income - b.low);
      case 3:
        return result(fv(levyField(2, row)) * kClose.levyRate);
      default:
        // The part that grows with income is capped at levyBandMax on top of the base. Take a band
        // with a low of 50,000, a rate of 10%, a base of 100 and a maximum of 100: an income of
        // 50,600 gives 600, 60 and 160, while 52,000 gives 2,000, 200 and then 200 instead of 300.
        return result(std::min(fv(levyField(3, row)) + b.base, b.base + kClose.levyBandMax));
    }
  }
  void line85_cal() {
    double v = 0;
    // Bands without the income hold zero in column 4, so with bands that do not overlap the sum is
    // the levy of the one band that applies.
    for (int row = 1; row <= kLevyBands; ++row) v += fv(levyField(4, row));
    result(v);
  }

  static void declareOwn(FormBase& t);
};

// Sums of lines.
constexpr SumLine kSums[] = {
    {"line5880_noSpouse", kNoSpouseLines},
    {"line5848_dependent", kDependentLines},
};

// The low-income tax reduction, as the twin computes it too.
constexpr closingNL::Lines kReduction = {.family = "line72", .familyChart = 67, .dependant = "line5816",
                                         .threshold = "line79"};
// Ties the shared reduction rows to this form's line numbers. Renumbering a line named in
// kReduction means changing it there too.
constexpr auto kReductionRows = closingNL::reductionRows<kReduction>();

// The province's own lines of other shapes.
constexpr Line428 kLines[] = {
    {"line5833",
     [](const Form428& c) {
       // Either status picks the couple's column of the S5A chart, otherwise the _1 column is
       // summed. Both columns and both status fields are listed as sources, because a change of
       // status switches the column even when no amount changes.
       const bool married = c.filled("married", "ID") || c.filled("common_law", "ID");
       c.result(c.fieldSumValue(married ? "chart2_amount5833" : "chart2_amount5833_1", "S5A"));
     },
     {"ID+married", "ID+common_law", "S5A+chart2_amount5833", "S5A+chart2_amount5833_1"}},
    // Line 6153 is only declared, so that a change of it recomputes the total.
    {"line47_1",
     [](const Form428& c) { c.result(c.fv("line6150_1") + c.fv("line6152") + c.fv("line6154")); },
     {"line6150_1", "line6152", "line6154", "line6153"}},
    {"line52", [](const Form428& c) { c.result(c.fv("line50") - c.fv("line51")); }, {"line50", "line51"}},
    {"line54", [](const Form428& c) { c.politicalCredit(kClose.political, "line6175", "line54"); }, {},
     [](FormBase& t, std::string_view f, const Rates428&, const Roles428& k) {
       // Stands in for the empty source list of this row. The names must be the ones
       // politicalCredit uses above, or line54 would be linked to other fields than it reads.
       declarePolitical(t, f, "line6175", "line54", k.worksheet);
     }},
    // ---- the low-income tax reduction
    {"line6186", [](const Form428& c) { c.result(c.fv("line89", "NL428")); }, {"NL428+line89"}},
};

// Needs no form object. Each array declared here is also passed to calcTable, and an addition
// belongs in both, so that a line has its calculation and is also rerun when a source changes.
void FormNL428::declareOwn(FormBase& t) {
  declareRows(t, std::span<const SumLine>(kSums));
  declareLines428(t, kLines, kNL, roles428(kNL));
  declareLines428(t, kReductionRows, kNL, roles428(kNL));
  Family::declare(t);
  declareRows(t, std::span<const Rule>(kRows));
  for (int row = 1; row <= kLevyBands; ++row) {
    // Linked to the T1 itself, as levy reads line260 there and not the copy shown in NLTDRI_line1.
    t.links(levyField(1, row), {"T1+line260"});
    t.links(levyField(2, row), {levyField(1, row)});
    // Column 1 is a source as well as column 2, since levy tests it for zero before it multiplies.
    // Column 4 needs it for the same reason.
    t.links(levyField(3, row), {levyField(1, row), levyField(2, row)});
    t.links(levyField(4, row), {levyField(1, row), levyField(3, row)});
    // Adds one band per pass, so line85 ends up depending on column 4 of all the bands. This
    // relies on links adding to the sources already given.
    t.links("line85", {levyField(4, row)});
  }
}

// Adapts levy to the table's row functions, which receive the form and a row number but no column,
// so the column is fixed as a template argument.
template <int Col>
void levyCalc(FormData& f, int row) {
  // The cast is unchecked and holds because these functions are entered in FormNL428's own table.
  static_cast<FormNL428&>(f).levy(Col, row);
}

const CalcTable& FormNL428::calcTable() const {
  // Made once, on the first call, and then shared, so roles() must give the same answer for every
  // return. The levy entries leave the second slot null and fill the third, which takes the row,
  // and their names carry no band number: one entry serves a whole column.
  static const CalcTable t = calcTable428WithRows<FormNL428, kSums, kLines, kReductionRows, kRows, Family::kRules, Family::kSpouseUccb>(
      roles(), CALC(FormNL428, line85), CalcEntry{"NLTDRI_col1_line_cal", nullptr, &levyCalc<1>},
      CalcEntry{"NLTDRI_col2_line_cal", nullptr, &levyCalc<2>},
      CalcEntry{"NLTDRI_col3_line_cal", nullptr, &levyCalc<3>},
      CalcEntry{"NLTDRI_col4_line_cal", nullptr, &levyCalc<4>});
  return t;
}

}  // namespace

using FormNL428s = Form428Type<FormNL428>;
// Line6186 looks up the spouse's line89 under this same name, so a rename has to reach its key and
// its fv call too.
QBL_REGISTER_FORM("NL428", FormNL428s);

}  // namespace qbl
