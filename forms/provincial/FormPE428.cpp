// Form "PE428": Prince Edward Island tax. The shared lines come from the 428
// engine with the island's row; here are the form's fields and what only it
// has: the young-children amount, the surtax, the low-income tax reduction
// with the left-over part the spouse's return takes, the political
// contribution credit, the capped credit of lines 6350 and 81, and the
// refundable credit.
#include <algorithm>

#include "engine/numtext.h"
#include "forms/provincial/coupleclaims.h"
#include "forms/provincial/familyincome.h"
#include "forms/provincial/form428.h"
#include "forms/provincial/rowsPE428.h"

namespace qbl {
namespace {

using pe428::kClose;
using pe428::kPE;
constexpr std::size_t kRow = rowIndex428("PE");

// The low-income tax reduction's claim amounts.

// The chart and the income columns are declared line by line, each line
// across its columns, so that the page shows them as the printed grid.

// A line of the income columns: yours, then your spouse's.
template <int Line>
constexpr std::array<FieldDef, 2> incomeRows(const char* label) {
  return {{money(numberedName<"col1_line#", Line>, label, numberedName<"#", Line>, 2),
           money(numberedName<"col2_line#", Line>, label, numberedName<"#", Line>, 2)}};
}

constexpr FieldDef kHeadRows[] = {
    // Page 0: working sums on no page.
    money("line5880_noSpouse", "Credits before the amounts transferred from the spouse", "", 0),
    money("line5848_dependent", "Credits up to the pension income amount", "", 0),

    // Page 1: the non-refundable tax credits.
    headed("Step 1 - Prince Edward Island non-refundable tax credits",
           innerColumn(money("line5804", "Basic personal amount", "5804", 1, 0, "0"))),
};

constexpr FieldDef kOwnRows[] = {
    innerColumn(money("line5820", "Amount for infirm dependants age 18 or older", "5820", 1, 0)),
    innerColumn({"line6372", FT_NUMBER, "Number of months of children under 6", "6372", 1}),
    innerColumn(money("line5823", "Amount for young children ($100 a month)", "5823", 1, 0)),
    innerColumn(money("line5824", "CPP or QPP contributions", "5824", 1)),
    innerColumn(money("line5828", "CPP or QPP contributions on self-employment income", "5828", 1)),
    innerColumn(money("line5832", "Employment insurance premiums", "5832", 1)),
    innerColumn(money("line5829", "Employment insurance premiums on self-employment", "5829", 1)),
    innerColumn(money("line5836", "Pension income amount", "5836", 1, 0)),
    innerColumn(money("line5840", "Caregiver amount", "5840", 1, 0)),
    innerColumn(money("line5844", "Disability amount (for self)", "5844", 1, 0)),
    innerColumn(money("line5848", "Disability amount transferred from a dependant", "5848", 1, 0)),
    innerColumn(money("line5850", "Volunteer firefighter amount", "5850", 1, 0)),
    innerColumn(money("line5852", "Interest paid on your student loans", "5852", 1, 0)),
    innerColumn(money("line5856", "Your tuition and education amounts (Schedule PE(S11))", "5856", 1, 0)),
    innerColumn(money("line5860", "Tuition and education amounts transferred from a child", "5860", 1, 0)),
    innerColumn(money("line5864", "Amounts transferred from your spouse (Schedule PE(S2))", "5864", 1, 0)),
    innerColumn(money("line5868", "Medical expenses", "5868", 1, 0)),
    innerColumn(money("line5868_1", kMedicalLabel428<kRow>, "", 1)),
    innerColumn(money("line5868_2", "Medical expenses less the threshold", "", 1)),
    innerColumn(money("line5872", "Allowable amount of medical expenses for other dependants", "5872", 1, 0)),
    innerColumn(money("line5876", "Total medical expenses", "5876", 1, 0)),
    noRow(money("line5876_1", "Total medical expenses", "", 1)),
    outerColumn(money("line5880", "Total credit amounts", "5880", 1, 0)),
    innerColumn({"line26", FT_PERCENT, "Prince Edward Island non-refundable tax credit rate", "26", 1, 0, 1,
                 amountText<kPE.creditRate>}),
    outerColumn(money("line5884", "Multiply line 5880 by the rate", "5884", 1, 0)),
    innerColumn(money("line28", kDonationLowLabel428<kRow>, "28", 1)),
    noRow(money("line28_1", "Donations and gifts: first $200", "", 1)),
    innerColumn(money("line29", kDonationHighLabel428<kRow>, "29", 1)),
    noRow(money("line29_1", "Donations and gifts over $200", "", 1)),
    outerColumn(money("line5896", "Donations and gifts", "5896", 1, 0)),
    noRow(money("line5896_1", "Donations and gifts", "", 1)),
    outerColumn(money("line6150", "Prince Edward Island non-refundable tax credits", "6150", 1)),

    // Page 2: the tax on taxable income and the credits against it.
    headed("Step 2 - Prince Edward Island tax on taxable income",
           outerColumn(money("line32", "Enter your taxable income from line 260 of your return", "32", 2))),
};

constexpr FieldDef kTaxRows[] = {
    headed("Step 3 - Prince Edward Island tax",
           outerColumn(money("line40", "Prince Edward Island tax on taxable income", "40", 2))),
    outerColumn(money("line6151", "Prince Edward Island tax on split income (Form T1206)", "6151", 2)),
    outerColumn(money("line42", "Add lines 40 and 6151", "42", 2)),
    innerColumn(money("line6150_1", "Prince Edward Island non-refundable tax credits", "6150", 2)),
    innerColumn(money("line6152", "Prince Edward Island dividend tax credit", "6152", 2)),
    noRow(money("line6152_1", "Prince Edward Island dividend tax credit", "", 2)),
    noRow(money("line6154_1", "Federal minimum tax carryover (line 427 of Schedule 1)", "", 2)),
    innerColumn(money("line6154", "Minimum tax carryover: line 427 x 57.5%", "6154", 2)),
    noRow(money("line46_1", "Add lines 6150, 6152 and 6154", "", 2)),
    outerColumn(money("line46", "Add lines 6150, 6152 and 6154", "46", 2)),
    outerColumn(money("line47", "Line 42 minus line 46", "47", 2)),
    noRow(money("line48_1", "Additional tax for minimum tax purposes (Form T691)", "", 2)),
    outerColumn(money("line48", "Additional tax for minimum tax purposes: line 117 x 57.5%", "48", 2)),
    outerColumn(money("line49", "Add lines 47 and 48", "49", 2)),
    noRow(money("line50_1", "Enter the amount from line 49", "", 2)),
    outerColumn(money("line50", "Surtax: 10% of the amount over $12,500", "50", 2)),
    outerColumn(money("line51", "Add lines 49 and 50", "51", 2)),
    outerColumn({"line6342", FT_MONEY, "Low-income tax reduction transferred from your spouse", "6342", 2, 0, -1,
                 nullptr, FF_SPOUSE}),
    outerColumn(money("line53", "Line 51 minus line 6342", "53", 2)),
    headed("Adjusted family net income (you, your spouse)",
           money("col1_line54", "Net income less the UCCB and RDSP amounts", "54", 2)),
    money("col2_line54", "Net income less the UCCB and RDSP amounts", "54", 2),
};

constexpr auto kIncomeRows =
    joinFields(incomeRows<55>("UCCB and RDSP repayments"), incomeRows<56>("Add lines 54 and 55"),
               incomeRows<57>("UCCB and RDSP income"), incomeRows<58>("Line 56 minus line 57"));

constexpr FieldDef kReductionRows[] = {
    outerColumn(money("line59", "Adjusted family net income", "59", 2)),

    // Page 3: the low-income tax reduction and the final lines.
    headed("Step 4 - Prince Edward Island low-income tax reduction",
           outerColumn(money("line60", "Enter the amount from line 53", "60", 3))),
};

constexpr FieldDef kAfterClaimRows[] = {
    innerColumn(money("line67", "Add lines 6339 to 6099", "67", 3)),
    innerColumn(money("line68", "Adjusted family net income from line 59", "68", 3)),
    innerColumn(money("line69", "Base amount", "69", 3, -1, amountText<kClose.reductionThreshold>)),
    innerColumn(money("line70", "Line 68 minus line 69", "70", 3)),
    innerColumn({"line71", FT_PERCENT, "Rate", "71", 3, 0, -1, amountText<kClose.reductionRate>}),
    noRow(money("line72_1", "Multiply line 70 by line 71", "", 3)),
    innerColumn(money("line72", "Multiply line 70 by line 71", "72", 3)),
    noRow(money("line73_1", "Line 67 minus line 72", "", 3)),
    outerColumn(money("line73", "Prince Edward Island low-income tax reduction", "73", 3)),
    outerColumn(money("line74", "Line 60 minus line 73", "74", 3)),
    outerColumn(money("line75", "Provincial foreign tax credit (Form T2036)", "75", 3)),
    outerColumn(money("line76", "Line 74 minus line 75", "76", 3)),
    innerColumn(money("line6338", "Political contributions made in 2017", "6338", 3, 0)),
    outerColumn(money("line78", "Political contribution tax credit", "78", 3)),
    outerColumn(money("line79", "Line 76 minus line 78", "79", 3)),
    innerColumn(money("line6350", "Equity tax credit", "6350", 3)),
    innerColumn(money("line81", "Other credit", "81", 3)),
    noRow(money("line82_1", "Add lines 6350 and 81 (maximum $7,000)", "", 3)),
    outerColumn(money("line82", "Add lines 6350 and 81 (maximum $7,000)", "82", 3)),
    outerColumn(money("line83", "Prince Edward Island tax", "83", 3)),
    outerColumn(money("line6351", "Prince Edward Island volunteer firefighter credit", "6351", 3)),
    headed("Unused low-income tax reduction",
           innerColumn(money("line85", "Enter the amount from line 73", "85", 3))),
    innerColumn(money("line86", "Enter the amount from line 51", "86", 3)),
    outerColumn(money("line87", "Line 85 minus line 86: the spouse may claim it", "87", 3)),
};

// The lambda gets its number as the type of k, not as a run-time value, because childRows takes it
// as a template argument and a function parameter's value can't serve as one. That is why it is
// read through decltype(k)::value.
constexpr auto kChildRows = numberedRows<5>([](auto k) { return pe428::childRows<decltype(k)::value>(); }, "Children under 6");


constexpr auto kFields = joinFields(kHeadRows, kSharedCreditRows, kOwnRows, chartRows428<kRow>(), kTaxRows,
                                    kIncomeRows, kReductionRows, pe428::kClaimRows, kAfterClaimRows, kChildRows, pe428::kChildTotal);

constexpr Term kDependentLines[] = {
    {"", "line5804"}, {"", "line5808"}, {"", "line5812"}, {"", "line5816"}, {"", "line5820"}, {"", "line5823"},
    {"", "line5824"}, {"", "line5828"}, {"", "line5832"}, {"", "line5829"}, {"", "line5836"}, {"", "line5840"},
};
constexpr Term kNoSpouseLines[] = {
    {"", "line5804"}, {"", "line5808"}, {"", "line5812"}, {"", "line5816"},   {"", "line5820"},
    {"", "line5823"}, {"", "line5824"}, {"", "line5828"}, {"", "line5832"},   {"", "line5829"},
    {"", "line5836"}, {"", "line5840"}, {"", "line5844"}, {"", "line5848"},   {"", "line5850"},
    {"", "line5852"}, {"", "line5856"}, {"", "line5860"}, {"", "line5876_1"}, {"RC269", "line5120", 1, kFirst},
};

// Adjusted family net income, lines 54 to 58, without the RDSP amounts.
using Family = FamilyIncomeChart<54, FamilyTerms{.rdsp = false}>;

constexpr Rule kRows[] = {
    {"line6372", RuleOp::Sum, {"total_children_months"}},
    {"line5823", RuleOp::Sum, {"line6372"}, kClose.childMonthAmount},
    {"line28_1", RuleOp::Sum, {"S9+line16"}},
    {"line29_1", RuleOp::Sum, {"S9+line17"}},
    {"line42", RuleOp::Sum, {"line40", "line6151"}},
    {"line46_1", RuleOp::Sum, {"line6150_1", "line6152", "line6154"}},
    {"line46", RuleOp::Sum, {"line46_1"}},
    {"line47", RuleOp::Net, {"line42", "line46"}},
    {"line48", RuleOp::Sum, {"line48_1"}, kPE.minTaxFactor, 100},
    {"line49", RuleOp::Sum, {"line47", "line48"}},
    {"line50_1", RuleOp::Sum, {"line49"}},
    {"line50", RuleOp::Extra, {"line50_1"}, kClose.surtaxRate, 1, kClose.surtaxThreshold},
    {"line51", RuleOp::Sum, {"line49", "line50"}},
    {"line53", RuleOp::Net, {"line51", "line6342"}},
    {"line60", RuleOp::Sum, {"line53"}},
    {"line68", RuleOp::Sum, {"line59"}},
    {"line70", RuleOp::Net, {"line68", "line69"}},
    {"line72", RuleOp::Sum, {"line72_1"}},
    {"line73_1", RuleOp::Net, {"line67", "line72"}},
    {"line73", RuleOp::Sum, {"line73_1"}},
    {"line74", RuleOp::Net, {"line60", "line73"}},
    {"line76", RuleOp::Net, {"line74", "line75"}},
    {"line79", RuleOp::Net, {"line76", "line78"}},
    {"line82", RuleOp::Sum, {"line82_1"}},
    {"line83", RuleOp::Net, {"line79", "line82"}},
    {"line85", RuleOp::Sum, {"line73"}},
    {"line86", RuleOp::Sum, {"line51"}},
    {"line87", RuleOp::Net, {"line85", "line86"}},
};

// Passes the island's rates to Form428 and supplies, through overrides, the field table, the
// calculations and the entry checks. declareOwn is static and receives a plain FormBase, so the
// links are set up from the constant tables and not from the members of a FormPE428 object.
class FormPE428 : public Form428 {
 public:
  static constexpr const Rates428& kRates = kPE;
  explicit FormPE428(FormBase& t) : Form428(t, kPE) {}
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void init_value() override {
    Form428::init_value();
    field("line6339")->setFieldValue(amountText<kClose.basicClaim>);
  }

