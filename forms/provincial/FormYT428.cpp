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

constexpr const Rates428& kYT = *rates428("YT");

// Political contributions above this take the largest credit.
constexpr double kPoliticalTop = 1275;
constexpr double kPoliticalMax = 650;

// The chart is declared line by line, each line across the five columns, so
// that the page shows it as the printed grid.
#define QBL_YT_LINE(line, type, label, dec, start)                                         \
  {"col1_line" #line, type, label, #line, 2, 0, dec, start(1)},                              \
      {"col2_line" #line, type, label, #line, 2, 0, dec, start(2)},                          \
      {"col3_line" #line, type, label, #line, 2, 0, dec, start(3)},                          \
      {"col4_line" #line, type, label, #line, 2, 0, dec, start(4)},                          \
      {"col5_line" #line, type, label, #line, 2, 0, dec, start(5)}
#define QBL_NO_START(k) nullptr
#define QBL_BOUND(k) amountText<kYT.bound[k - 1]>
#define QBL_BASE(k) amountText<kYT.base[k - 1]>

// The rates keep the decimals the printed form shows: 6.4 %, 9 %, 10.9 %.
constexpr FieldDef rateCell(int col, int dec, const char* start) {
  constexpr const char* kNames[] = {"col1_line4", "col2_line4", "col3_line4", "col4_line4", "col5_line4"};
  return {kNames[col - 1], FT_PERCENT, "Rate", "4", 2, 0, dec, start};
}

constexpr FieldDef kFields[] = {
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
    innerColumn(money("line5868_1", "3% of net income or $2,268, whichever is less", "", 1)),
    innerColumn(money("line5868_2", "Medical expenses less the threshold", "", 1)),
    innerColumn(money("line5872", "Allowable amount of medical expenses for other dependants", "5872", 1, 0)),
    innerColumn(money("line5876", "Total medical expenses", "5876", 1, 0)),
    noRow(money("line5876_1", "Total medical expenses", "", 1)),
    outerColumn(money("line5880", "Total credit amounts", "5880", 1, 0)),
    noRow(money("line5880_1", "Total credit amounts", "", 1)),
    innerColumn({"line29", FT_PERCENT, "Yukon non-refundable tax credit rate", "29", 1, 0, 2,
                 amountText<kYT.creditRate>}),
    outerColumn(money("line5884", "Multiply line 5880 by the rate", "5884", 1, 0)),
    innerColumn(money("line31", "Donations and gifts: first $200 at 6.4%", "31", 1)),
    noRow(money("line31_1", "Donations and gifts: first $200", "", 1)),
    innerColumn(money("line32", "Donations and gifts over $200 at 12.8%", "32", 1)),
    noRow(money("line32_1", "Donations and gifts over $200", "", 1)),
    outerColumn(money("line5896", "Donations and gifts", "5896", 1, 0)),
    noRow(money("line5896_1", "Donations and gifts", "", 1)),
    outerColumn(money("line6150", "Yukon non-refundable tax credits", "6150", 1)),

    // Page 2: the tax on taxable income and the closing lines.
    headed("Step 2 - Yukon tax on taxable income",
           outerColumn(money("line35", "Enter your taxable income from line 260 of your return", "35", 2))),
    {"col1_line1", FT_MONEY, "Taxable income if it is $45,916 or less", "1", 2},
    {"col2_line1", FT_MONEY, "Taxable income if it is more than $45,916 but not more than $91,831", "1", 2},
    {"col3_line1", FT_MONEY, "Taxable income if it is more than $91,831 but not more than $142,353", "1", 2},
    {"col4_line1", FT_MONEY, "Taxable income if it is more than $142,353 but not more than $500,000", "1", 2},
    {"col5_line1", FT_MONEY, "Taxable income if it is more than $500,000", "1", 2},
    QBL_YT_LINE(2, FT_MONEY, "Base amount", -1, QBL_BOUND),
    QBL_YT_LINE(3, FT_MONEY, "Line 1 minus line 2", -1, QBL_NO_START),
    rateCell(1, 1, "6.4"),
    rateCell(2, 0, "9"),
    rateCell(3, 1, "10.9"),
    rateCell(4, 1, "12.8"),
    rateCell(5, 0, "15"),
    QBL_YT_LINE(5, FT_MONEY, "Multiply line 3 by line 4", -1, QBL_NO_START),
    QBL_YT_LINE(6, FT_MONEY, "Tax on the base amount", -1, QBL_BASE),
    QBL_YT_LINE(7, FT_MONEY, "Add lines 5 and 6", -1, QBL_NO_START),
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
#undef QBL_YT_LINE
#undef QBL_NO_START
#undef QBL_BOUND
#undef QBL_BASE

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

class FormYT428 : public Form428 {
 public:
  static constexpr const Rates428& kRates = kYT;
  explicit FormYT428(FormBase& t) : Form428(t, kYT) {}
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // Only the basic amount starts filled: Yukon has no spouse base line.
  void init_value() override { field("line5804")->setFieldValue(amountText<kYT.basic>); }

  void line5880_noSpouse_cal() { result(termsTotal(*this, kNoSpouseLines)); }
  void line5848_dependent_cal() { result(termsTotal(*this, kDependentLines)); }
  void line5841_cal() { result(fieldSumValue("chart2_amount5841", "S5A")); }
  void line5860_cal() { result(fieldSumValue("chart2_amount5860", "S5A") * idRate() * bankruptRate()); }
  void line5868_cal() { result(fv("line330", "S1")); }
  void line5872_cal() {
    if (!resident()) return resultText("0");
    result(fieldSumValue("line331", "S1"));
  }
  void line56_cal() {
    if (fv("line6385") > kPoliticalTop) return result(kPoliticalMax);
    result(fv("line56_col1_line7", "YT(WS)") + fv("line56_col2_line7", "YT(WS)") + fv("line56_col3_line7", "YT(WS)"));
  }

  static void declareAll(FormBase& t);
};

void FormYT428::declareAll(FormBase& t) {
  constexpr std::string_view kRate = "ID+rate";
  constexpr std::string_view kBankrupt = "APPENDIX+bankruptRate";
  declareTerms(t, "line5880_noSpouse", kNoSpouseLines);
  declareTerms(t, "line5848_dependent", kDependentLines);
  declareRows(t, std::span<const Rule>(kRows));

  t.links("line5804", {kRate, kBankrupt});
  t.links("line5824", {"S1+line308"});
  t.links("line5828", {"S1+line310"});
  t.links("line5832", {"S1+line312"});
  t.links("line5829", {"S1+line317"});
  t.links("line5841", {"S5A+chart2_amount5841"});
  t.links("line5852", {"S1+line319"});
  t.add_field_src("line5856", kYT.tuitionLine, kYT.tuitionForm);
  t.links("line5860", {"S5A+chart2_amount5860", kRate, kBankrupt});
  t.links("line5864", {"ID+married", "ID+common_law", "APPENDIX+line5773", kBankrupt});
  t.add_field_src("line5864", kYT.spouseLine, kYT.spouseForm);
  t.links("line5868", {"S1+line330"});
  t.links("line5868_1", {"T1+line236"});
  t.links("line5868_2", {"line5868", "line5868_1"});
  // The province only makes a move recompute the line, which tests it itself.
  t.links("line5872", {"ID+dec31_province_internal", "S1+line331"});
  t.links("line5876", {"line5868_2", "line5872"});
  t.links("line5876_1", {"line5876"});
  t.links("line5880", {"line5880_noSpouse", "line5864"});
  t.links("line5884", {kYT.creditBase, kYT.rateField});
  t.links(kYT.donationLow, {kYT.donationLowFrom});
  t.links(kYT.donationHigh, {kYT.donationHighFrom});
  t.links("line5896", {kYT.donationLow, kYT.donationHigh});
  t.links("line5896_1", {"line5896"});
  t.links("line6150", {"line5884", "line5896_1"});

  t.links(kYT.taxableLine, {"T1+line260"});
  for (int col = 1; col <= kYT.brackets; ++col) {
    auto f = [col](int line) { return chartField(col, line); };
    t.links(f(1), {kYT.taxableLine});
    t.links(f(3), {f(1), f(2)});
    t.links(f(5), {f(3), f(4)});
    t.links(f(7), {f(1), f(5), f(6)});
    t.links(kYT.taxLine, {f(7)});
  }
  t.links("line6150_1", {"line6150"});
  t.links("line6151", {"ID+DOB_year", "T1206+line21"});
  t.links("line6152", {"S4+line180", "YT(WS)+line6152_line6", "YT(WS)+line6152_line0"});
  t.links("line6154_1", {"S1+line427"});
  t.links("line6154", {"line6154_1"});
  for (int k = 0; k < 5; ++k) t.add_field_src(kYT.foreignLine, "amountCountry" + std::to_string(k), "T2036");
  declareMinTax428(t, kYT);
  t.links("line56", {"line6385", "YT(WS)+line56_col1_line7", "YT(WS)+line56_col2_line7", "YT(WS)+line56_col3_line7"});
}

const CalcTable& FormYT428::calcTable() const {
  static const CalcTable t = calcTable428WithRows<FormYT428, kRows>(
      kYT, CALC428(FormYT428, line5880_noSpouse), CALC428(FormYT428, line5848_dependent),
      CALC428(FormYT428, line5841), CALC428(FormYT428, line5860), CALC428(FormYT428, line5868),
      CALC428(FormYT428, line5872), CALC428(FormYT428, line56));
  return t;
}

// Yukon's links are its own: the shared ones name working lines it lacks.
class FormYT428s : public FormTypeOf<FormYT428> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override { FormYT428::declareAll(*this); }
};

}  // namespace

QBL_REGISTER_FORM("YT428", FormYT428s);

}  // namespace qbl
