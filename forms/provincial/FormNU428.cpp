// Form "NU428": Nunavut tax. The shared lines come from the 428 engine with
// Nunavut's row; here are the form's fields and what only Nunavut has: the
// amount for young children counted from the child rows, the uncapped
// pension amount, the federal medical expenses of other dependants, and the
// territorial credit entered last.
#include <algorithm>
#include <string>

#include "forms/provincial/form428.h"

namespace qbl {
namespace {

// Computes Nunavut tax by handing tables of fields, sums, rules and small functions to the shared
// 428 engine. Credits add up on page 1, tax and the closing lines follow on page 2, and the child
// rows feed line6371. That count drives line5823: at $1,200 a child, 3 children give 3,600 before
// the identity and bankruptcy rates. The same tables serve twice, in declareOwn to say what a line
// depends on and in calcTable to say how it is computed, so the two stay in step. Amounts and
// rates come from Nunavut's row, bound here at compile time.
constexpr const Rates428& kNU = *rates428("NU");
// The row's position, needed as a template argument: the donation and medical labels and the tax
// chart rows are generated from it at compile time.
constexpr std::size_t kRow = rowIndex428("NU");
// Picks Nunavut's closing values by type. Because this is a constant expression, a row that held
// another province's closing type would stop the build instead of giving wrong amounts.
constexpr const ClosingNU& kClose = std::get<ClosingNU>(kNU.closing);

// Shared by the field rows, the counting loop and the dependency links, so changing it moves all
// three together. It also caps line6371 at 10.
constexpr int kChildCount = 10;

// A child's rows on page 2.
template <int K>
constexpr std::array<FieldDef, 6> childRows() {
  // The shared helper builds the child's fields on page 2, and the SIN field is handed in with its
  // own name. K is part of each name, so the names must keep the form that childField() builds
  // when the program runs.
  return childRows428<K>(2, {numberedName<"child#_SIN", K>, FT_SIN, "Social insurance number", "", 2});
}

// Kept apart from kOwnRows because the shared credit rows go between line5804 and line5820 when
// the table is joined.
constexpr FieldDef kHeadRows[] = {
    // Page 0: working fields on no page.
    money("line5880_noSpouse", "Credits before the amounts transferred from the spouse", "", 0),
    money("line5848_dependent", "Credits up to the caregiver amount", "", 0),

    // Page 1: Nunavut non-refundable tax credits.
    headed("Step 1 - Nunavut non-refundable tax credits",
           innerColumn(money("line5804", "Basic personal amount", "5804", 1, 0, "0"))),
};

// The "_1" fields without a row hold working values beside the line they are named after;
// line5876_1, for instance, is what the credit total reads. The rate in line25 comes from
// Nunavut's row, but the $1,200 and the birth year in the labels are plain text. They must be
// edited by hand when the amount, the age limit or the tax year changes.
constexpr FieldDef kOwnRows[] = {
    innerColumn(money("line5820", "Amount for infirm dependants age 18 or older", "5820", 1, 0)),
    innerColumn({"line6371", FT_NUMBER, "Number of children born in 2011 or later", "6371", 1, 0, 0}),
    innerColumn(money("line5823", "Amount for young children ($1,200 a child)", "5823", 1)),
    innerColumn(money("line5824", "CPP or QPP contributions", "5824", 1)),
    innerColumn(money("line5828", "CPP or QPP contributions on self-employment income", "5828", 1)),
    innerColumn(money("line5832", "Employment insurance premiums", "5832", 1)),
    innerColumn(money("line5829", "Employment insurance premiums on self-employment", "5829", 1)),
    innerColumn(money("line5836", "Pension income amount", "5836", 1, 0)),
    innerColumn(money("line5840", "Caregiver amount", "5840", 1, 0)),
    innerColumn(money("line5844", "Disability amount (for self)", "5844", 1, 0)),
    innerColumn(money("line5848", "Disability amount transferred from a dependant", "5848", 1, 0)),
    innerColumn(money("line5852", "Interest paid on your student loans", "5852", 1, 0)),
    innerColumn(money("line5856", "Your tuition and education amounts (Schedule NU(S11))", "5856", 1, 0)),
    innerColumn(money("line5860", "Tuition and education amounts transferred from a child", "5860", 1, 0)),
    innerColumn(money("line5864", "Amounts transferred from your spouse (Schedule NU(S2))", "5864", 1, 0)),
    innerColumn(money("line5868", "Medical expenses", "5868", 1, 0)),
    innerColumn(money("line5868_1", kMedicalLabel428<kRow>, "", 1)),
    innerColumn(money("line5868_2", "Medical expenses less the threshold", "", 1)),
    innerColumn(money("line5872", "Allowable amount of medical expenses for other dependants", "5872", 1, 0)),
    innerColumn(money("line5876", "Total medical expenses", "5876", 1, 0)),
    noRow(money("line5876_1", "Total medical expenses", "", 1)),
    outerColumn(money("line5880", "Total credit amounts", "5880", 1, 0)),
    innerColumn({"line25", FT_PERCENT, "Nunavut non-refundable tax credit rate", "25", 1, 0, 0,
                 amountText<kNU.creditRate>}),
    outerColumn(money("line5884", "Multiply line 5880 by the rate", "5884", 1, 0)),
    innerColumn(money("line27", kDonationLowLabel428<kRow>, "27", 1)),
    noRow(money("line27_1", "Donations and gifts: first $200", "", 1)),
    innerColumn(money("line28", kDonationHighLabel428<kRow>, "28", 1)),
    noRow(money("line28_1", "Donations and gifts over $200", "", 1)),
    outerColumn(money("line5896", "Donations and gifts", "5896", 1, 0)),
    noRow(money("line5896_1", "Donations and gifts", "", 1)),
    outerColumn(money("line6150", "Nunavut non-refundable tax credits", "6150", 1)),

    // Page 2: Nunavut tax on taxable income, the closing lines and the children.
    headed("Step 2 - Nunavut tax on taxable income",
           outerColumn(money("line31", "Enter your taxable income from line 260 of your return", "31", 2))),
};

// These rows follow the tax chart. The 45% in two labels is text, while the rule for line47 takes
// its factor from kNU.minTaxFactor, so a new factor needs new labels too.
constexpr FieldDef kTaxRows[] = {
    headed("Step 3 - Nunavut tax", outerColumn(money("line39", "Nunavut tax on taxable income", "39", 2))),
    outerColumn(money("line6151", "Nunavut tax on split income (Form T1206)", "6151", 2)),
    outerColumn(money("line41", "Add lines 39 and 6151", "41", 2)),
    innerColumn(money("line6150_1", "Nunavut non-refundable tax credits", "6150", 2)),
    innerColumn(money("line6152", "Nunavut dividend tax credit", "6152", 2)),
    innerColumn(money("line6154", "Minimum tax carryover: line 427 x 45%", "6154", 2)),
    noRow(money("line6154_1", "Federal minimum tax carryover (line 427 of Schedule 1)", "", 2)),
    outerColumn(money("line45", "Add lines 6150, 6152 and 6154", "45", 2)),
    noRow(money("line45_1", "Add lines 6150, 6152 and 6154", "", 2)),
    outerColumn(money("line46", "Line 41 minus line 45", "46", 2)),
    outerColumn(money("line47", "Territorial minimum tax: line 117 x 45%", "47", 2)),
    noRow(money("line47_1", "Federal additional tax for minimum tax purposes (Form T691)", "", 2)),
    outerColumn(money("line48", "Add lines 46 and 47", "48", 2)),
    outerColumn(money("line49", "Territorial foreign tax credit (Form T2036)", "49", 2)),
    outerColumn(money("line50", "Line 48 minus line 49", "50", 2)),
    innerColumn(money("line6229", "Nunavut volunteer firefighters tax credit", "6229", 2)),
    outerColumn(money("line52", "Nunavut tax", "52", 2)),
};

// The row number arrives as the type of k, which lets its value serve as a template argument; an
// ordinary int parameter could not.
constexpr auto kChildRows =
    numberedRows<kChildCount>([](auto k) { return childRows<decltype(k)::value>(); }, "Amount for young children");

// The order of the parts puts the shared credits after line5804 and the chart between the taxable
// income and line39. fieldTable() returns this one table for the form.
constexpr auto kFields = joinFields(kHeadRows, kSharedCreditRows, kOwnRows, chartRows428<kRow>(), kTaxRows,
                                    kChildRows);

// Stops before the disability amounts: line5844 and what follows are left out of
// line5848_dependent.
constexpr Term kDependentLines[] = {
    {"", "line5804"}, {"", "line5808"}, {"", "line5812"}, {"", "line5816"}, {"", "line5820"}, {"", "line5823"},
    {"", "line5824"}, {"", "line5828"}, {"", "line5832"}, {"", "line5829"}, {"", "line5836"}, {"", "line5840"},
};
// Repeats the twelve lines of kDependentLines and goes on through the medical total. The spouse's
// transfer, line5864, is left out, so the sum shows the credits as they stand before it. A new
// credit that belongs ahead of line5844 has to go into both lists.
constexpr Term kNoSpouseLines[] = {
    {"", "line5804"}, {"", "line5808"}, {"", "line5812"},   {"", "line5816"},   {"", "line5820"},
    {"", "line5823"}, {"", "line5824"}, {"", "line5828"},   {"", "line5832"},   {"", "line5829"},
    {"", "line5836"}, {"", "line5840"}, {"", "line5844"},   {"", "line5848"},   {"", "line5852"},
    {"", "line5856"}, {"", "line5860"}, {"", "line5876_1"}, {"RC269", "line5120", 1, kFirst},
};

// The closing lines run from line41 to line52, with credits taken off before the minimum tax is
// added. For example, line41 of 5,000 less line45 of 1,200 leaves 3,800; line47 of 100 makes
// 3,900; a foreign credit of 300 leaves 3,600; and line6229 of 450 brings line52 to 3,150.
constexpr Rule kRows[] = {
    {"line5836", RuleOp::Sum, {"S1+line314"}},
    {"line27_1", RuleOp::Sum, {"S9+line16"}},
    {"line28_1", RuleOp::Sum, {"S9+line17"}},
    {"line41", RuleOp::Sum, {"line39", "line6151"}},
    {"line45_1", RuleOp::Sum, {"line6150_1", "line6152", "line6154"}},
    {"line45", RuleOp::Sum, {"line45_1"}},
    {"line46", RuleOp::Net, {"line41", "line45"}},
    {"line47", RuleOp::Sum, {"line47_1"}, kNU.minTaxFactor, 100},
    {"line48", RuleOp::Sum, {"line46", "line47"}},
    {"line50", RuleOp::Net, {"line48", "line49"}},
    {"line52", RuleOp::Net, {"line50", "line6229"}},
};

// Rows count from 1 and the part brings its own underscore, so row 3 with "_year" gives
// "child3_year".
std::string childField(int row, const char* part) { return "child" + std::to_string(row) + part; }

// Adds to the shared engine what it cannot take from the rates row: the field table, the
// calculation table and the count of young children.
class FormNU428 : public Form428 {
 public:
  // The row at class level, readable without a form object. It must be the same row that the
  // constructor passes to the base.
  static constexpr const Rates428& kRates = kNU;
  explicit FormNU428(FormBase& t) : Form428(t, kNU) {}
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // A named child born in the last six years counts; a row without a name
  // or without a year does not.
  void line6371_cal() {
    int children = 0;
    for (int row = 1; row <= kChildCount; ++row) {
      const double year = fv(childField(row, "_year"));
      // The bound itself counts. For tax year 2017 and an age limit of 6 the bound is 2011, so a
      // child born in 2011 is counted and one born in 2010 is not. The bound moves with the tax
      // year.
      if (!ftext(childField(row, "_name")).empty() && year != 0 && year >= Engine::currTaxYear - kClose.youngChildAge)
        ++children;
    }
    // Stored as whole-number text, so no qualifying child gives "0" and not a blank. The Nunavut
    // spouse schedule tests this line for a nonzero value before it accepts an amount for
    // children.
    resultText(std::to_string(children));
  }