  ValueRefusal valueRefusal(const FieldData& f, std::string_view text) const override;
  bool form_validate(FieldData& f) override;
  // One claim of the basic reduction per couple.
  void Form_Change(FieldData& f) override { undoClaimTheSpouseMade(*this, f, "PE", "line6339"); }

  static void declareOwn(FormBase& t);
};

// Sums of lines.
constexpr SumLine kSums[] = {
    {"line5880_noSpouse", kNoSpouseLines},
    {"line5848_dependent", kDependentLines},
    {"total_children_months", pe428::kChildMonths},
    {"line67", pe428::kClaimLines},
};

// The province's own lines of other shapes.
constexpr Line428 kLines[] = {
    // Held at the cap before the floor, so the line never shows more than the cap.
    {"line5816_3",
     [](const Form428& c) {
       // The cap is scaled by idRate before the comparison, so a reduced rate lowers the ceiling
       // too. With a cap of 4,000 and a rate of 0.5 the ceiling is 2,000: 9,000 less 3,000 gives
       // 2,000, and 2,000 less 3,000 gives 0.
       c.result(std::max(0.0, std::min(c.fv("line5816_1") - c.fv("line5816_2"), kPE.spouseMax * c.idRate())));
     },
     {shared428::kRate}},
    // ---- the spouse's left-over reduction and the family income
    {"line6342", [](const Form428& c) { c.result(c.fv("line87")); }, {"line87"}},
    Family::total("line59"),
    {"line72_1", [](const Form428& c) { c.result(c.fv("line70") * c.fv("line71")); }, {"line70", "line71"}},
    {"line78",
     [](const Form428& c) {
       c.politicalCredit(kClose.political, "line6338", "line78");
     },
     {"line6338", Key428(&Roles428::worksheet, "line78_col1_line7"), Key428(&Roles428::worksheet, "line78_col2_line7"),
      Key428(&Roles428::worksheet, "line78_col3_line7")}},
    {"line82_1",
     [](const Form428& c) { c.result(std::min(c.fv("line6350") + c.fv("line81"), kClose.line82Cap)); },
     {"line6350", "line81"}},
    {"line6351",
     [](const Form428& c) { c.fv("line362", "S1") != 0 ? c.result(kClose.refundable) : c.resultText("0"); },
     {"S1+line362"}},
};

ValueRefusal FormPE428::valueRefusal(const FieldData& f, std::string_view text) const {
  // The text is rounded to cents before the comparison, so with a limit of 500 an entry of 500.004
  // passes and 500.01 is refused. An empty ValueRefusal means the value is accepted. The message
  // spells the limit out and has to follow line5850Max.
  if (f.fieldName == "line5850" && roundTextHalfAway(text, 2) > kClose.line5850Max)
    return {"Line 5850 can't be greater than $500."};
  return {};
}

bool FormPE428::form_validate(FieldData& f) {
  // A null message means the entry is accepted. Otherwise the message is shown here and false is
  // returned, unlike valueRefusal, which only hands its message back to the caller.
  if (const char* message = pe428::refusal(*this, f)) {
    eng().setMsgBox(message);
    return false;
  }
  return true;
}

void FormPE428::declareOwn(FormBase& t) {
  declareRows(t, std::span<const SumLine>(kSums));
  declareLines428(t, kLines, kPE, roles428(kPE));
  declareLines428(t, pe428::kReductionRows, kPE, roles428(kPE));
  Family::declare(t);
  declareRows(t, std::span<const Rule>(kRows));
}

const CalcTable& FormPE428::calcTable() const {
  // Built once, on the first call, and then shared by every FormPE428. The roles() passed in are
  // those of the object that made that first call, so the table must not depend on anything that
  // differs between two copies of the form.
  static const CalcTable t =
      calcTable428WithRows<FormPE428, kSums, kLines, pe428::kReductionRows, kRows, Family::kRules, Family::kSpouseUccb>(roles());
  return t;
}

}  // namespace

using FormPE428s = Form428Type<FormPE428>;
QBL_REGISTER_FORM("PE428", FormPE428s);

}  // namespace qbl