  static void declareOwn(FormBase& t);
};

// Sums of lines.
constexpr SumLine kSums[] = {
    {"line5880_noSpouse", kNoSpouseLines},
    {"line5848_dependent", kDependentLines},
};

// The province's own lines of other shapes.
constexpr Line428 kLines[] = {
    // The federal amount as it stands: no territorial chart for it.
    {"line5872",
     [](const Form428& c) {
       // A non-resident gets "0" before Schedule 1 is read. For a resident the federal amount
       // passes through unscaled, unlike line5823, which is multiplied by the rates. The province
       // is among the sources so that a move recomputes the line.
       if (!c.resident()) return c.resultText("0");
       c.result(c.fv("line331", "S1"));
     },
     {shared428::kProvince, "S1+line331"}},
    {"line5823",
     [](const Form428& c) { c.result(c.fv("line6371") * kClose.youngChildAmount * c.idRate() * c.bankruptRate()); },
     {"line6371", shared428::kRate, shared428::kBankrupt}},
};

// Declares what each line depends on. A line added to kSums, kLines or kRows is picked up here and
// in calcTable() alike; line6371 has a method of its own, so its links are written out.
void FormNU428::declareOwn(FormBase& t) {
  declareRows(t, std::span<const SumLine>(kSums));
  declareLines428(t, kLines, kNU, roles428(kNU));
  declareRows(t, std::span<const Rule>(kRows));
  // line6371_cal() tests both the name and the year, so both are sources: erasing a name has to
  // lower the count even when the year stays.
  for (int row = 1; row <= kChildCount; ++row) {
    t.add_field_src("line6371", childField(row, "_name"), "");
    t.add_field_src("line6371", childField(row, "_year"), "");
  }
}

// Built on the first call and shared by later Nunavut forms, so nothing that differs from one
// return to another may go into it. A new method such as line6371_cal() must be listed here by
// hand, besides its links in declareOwn().
const CalcTable& FormNU428::calcTable() const {
  static const CalcTable t = calcTable428WithRows<FormNU428, kSums, kLines, kRows>(
      roles(), CALC(FormNU428, line6371));
  return t;
}

}  // namespace

using FormNU428s = Form428Type<FormNU428>;
// Other forms find this one by its name: NU479 reads line52 from "NU428" to limit the political
// contribution credit.
QBL_REGISTER_FORM("NU428", FormNU428s);

}  // namespace qbl
