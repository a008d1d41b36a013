// Form "SUM": the family summary. Page 1 sets the person's main amounts beside
// the spouse's, the family total, last year's amounts and the change; pages 2
// to 4 estimate the GST/HST credit, the Canada child benefit and the provincial
// and territorial child and family benefits. Built on first use; each return
// has its own, written from its own person's point of view.
#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/formkit.h"
#include "forms/provincial/t1feeds.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- 2017 amounts

// GST/HST credit, page 2.
constexpr double kGstCreditAdult = 280;         // lines 1 and 2; line 4 for a single parent's first child
constexpr double kGstCreditChild = 147;         // line 4 for a couple's first child; line 5 for each other child
constexpr double kGstSingleSupplement = 147;    // line 6 for a single parent; the most line 12 gives
constexpr double kGstSingleBase = 9073;         // line 8
// Rates marked per cent are held as the figure shown on the page, 2 and not 0.02, because the same
// constant also fills the rate field as its starting text. Code that multiplies by such a rate
// itself must divide by 100.
constexpr double kGstSingleRate = 2;            // line 10, per cent
constexpr double kGstReductionBase = 36429;     // line 15
constexpr double kGstReductionRate = 5;         // line 17, per cent

// Canada child benefit and child disability benefit, page 3.
constexpr double kCcbUnder6 = 6400;             // a year, each child under 6
constexpr double kCcb6to17 = 5400;              // a year, each child aged 6 to 17
// One child under 6 and a family income of 50,000: 20,000 lies above this base, 7 per cent of it
// is 1,400, and 5,000 of the 6,400 is left.
constexpr double kCcbBaseAmount1 = 30000;       // family net income where the first reduction starts
constexpr double kCcbBaseAmount2 = 65000;       //   and the second
constexpr double kCdbPerChild = 2730;           // a year, each child with a disability
// One child with a disability and a family income of 75,000: 10,000 lies above this base, 3.2 per
// cent of it is 320, and 2,410 of the 2,730 is left.
constexpr double kCdbBaseAmount = 65000;        // family net income where the disability benefit shrinks

// Provincial and territorial benefits, page 4.
constexpr double kAcbFirstChild = 1114;         // Alberta child benefit
// The form has fields for four children only, so a fifth adds nothing: the benefit before
// reduction ends at 1,114 + 3 x 557 = 2,785.
constexpr double kAcbOtherChild = 557;          //   second, third and fourth child
constexpr double kAfetcFirstChild = 773;        // Alberta family employment tax credit
constexpr double kAfetcSecondChild = 703;
constexpr double kAfetcThirdChild = 422;
constexpr double kAfetcFourthChild = 140;
// The four child amounts add up to 773 + 703 + 422 + 140 = 2,038, so this ceiling matters from the
// fourth child on; three children give 1,898 and stay below it.
constexpr double kAfetcMax = 2012;
constexpr double kBcFamilyBonus = 1332;         // each child
constexpr double kNbChildTaxBenefit = 250;      // each child
constexpr double kNbWorkingBase = 3750;         // working income supplement: earned income above this
constexpr double kNbWorkingRate = 4;            //   at this rate, per cent
// Four per cent of the earned income above 3,750 reaches this ceiling at 10,750, since 7,000 x 4 %
// = 280.
constexpr double kNbWorkingSupplementMax = 280;
constexpr double kNlcbFirstChild = 386;         // Newfoundland and Labrador child benefit
constexpr double kNlcbSecondChild = 796;
constexpr double kNlcbThirdChild = 1236;
constexpr double kNlcbOtherChild = 1708;        //   each child after the third
constexpr double kNlcbFirstChildRate = 5.07;    // reductions, in per cent of the income above the base
constexpr double kNlcbSecondChildRate = 10.45;
constexpr double kNlcbThirdChildRate = 16.22;
// Unlike the three rates above, this one and the step below are fractions, so
// net_NLCB_addChild_cal multiplies by them without dividing by 100. Changing them to per cent
// would make that reduction a hundred times too large.
constexpr double kNlcbOtherChildRate = 0.1622;  // the same as a fraction, for the children after the third,
constexpr double kNlcbOtherChildStep = 0.0619;  //   plus this for each of them
// The Northwest Territories rate is worked out from this limit instead of being read from a table:
// the whole benefit is spread over the income between the second threshold of 30,000 and 80,000.
constexpr double kNwtcbIncomeLimit = 80000;     // family net income where the NT benefit is used up
constexpr double kNucbPerChild = 330;           // Nunavut child benefit
constexpr double kTwsOneChild = 275;            // territorial workers' supplement at most, one child
constexpr double kTwsMoreChildren = 350;        //   more than one child
constexpr double kTwsWorkingIncomeMax = 10000;  // working income it counts at most
constexpr double kTwsPhaseInBase = 3750;        // the supplement grows with working income above this
// Base and range together end at 3,750 + 6,250 = 10,000, the same figure as the most working
// income counted, so the phase-in share runs from 0 to 1 and cannot pass 1. Change the three
// constants together.
constexpr double kTwsPhaseInRange = 6250;       //   over this range
constexpr double kNscbFirstChild = 625;         // Nova Scotia child benefit
constexpr double kNscbSecondChild = 825;
// Three children give 625 + 825 + 900 = 2,350 before the reduction; each further child adds
// another 900.
constexpr double kNscbOtherChild = 900;         //   each child after the second
constexpr double kNscbRateOneChild = 7.81;      // reduction rates, in per cent
constexpr double kNscbRateTwoChildren = 18.12;
// Three children give 18.12 + 11.25 = 29.37 per cent, four give 40.62. The rate keeps growing with
// the number of children, because NSCB_rate_cal sets no upper limit.
constexpr double kNscbRateStep = 11.25;         //   plus this for each child after the second
// Since this amount is already for one month, the Ontario reduction rate has to be a monthly one
// too, and monthly_OCB copies the net amount without dividing by 12.
constexpr double kOcbPerChild = 114.83;         // Ontario child benefit, each child a month
constexpr double kYcbPerChild = 820;            // Yukon child benefit

// ---------------------------------------------------------------- rate tables

// Canada child benefit rates in per cent by number of children (1, 2, 3, 4 or
// more): first reduction, second reduction, disability benefit reduction.
constexpr double kCcbRates[4][3] = {{7, 3.2, 3.2}, {13.5, 5.7, 5.7}, {19, 8, 5.7}, {23, 9.5, 5.7}};

// The provincial income tests, one row per province or territory with a
// benefit; any other province gives 0 throughout.
struct ProvinceTests {
  // Compared with the return's province code in tests(), which stops at the first match, so a code
  // may appear in one row only.
  const char* code;
  double workingBase;   // working income threshold
  double workingRate;   // per cent
  double base4;         // first income test threshold
  // Only a positive value caps the difference. With Saskatchewan's 15,921 and 5,000, an income of
  // 25,000 gives a difference of 9,079, which difference4_cal cuts to 5,000.
  double cap4;          // first test's difference at most this; 0: no cap
  // Indexed by rankOf(children, 2), so the first entry is for a family without children and the
  // last serves two or more.
  double rate4[3];      // per cent for 0, 1, and more than 1 child
  double base5;         // second income test threshold
  // Indexed by rankOf(children, 4) - 1. There is no entry for a family without children, so
  // deduction_rate5_cal must check the count before it looks here.
  double rate5[4];      // per cent for 1, 2, 3, and more than 3 children
  // When set, deduction_rate5_cal ignores rate5 and derives the rate from the benefit itself; that
  // is why the row that sets it carries zeros in rate5.
  bool rate5UsesUpNWTCB;  // the rate spends the whole NT benefit by 80,000
};

// In per cent a month: 8 per cent a year divided by 12, to match the monthly amount per child.
constexpr double kTwoThirds = 2.0 / 3.0;

// A zero in this table is not always a zero benefit. Newfoundland and Labrador and Nova Scotia
// have zeros in rate4 because their reductions use rates of their own, yet they still need base4,
// from which difference4 is taken. The field of the first or second test is shared by all
// provinces, so a rule that uses these rates for one benefit names its province.
constexpr ProvinceTests kProvinceTests[] = {
    {"AB", 2760, 8, 41250, 0, {4, 4, 4}, 25500, {7, 10.5, 14, 17.5}, false},
    {"BC", 0, 0, 20500, 0, {0, 9, 18}, 21480, {6, 19, 7.6, 7.6}, false},
    // The working income supplement is reduced by 4 % of income above the second threshold.
    {"NB", kNbWorkingBase, kNbWorkingRate, 20000, 0, {0, 2.5, 5}, 20921, {4, 4, 4, 4}, false},
    {"NL", 0, 0, 17397, 0, {0, 0, 0}, 0, {0, 0, 0, 0}, false},
    {"NS", 0, 0, 18000, 0, {0, 0, 0}, 0, {0, 0, 0, 0}, false},
    {"NT", 0, 0, 0, 0, {0, 0, 0}, 30000, {0, 0, 0, 0}, true},
    {"NU", 0, 0, 0, 0, {0, 0, 0}, 20921, {3, 5, 5, 5}, false},
    {"ON", 0, 0, 201037, 0, {kTwoThirds, kTwoThirds, kTwoThirds}, 0, {0, 0, 0, 0}, false},
    {"SK", 0, 0, 15921, 5000, {0, 0, 0}, 20921, {5, 5, 5, 5}, false},
    {"YT", 0, 0, 35000, 0, {0, 2.5, 5}, 0, {0, 0, 0, 0}, false},
};

// Northwest Territories amounts for 0 to 4 children of an age group, and each
// further child.
struct NwtAmounts {
  // Totals for the whole age group, not amounts per child: two children under 6 give 1,467
  // together. Entry 0 keeps the index equal to the number of children.
  double upTo4[5];
  double perMore;
};
// Five children under 6 give 2,445 + 367 = 2,812.
constexpr NwtAmounts kNwtUnder6 = {{0, 815, 1467, 1997, 2445}, 367};
constexpr NwtAmounts kNwt6to17 = {{0, 652, 1174, 1597, 1956}, 293};

// ---------------------------------------------------------------- page 1 items

// One line of page 1: five columns named item + digit (1 this person, 2 the
// other person, 3 the family, 4 last year, 5 the change). Columns 1 and 2 add
// up the listed fields of `form` in their own return.
struct Item {
  // The name also builds the field names (name + column digit) and the registry name of the
  // calculation, and itemCal and add_internal_srcs compare it as text to find the two special
  // items. Some names differ by a few letters only, such as "provincial_credits" and
  // "provincal_credits" or "selfEmploy_CPP" and "selfEmployment_CPP", and they are different
  // lines.
  const char* name;  // also the name in return files: keep the spellings
  const char* label;
  const char* line;
  // Empty for the provincial credits, whose form depends on the province and is looked up when the
  // line is calculated.
  const char* form;
  // Slots not filled are null, and the loops over them stop at the first null, so the names must
  // stand without a gap. Two items use all six slots; a seventh source needs a larger array.
  std::array<const char*, 6> src;
};

// The order here is the order of the lines on page 1 within every column, and the first row also
// carries the column's heading. Each row's position is compiled into its calculation through
// itemRow, so rows can be moved or added without touching the calculation table.
constexpr Item kItems[] = {
    {"employment_income", "Employment income", "101", "T1", {"line101", "line104"}},
    {"pension_income", "Pension income", "115", "T1", {"line113", "line114", "line115", "line116"}},
    {"EI", "Employment insurance benefits", "119", "T1", {"line119"}},
    {"investment_income", "Investment income", "121", "T1", {"line120", "line121"}},
    {"partner_income", "Partnership income", "122", "T1", {"line122"}},
    {"rental_income", "Rental income", "126", "T1", {"line126"}},
    {"capital_gain", "Taxable capital gains", "127", "T1", {"line127"}},
    {"support_payment", "Support payments received", "128", "T1", {"line128"}},
    {"RRSP_income", "RRSP income", "129", "T1", {"line129"}},
    {"other_income", "Other income", "130", "T1", {"line130", "line117", "line125"}},
    {"selfEmployment_income", "Self-employment income", "135", "T1",
     {"line135", "line137", "line139", "line141", "line143"}},
    {"social_assistance", "Workers' compensation, social assistance and net federal supplements", "147", "T1",
     {"line147"}},
    {"total_income", "Total income", "150", "T1", {"line150"}},
    {"RPP_deduction", "Pension and RRSP deductions", "208", "T1", {"line207", "line208", "line210"}},
    {"union", "Union and professional dues", "212", "T1", {"line212"}},
    {"child_care", "Child care expenses", "214", "T1", {"line214"}},
    {"disability_support", "Disability supports deduction", "215", "T1", {"line215"}},
    {"ABIL", "Allowable business investment loss", "217", "T1", {"line217"}},
    {"moving", "Moving expenses", "219", "T1", {"line219"}},
    {"supportPayment", "Support payments made", "220", "T1", {"line220"}},
    {"carrying_charge", "Carrying charges and interest expenses", "221", "T1", {"line221"}},
    // Line 223 counts only for a Quebec resident (see itemCal).
    {"selfEmploy_CPP", "Deductions for CPP/QPP and PPIP on self-employment income", "222", "T1",
     {"line222", "line223"}},
    {"EDE", "Exploration and development expenses", "224", "T1", {"line224"}},
    {"employment_expenses", "Other employment expenses", "229", "T1", {"line229"}},
    {"clergy_residence", "Clergy residence deduction", "231", "T1", {"line231"}},
    {"social_benefits", "Social benefits repayment deducted", "235", "T1", {"line235"}},
    {"net_income", "Net income", "236", "T1", {"line236"}},
    {"security_options", "Security options deductions", "249", "T1", {"line249"}},
    {"other_year_losses", "Losses of other years", "251", "T1", {"line251", "line252", "line253"}},
    {"capital_gains_deduction", "Capital gains deduction", "254", "T1", {"line254"}},
    {"other_deductions", "Other deductions", "256", "T1",
     {"line232", "line244", "line248", "line250", "line256", "line213"}},
    {"northern_residents", "Northern residents deductions", "255", "T1", {"line255"}},
    {"taxable_income", "Taxable income", "260", "T1", {"line260"}},
    {"federal_credits", "Federal non-refundable tax credits", "350", "S1", {"line350"}},
    // Read from the province of residence's 428 form (see itemCal).
    {"provincial_credits", "Provincial or territorial non-refundable tax credits", "6150", "", {}},
    {"federal_tax", "Net federal tax", "420", "T1", {"line420"}},
    {"selfEmployment_CPP", "CPP contributions payable on self-employment income", "421", "T1", {"line421"}},
    {"selfEmployment_EI", "EI premiums payable on self-employment income", "430", "T1", {"line430"}},
    {"socialBenefits_repayment", "Social benefits repayment", "422", "T1", {"line422"}},
    {"provincial_tax", "Provincial or territorial tax", "428", "T1", {"line428"}},
    {"total_payable", "Total payable", "435", "T1", {"line435"}},
    {"tax_deducted", "Total income tax deducted", "437", "T1", {"line437"}},
    {"cppEI_overpayment", "CPP and EI overpayments", "448", "T1", {"line448", "line450"}},
    {"medial_supplement", "Refundable medical expense supplement", "452", "T1", {"line452"}},
    {"other_credits", "Other refundable credits", "", "T1",
     {"line441", "line453", "line454", "line456", "line457", "line469"}},
    {"instalments", "Tax paid by instalments", "476", "T1", {"line476"}},
    {"provincal_credits", "Provincial or territorial credits", "479", "T1", {"line479"}},
    {"total_credits", "Total credits", "482", "T1", {"line482"}},
    {"balance", "Refund or balance owing", "", "T1", {"line484_485"}},
};
// Sizes the index sequence in calcTable(), so that a new row of kItems gets its calculation entry
// by itself.
constexpr std::size_t kItemCount = std::size(kItems);


// Indexed by column number minus 1, as are the headings below; both lists must keep five entries
// in the order of the columns.
constexpr const char* kColumnLabels[] = {"you", "spouse", "family", "last year", "change"};
// Each column is a section of page 1, the lines of every one numbered alike.
constexpr const char* kColumnHeadings[] = {"You", "Your spouse or common-law partner", "Family", "Last year",
                                           "Change from last year"};

// ---------------------------------------------------------------- other fields

constexpr FieldDef money(const char* name, const char* label, int page, const char* start = nullptr) {
  return {name, FT_MONEY, label, "", page, 0, -1, start, FF_INTERNAL};
}
// For the GST/HST lines only: the page is fixed at 2 and the line number is given, whereas the
// helpers for the other pages leave the line number blank.
constexpr FieldDef line(const char* name, const char* label, const char* number, const char* start = nullptr) {
  return {name, FT_MONEY, label, number, 2, 0, -1, start, FF_INTERNAL};
}
constexpr FieldDef number(const char* name, const char* label, int page, unsigned flags = FF_NONE) {
  return {name, FT_NUMBER, label, "", page, 0, -1, nullptr, FF_INTERNAL | flags};
}
// The number of decimals is passed in because the rates differ: the working income rates are whole
// numbers, the child benefit rates have one decimal and some provincial rates are given four.
constexpr FieldDef percent(const char* name, const char* label, int page, int dec, const char* start = nullptr) {
  return {name, FT_PERCENT, label, "", page, 0, dec, start, FF_INTERNAL};
}

// The one field a summary holds before it is first used.
// Nothing reads it: no row on the page.
constexpr FieldDef kOuterField = noRow({"childCare_deduction_1", FT_MONEY, "", "", 3});

// These hold steps between the counts or returns and the benefits. Nearly every provincial benefit
// reads childNumber, the sum of the two age groups. The two fields marked FF_SPOUSE take their
// sources from the other return, which lets ordinary fields add the spouse's figure to their own.
constexpr FieldDef kHiddenFields[] = {
    number("childNumber", "", 0),
    number("disability_child_spouse", "", 0, FF_SPOUSE),
    number("spouse_working_income", "", 0, FF_SPOUSE),
};

// Many reductions come as a pair of fields: the one ending in _1 holds the product of income and
// rate, the other copies it and is the one subtracted. Both must stay in the table, since the
// rules refer to them by name. Fields wrapped in onlyIn belong to one province.
constexpr FieldDef kBenefitFields[] = {
    // Page 2: GST/HST credit.
    headed("GST/HST credit", line("line1", "Basic GST/HST credit for yourself", "1", "0")),
    line("line2", "Basic GST/HST credit for your spouse or common-law partner", "2"),
    innerColumn({"line3", FT_NUMBER, "Number of children under 19", "3", 2, 0, -1, nullptr, FF_INTERNAL}),
    line("line4", "Credit for your first child", "4"),
    innerColumn({"line5_1", FT_NUMBER, "Number of your other children", "5", 2, 0, -1, nullptr, FF_INTERNAL}),
    line("line5", "Credit for your other children", "5"),
    line("line6", "Single-parent supplement", "6"),
    line("line7", "Net income of a single person with no children", "7"),
    line("line8", "Base amount", "8", amountText<kGstSingleBase>),
    line("line9", "Line 7 minus line 8", "9"),
    {"line10", FT_PERCENT, "Rate", "10", 2, 0, -1, amountText<kGstSingleRate>, FF_INTERNAL},
    noRow(line("line11_1", "", "11")),
    line("line11", "Line 9 multiplied by line 10", "11"),
    line("line12", "Single supplement (maximum $147)", "12"),
    line("line13", "Add lines 1, 2, 4, 5, 6 and 12", "13"),
    line("line14", "Adjusted family net income", "14"),
    line("line15", "Base amount", "15", amountText<kGstReductionBase>),
    line("line16", "Line 14 minus line 15", "16"),
    {"line17", FT_PERCENT, "Rate", "17", 2, 0, -1, amountText<kGstReductionRate>, FF_INTERNAL},
    line("line18_1", "Line 16 multiplied by line 17", "18"),
    line("line18", "Reduction", "18"),
    line("line19", "Estimated yearly GST/HST credit", "19"),
    line("line20", "Estimated quarterly payment", "20"),

    // Page 3: Canada child benefit and child disability benefit.
    headed("Canada child benefit", innerColumn(number("under6", "Number of children under 6", 3))),
    money("amount_under6", "Children under 6 x $6,400", 3),
    innerColumn(number("6to17", "Number of children aged 6 to 17", 3)),
    money("amount_6to17", "Children aged 6 to 17 x $5,400", 3),
    money("subtotal1", "Basic benefit", 3),
    headed("Reduction of the basic benefit", money("family_net_income1", "Adjusted family net income", 3)),
    money("base_amount1", "Base amount", 3, amountText<kCcbBaseAmount1>),
    money("difference1", "Income above the base amount", 3),
    percent("deduction_rate1", "Reduction rate", 3, 1),
    money("base_amount_deduction_1", "Reduction", 3),
    money("base_amount_deduction", "Reduction", 3),
    money("family_net_income2", "Adjusted family net income", 3),
    money("base_amount2", "Base amount", 3, amountText<kCcbBaseAmount2>),
    money("difference2", "Income above the base amount", 3),
    percent("deduction_rate2", "Reduction rate", 3, 1),
    money("base_amount_deduction1_1", "Reduction", 3),
    money("base_amount_deduction1", "Reduction", 3),
    money("net_basic_benefit", "Canada child benefit", 3),
    headed("Child disability benefit", money("total_CDB", "Child disability benefit ($2,730 per child)", 3)),
    money("family_net_income3", "Adjusted family net income", 3),
    money("base_amount3", "Base amount", 3),
    money("difference3", "Income above the base amount", 3),
    percent("deduction_rate3", "Reduction rate", 3, 1),
    money("CDB_deduction_1", "Reduction", 3),
    money("CDB_deduction", "Reduction", 3),
    money("net_CDB_1", "Child disability benefit", 3),
    money("net_CDB", "Child disability benefit", 3),
    headed("Estimated Canada child benefit", money("total_CCB", "Estimated yearly Canada child benefit", 3)),
    money("monthly_CCB", "Estimated monthly payment", 3),

    // Page 4: working income and the two provincial income tests.
    headed("Provincial and territorial benefits", money("family_working_income", "Family working income", 4)),
    money("working_base_amount", "Base amount", 4),
    money("working_difference", "Working income above the base amount", 4),
    percent("working_rate", "Rate", 4, 0),
    money("family_net_income4", "Adjusted family net income", 4),
    money("base_amount4", "Base amount", 4),
    money("difference4", "Income above the base amount", 4),
    percent("deduction_rate4", "Reduction rate", 4, 4),
    money("family_net_income5", "Adjusted family net income", 4),
    money("base_amount5", "Base amount", 4),
    money("difference5", "Income above the base amount", 4),
    percent("deduction_rate5", "Reduction rate", 4, 4),
    money("family_net_income6", "Adjusted family net income", 4),
    money("base_amount6", "Base amount", 4),
    money("difference6", "Income above the base amount", 4),
    percent("deduction_rate6", "Reduction rate", 4, 1),
    money("NCBS", "National child benefit supplement received", 4),
    // Alberta child benefit.
    headed("Alberta child benefit", onlyIn("AB", money("ACB_child1", "First child", 4))),
    onlyIn("AB", money("ACB_child2", "Second child", 4)),
    onlyIn("AB", money("ACB_child3", "Third child", 4)),
    onlyIn("AB", money("ACB_child4", "Fourth child", 4)),
    onlyIn("AB", money("total_ACB", "Alberta child benefit", 4)),
    onlyIn("AB", money("ACB_deduction_1", "Reduction", 4)),
    onlyIn("AB", money("ACB_deduction", "Reduction", 4)),
    onlyIn("AB", money("net_ACB", "Net Alberta child benefit", 4)),
    onlyIn("AB", money("ACB_payment", "Estimated quarterly payment", 4)),
    // Alberta family employment tax credit.
    headed("Alberta family employment tax credit", onlyIn("AB", money("AFETC_child1", "First child", 4))),
    onlyIn("AB", money("AFETC_child2", "Second child", 4)),
    onlyIn("AB", money("AFETC_child3", "Third child", 4)),
    onlyIn("AB", money("AFETC_child4", "Fourth child", 4)),
    onlyIn("AB", money("total_AFETC", "Alberta family employment tax credit", 4)),
    onlyIn("AB", money("AFETC_maximum", "Working income limit", 4)),
    onlyIn("AB", money("AFETC_allowable", "Allowable credit (maximum $2,012)", 4)),
    onlyIn("AB", money("AFETC_deduction_1", "Reduction", 4)),
    onlyIn("AB", money("AFETC_deduction", "Reduction", 4)),
    onlyIn("AB", money("net_AFETC", "Net Alberta family employment tax credit", 4)),
    onlyIn("AB", money("AFETC_payment", "Estimated semi-annual payment", 4)),
    // British Columbia family bonus.
    headed("BC family bonus", onlyIn("BC", money("total_BCBFB", "BC family bonus", 4))),
    onlyIn("BC", money("BCBFB_deduction_1", "Reduction", 4)),
    onlyIn("BC", money("BCBFB_deduction", "Reduction", 4)),
    onlyIn("BC", money("BCBFB_allowable", "Allowable family bonus", 4)),
    onlyIn("BC", money("BCBFB_child1", "First child", 4)),
    onlyIn("BC", money("BCBFB_child2", "Second child", 4)),
    onlyIn("BC", money("BCBFB_addChild", "Each additional child", 4)),
    onlyIn("BC", money("total_BCBFB1", "BC family bonus", 4)),
    onlyIn("BC", money("BCBFB_deduction1_1", "Reduction", 4)),
    onlyIn("BC", money("BCBFB_deduction1", "Reduction", 4)),
    onlyIn("BC", money("BCBFB_deduction2_1", "Reduction", 4)),
    onlyIn("BC", money("BCBFB_deduction2", "Reduction", 4)),
    onlyIn("BC", money("BCBFB_allowable1", "Allowable family bonus", 4)),
    onlyIn("BC", money("net_BCBFB", "Net BC family bonus", 4)),
    // New Brunswick child tax benefit and working income supplement.
    headed("New Brunswick child tax benefit", onlyIn("NB", money("total_NBCTB", "New Brunswick child tax benefit", 4))),
    onlyIn("NB", money("NBCTB_deduction_1", "Reduction", 4)),
    onlyIn("NB", money("NBCTB_deduction", "Reduction", 4)),
    onlyIn("NB", money("net_NBCTB", "Net New Brunswick child tax benefit", 4)),
    headed("New Brunswick working income supplement",
           onlyIn("NB", money("NBWIS_earnedIncome", "Family earned income", 4))),
    onlyIn("NB", money("NBWIS_baseAmount", "Base amount", 4, amountText<kNbWorkingBase>)),
    onlyIn("NB", money("NBWIS_difference", "Earned income above the base amount", 4)),
    onlyIn("NB", percent("NBWIS_rate", "Rate", 4, 0, amountText<kNbWorkingRate>)),
    onlyIn("NB", money("total_NBWIS", "New Brunswick working income supplement", 4)),
    onlyIn("NB", money("NBWIS_deduction_1", "Reduction", 4)),
    onlyIn("NB", money("NBWIS_deduction", "Reduction", 4)),
    onlyIn("NB", money("net_NBWIS_1", "Net working income supplement", 4)),
    onlyIn("NB", money("net_NBWIS", "Net working income supplement", 4)),
    onlyIn("NB", money("total_CTB_WIS", "Total New Brunswick benefits", 4)),
    onlyIn("NB", money("monthly_CTB_WIS", "Estimated monthly payment", 4)),
    // Newfoundland and Labrador child benefit.
    headed("Newfoundland and Labrador child benefit", onlyIn("NL", money("NLCB_child1", "First child", 4))),
    onlyIn("NL", money("NLCB_child2", "Second child", 4)),
    onlyIn("NL", money("NLCB_child3", "Third child", 4)),
    onlyIn("NL", money("NLCB_addChild", "Each additional child", 4)),
    onlyIn("NL", money("net_NLCB_child1", "First child after reduction", 4)),
    onlyIn("NL", money("net_NLCB_child2", "Second child after reduction", 4)),
    onlyIn("NL", money("net_NLCB_child3", "Third child after reduction", 4)),
    onlyIn("NL", money("net_NLCB_addChild", "Additional children after reduction", 4)),
    onlyIn("NL", money("total_NLCB", "Newfoundland and Labrador child benefit", 4)),
    onlyIn("NL", money("monthly_NLCB", "Estimated monthly payment", 4)),
    // Northwest Territories child benefit.
    headed("Northwest Territories child benefit", onlyIn("NT", number("NT_under6", "Number of children under 6", 4))),
    onlyIn("NT", money("NWTCB_under6", "Amount for children under 6", 4)),
    onlyIn("NT", number("NT_6to17", "Number of children aged 6 to 17", 4)),
    onlyIn("NT", money("NWTCB_6to17", "Amount for children aged 6 to 17", 4)),
    onlyIn("NT", money("NWTCB_subtotal", "Northwest Territories child benefit", 4)),
    onlyIn("NT", money("NWTCB_1", "Reduction", 4)),
    onlyIn("NT", money("NWTCB_2", "Reduction", 4)),
    onlyIn("NT", money("total_NWTCB", "Net Northwest Territories child benefit", 4)),
    onlyIn("NT", money("monthly_NWTCB", "Estimated monthly payment", 4)),
    // Nunavut child benefit and territorial workers' supplement.
    headed("Nunavut child benefit and territorial workers' supplement",
           onlyIn("NU", money("basic_NUCB", "Nunavut child benefit ($330 per child)", 4))),
    onlyIn("NU", money("TWS_lineB", "Maximum territorial workers' supplement", 4)),
    onlyIn("NU", money("TWS_lineD", "Family working income (maximum $10,000)", 4)),
    onlyIn("NU", money("TWS_lineE", "Reduction", 4)),
    onlyIn("NU", money("TWS_1", "Territorial workers' supplement", 4)),
    onlyIn("NU", money("TWS", "Territorial workers' supplement", 4)),
    onlyIn("NU", money("total_NUCB", "Total Nunavut benefits", 4)),
    onlyIn("NU", money("monthly_NUCB", "Estimated monthly payment", 4)),
    // Nova Scotia child benefit.
    headed("Nova Scotia child benefit", onlyIn("NS", money("NSCB_child1", "First child", 4))),
    onlyIn("NS", money("NSCB_child2", "Second child", 4)),
    onlyIn("NS", money("NSCB_addChild", "Each additional child", 4)),
    onlyIn("NS", money("total_NSCB", "Nova Scotia child benefit", 4)),
    onlyIn("NS", percent("NSCB_rate", "Reduction rate", 4, 4)),
    onlyIn("NS", money("NSCB_deduction_1", "Reduction", 4)),
    onlyIn("NS", money("NSCB_deduction", "Reduction", 4)),
    onlyIn("NS", money("net_NSCB", "Net Nova Scotia child benefit", 4)),
    onlyIn("NS", money("monthly_NSCB", "Estimated monthly payment", 4)),
    // Ontario child benefit (monthly amounts).
    headed("Ontario child benefit",
           onlyIn("ON", money("total_OCB", "Ontario child benefit ($114.83 per child a month)", 4))),
    onlyIn("ON", money("OCB_deduction_1", "Reduction", 4)),
    onlyIn("ON", money("OCB_deduction", "Reduction", 4)),
    onlyIn("ON", money("net_OCB", "Net Ontario child benefit", 4)),
    onlyIn("ON", money("monthly_OCB", "Estimated monthly payment", 4)),
    // Yukon child benefit.
    headed("Yukon child benefit", onlyIn("YT", money("total_YCB", "Yukon child benefit ($820 per child)", 4))),
    onlyIn("YT", money("YCB_deduction_1", "Reduction", 4)),
    onlyIn("YT", money("YCB_deduction", "Reduction", 4)),
    onlyIn("YT", money("net_YCB", "Net Yukon child benefit", 4)),
    onlyIn("YT", money("monthly_YCB", "Estimated monthly payment", 4)),
};

// The whole table in declaration order: the outer field, the hidden fields,
// the 245 item fields column by column, then pages 2 to 4.
const std::vector<FieldDef>& sumFields() {
  // The field definitions keep bare pointers into these strings. A deque leaves its elements in
  // place when it grows at the end; a vector would move them, and the pointers to short strings
  // would be left dangling. Being declared before the table, it is also destroyed after it.
  static std::deque<std::string> texts;  // names and labels of the item fields; never moved
  // Built once, on the first call, and then shared by every summary, so nothing that depends on a
  // single return may go into it.
  static const std::vector<FieldDef> table = [] {
    std::vector<FieldDef> t;
    t.push_back(kOuterField);
    t.insert(t.end(), std::begin(kHiddenFields), std::end(kHiddenFields));
    // The columns form the outer loop, so all lines of column 1 come first, then all of column 2.
    // With 49 items this makes 245 fields.
    for (int col = 1; col <= 5; ++col) {
      for (const Item& it : kItems) {
        // emplace_back returns a reference to the stored string, so the c_str() taken from it
        // below points into the deque and not into a temporary.
        const std::string& name = texts.emplace_back(it.name + std::to_string(col));
        const std::string& label =
            texts.emplace_back(std::string(it.label) + " (" + kColumnLabels[col - 1] + ")");
        // Column 2 is calculated by the same code as column 1. This flag is what turns its reads
        // to the other person's return.
        const unsigned flags = FF_INTERNAL | FF_CHART | (col == 2 ? FF_SPOUSE : FF_NONE);
        FieldDef def{name.c_str(), FT_MONEY, label.c_str(), it.line, 1, ST_NEGATIVE, 2, nullptr, flags};
        // Compares addresses, which works only because the loop variable is a reference to the
        // array element. A copy would never match and the headings would be lost.
        if (&it == std::begin(kItems)) def.heading = kColumnHeadings[col - 1];
        t.push_back(def);
      }
    }
    t.insert(t.end(), std::begin(kBenefitFields), std::end(kBenefitFields));
    return t;
  }();
  return table;
}

// ---------------------------------------------------------------- benefit rules

// Most benefit fields follow one of the rule shapes of the form kit; one row
// gives the field, its shape and the fields it reads, which are also its
// declared sources.
constexpr Rule kRules[] = {
    // GST/HST credit, page 2.
    {.field = "line5", .op = RuleOp::Sum, .src = {"line5_1"}, .k = kGstCreditChild},
    {.field = "line9", .op = RuleOp::Net, .src = {"line7", "line8"}},
    {.field = "line11", .op = RuleOp::Product, .src = {"line9", "line10"}},
    {.field = "line16", .op = RuleOp::Net, .src = {"line14", "line15"}},
    {.field = "line18_1", .op = RuleOp::Product, .src = {"line16", "line17"}},
    {.field = "line18", .op = RuleOp::Sum, .src = {"line18_1"}},
    {.field = "line20", .op = RuleOp::Sum, .src = {"line19"}, .div = 4},

    // Canada child benefit.
    {.field = "childNumber", .op = RuleOp::Sum, .src = {"under6", "6to17"}},
    {.field = "disability_child_spouse", .op = RuleOp::Sum, .src = {"S1+disability_child"}},
    {.field = "amount_under6", .op = RuleOp::Sum, .src = {"under6"}, .k = kCcbUnder6},
    {.field = "amount_6to17", .op = RuleOp::Sum, .src = {"6to17"}, .k = kCcb6to17},
    {.field = "subtotal1", .op = RuleOp::Sum, .src = {"amount_under6", "amount_6to17"}},
    {.field = "family_net_income1", .op = RuleOp::Sum, .src = {"T1+line236", "ID+spouse_net_income"}},
    {.field = "difference1", .op = RuleOp::Net, .src = {"family_net_income1", "base_amount1"}},
    {.field = "base_amount_deduction_1", .op = RuleOp::Product, .src = {"difference1", "deduction_rate1"}},
    {.field = "base_amount_deduction", .op = RuleOp::Sum, .src = {"base_amount_deduction_1"}},
    {.field = "family_net_income2", .op = RuleOp::Sum, .src = {"family_net_income1"}},
    {.field = "difference2", .op = RuleOp::Net, .src = {"family_net_income2", "base_amount2"}},
    {.field = "base_amount_deduction1_1", .op = RuleOp::Product, .src = {"difference2", "deduction_rate2"}},
    {.field = "base_amount_deduction1", .op = RuleOp::Sum, .src = {"base_amount_deduction1_1"}},
    {.field = "net_basic_benefit",
     .op = RuleOp::Net,
     .src = {"subtotal1", "base_amount_deduction", "base_amount_deduction1"}},
    {.field = "total_CDB",
     .op = RuleOp::Sum,
     .src = {"S1+disability_child", "disability_child_spouse"},
     .k = kCdbPerChild},
    {.field = "family_net_income3", .op = RuleOp::Sum, .src = {"family_net_income1"}},
    {.field = "difference3", .op = RuleOp::Net, .src = {"family_net_income3", "base_amount3"}},
    {.field = "CDB_deduction_1", .op = RuleOp::Product, .src = {"difference3", "deduction_rate3"}},
    {.field = "CDB_deduction", .op = RuleOp::Sum, .src = {"CDB_deduction_1"}},
    {.field = "net_CDB_1", .op = RuleOp::Net, .src = {"total_CDB", "CDB_deduction"}},
    {.field = "net_CDB", .op = RuleOp::Sum, .src = {"net_CDB_1"}},
    {.field = "total_CCB", .op = RuleOp::Sum, .src = {"net_basic_benefit", "net_CDB"}},
    {.field = "monthly_CCB", .op = RuleOp::Sum, .src = {"total_CCB"}, .div = 12},

    // Working income and the income tests.
    {.field = "working_difference", .op = RuleOp::Net, .src = {"family_working_income", "working_base_amount"}},
    {.field = "family_net_income4", .op = RuleOp::Sum, .src = {"family_net_income1"}},
    {.field = "family_net_income5", .op = RuleOp::Sum, .src = {"family_net_income1"}},
    {.field = "difference5", .op = RuleOp::Net, .src = {"family_net_income5", "base_amount5"}},

    // Alberta child benefit.
    {.field = "ACB_child1", .op = RuleOp::Child, .src = {"childNumber"}, .k = kAcbFirstChild, .rank = 0},
    {.field = "ACB_child2", .op = RuleOp::Child, .src = {"childNumber"}, .k = kAcbOtherChild, .rank = 1},
    {.field = "ACB_child3", .op = RuleOp::Child, .src = {"childNumber"}, .k = kAcbOtherChild, .rank = 2},
    {.field = "ACB_child4", .op = RuleOp::Child, .src = {"childNumber"}, .k = kAcbOtherChild, .rank = 3},
    {.field = "total_ACB", .op = RuleOp::Sum, .src = {"ACB_child1", "ACB_child2", "ACB_child3", "ACB_child4"}},
    {.field = "ACB_deduction_1", .op = RuleOp::Product, .src = {"difference5", "deduction_rate5"}, .province = "AB"},
    {.field = "ACB_deduction", .op = RuleOp::Sum, .src = {"ACB_deduction_1"}},
    {.field = "net_ACB", .op = RuleOp::Net, .src = {"total_ACB", "ACB_deduction"}},
    {.field = "ACB_payment", .op = RuleOp::Sum, .src = {"net_ACB"}, .div = 4},

    // Alberta family employment tax credit.
    {.field = "AFETC_child1", .op = RuleOp::Child, .src = {"childNumber"}, .k = kAfetcFirstChild, .rank = 0},
    {.field = "AFETC_child2", .op = RuleOp::Child, .src = {"childNumber"}, .k = kAfetcSecondChild, .rank = 1},
    {.field = "AFETC_child3", .op = RuleOp::Child, .src = {"childNumber"}, .k = kAfetcThirdChild, .rank = 2},
    {.field = "AFETC_child4", .op = RuleOp::Child, .src = {"childNumber"}, .k = kAfetcFourthChild, .rank = 3},
    {.field = "total_AFETC",
     .op = RuleOp::Sum,
     .src = {"AFETC_child1", "AFETC_child2", "AFETC_child3", "AFETC_child4"}},
    {.field = "AFETC_maximum", .op = RuleOp::Product, .src = {"working_difference", "working_rate"}, .province = "AB"},
    {.field = "AFETC_deduction_1", .op = RuleOp::Product, .src = {"difference4", "deduction_rate4"}, .province = "AB"},
    {.field = "AFETC_deduction", .op = RuleOp::Sum, .src = {"AFETC_deduction_1"}},
    {.field = "net_AFETC", .op = RuleOp::Net, .src = {"AFETC_allowable", "AFETC_deduction"}},
    {.field = "AFETC_payment", .op = RuleOp::Sum, .src = {"net_AFETC"}, .div = 2},

    // British Columbia family bonus.
    {.field = "total_BCBFB", .op = RuleOp::Sum, .src = {"childNumber"}, .k = kBcFamilyBonus},
    {.field = "BCBFB_deduction_1", .op = RuleOp::Product, .src = {"difference4", "deduction_rate4"}, .province = "BC"},
    {.field = "BCBFB_deduction", .op = RuleOp::Sum, .src = {"BCBFB_deduction_1"}},
    {.field = "BCBFB_allowable", .op = RuleOp::Net, .src = {"total_BCBFB", "BCBFB_deduction"}},
    {.field = "net_BCBFB", .op = RuleOp::Net, .src = {"BCBFB_allowable", "NCBS"}},

    // New Brunswick child tax benefit and working income supplement.
    {.field = "total_NBCTB", .op = RuleOp::Sum, .src = {"childNumber"}, .k = kNbChildTaxBenefit},
    {.field = "NBCTB_deduction_1", .op = RuleOp::Product, .src = {"difference4", "deduction_rate4"}, .province = "NB"},
    {.field = "NBCTB_deduction", .op = RuleOp::Sum, .src = {"NBCTB_deduction_1"}},
    {.field = "net_NBCTB", .op = RuleOp::Net, .src = {"total_NBCTB", "NBCTB_deduction"}},
    {.field = "total_NBWIS", .op = RuleOp::Product, .src = {"working_difference", "working_rate"}, .province = "NB"},
    {.field = "NBWIS_deduction_1", .op = RuleOp::Product, .src = {"difference5", "deduction_rate5"}, .province = "NB"},
    {.field = "NBWIS_deduction", .op = RuleOp::Sum, .src = {"NBWIS_deduction_1"}},
    {.field = "net_NBWIS", .op = RuleOp::Sum, .src = {"net_NBWIS_1"}},
    {.field = "total_CTB_WIS", .op = RuleOp::Sum, .src = {"net_NBCTB", "net_NBWIS"}},
    {.field = "monthly_CTB_WIS", .op = RuleOp::Sum, .src = {"total_CTB_WIS"}, .div = 12},

    // Newfoundland and Labrador child benefit.
    {.field = "NLCB_child1", .op = RuleOp::Child, .src = {"childNumber"}, .k = kNlcbFirstChild, .rank = 0},
    {.field = "NLCB_child2", .op = RuleOp::Child, .src = {"childNumber"}, .k = kNlcbSecondChild, .rank = 1},
    {.field = "NLCB_child3", .op = RuleOp::Child, .src = {"childNumber"}, .k = kNlcbThirdChild, .rank = 2},
    {.field = "NLCB_addChild", .op = RuleOp::Extra, .src = {"childNumber"}, .k = kNlcbOtherChild, .rank = 3},
    {.field = "total_NLCB",
     .op = RuleOp::Sum,
     .src = {"net_NLCB_child1", "net_NLCB_child2", "net_NLCB_child3", "net_NLCB_addChild"}},
    {.field = "monthly_NLCB", .op = RuleOp::Sum, .src = {"total_NLCB"}, .div = 12},

    // Northwest Territories child benefit.
    {.field = "NT_under6", .op = RuleOp::Sum, .src = {"under6"}},
    {.field = "NT_6to17", .op = RuleOp::Sum, .src = {"6to17"}},
    {.field = "NWTCB_subtotal", .op = RuleOp::Sum, .src = {"NWTCB_under6", "NWTCB_6to17"}},
    {.field = "NWTCB_1", .op = RuleOp::Product, .src = {"difference5", "deduction_rate5"}, .province = "NT"},
    {.field = "NWTCB_2", .op = RuleOp::Sum, .src = {"NWTCB_1"}},
    {.field = "total_NWTCB", .op = RuleOp::Net, .src = {"NWTCB_subtotal", "NWTCB_2"}},
    {.field = "monthly_NWTCB", .op = RuleOp::Sum, .src = {"total_NWTCB"}, .div = 12},

    // Nunavut child benefit and territorial workers' supplement.
    {.field = "basic_NUCB", .op = RuleOp::Sum, .src = {"childNumber"}, .k = kNucbPerChild},
    {.field = "TWS_lineE", .op = RuleOp::Product, .src = {"difference5", "deduction_rate5"}, .province = "NU"},
    {.field = "TWS", .op = RuleOp::Sum, .src = {"TWS_1"}},
    {.field = "total_NUCB", .op = RuleOp::Sum, .src = {"basic_NUCB", "TWS"}},
    {.field = "monthly_NUCB", .op = RuleOp::Sum, .src = {"total_NUCB"}, .div = 12},

    // Nova Scotia child benefit.
    {.field = "NSCB_child1", .op = RuleOp::Child, .src = {"childNumber"}, .k = kNscbFirstChild, .rank = 0},
    {.field = "NSCB_child2", .op = RuleOp::Child, .src = {"childNumber"}, .k = kNscbSecondChild, .rank = 1},
    {.field = "NSCB_addChild", .op = RuleOp::Extra, .src = {"childNumber"}, .k = kNscbOtherChild, .rank = 2},
    {.field = "total_NSCB", .op = RuleOp::Sum, .src = {"NSCB_child1", "NSCB_child2", "NSCB_addChild"}},
    {.field = "NSCB_deduction_1", .op = RuleOp::Product, .src = {"difference4", "NSCB_rate"}},
    {.field = "NSCB_deduction", .op = RuleOp::Sum, .src = {"NSCB_deduction_1"}},
    {.field = "net_NSCB", .op = RuleOp::Net, .src = {"total_NSCB", "NSCB_deduction"}},
    {.field = "monthly_NSCB", .op = RuleOp::Sum, .src = {"net_NSCB"}, .div = 12},

    // Ontario child benefit: the amounts are monthly already.
    {.field = "total_OCB", .op = RuleOp::Sum, .src = {"childNumber"}, .k = kOcbPerChild},
    {.field = "OCB_deduction_1", .op = RuleOp::Product, .src = {"difference4", "deduction_rate4"}, .province = "ON"},
    {.field = "OCB_deduction", .op = RuleOp::Sum, .src = {"OCB_deduction_1"}},
    {.field = "net_OCB", .op = RuleOp::Net, .src = {"total_OCB", "OCB_deduction"}},
    {.field = "monthly_OCB", .op = RuleOp::Sum, .src = {"net_OCB"}},

    // Yukon child benefit.
    {.field = "total_YCB", .op = RuleOp::Sum, .src = {"childNumber"}, .k = kYcbPerChild},
    {.field = "YCB_deduction_1", .op = RuleOp::Product, .src = {"difference4", "deduction_rate4"}, .province = "YT"},
    {.field = "YCB_deduction", .op = RuleOp::Sum, .src = {"YCB_deduction_1"}},
    {.field = "net_YCB", .op = RuleOp::Net, .src = {"total_YCB", "YCB_deduction"}},
    {.field = "monthly_YCB", .op = RuleOp::Sum, .src = {"net_YCB"}, .div = 12},
};
// Sizes the second index sequence in calcTable(): each row of kRules becomes one calculation
// entry.
constexpr std::size_t kRuleCount = std::size(kRules);

// Used both for the sums in workingIncome and for the declared sources of the two working income
// fields, so a form added here is counted and also triggers the recalculation.
constexpr const char* kEarnedIncomeForms[] = {"T1163", "T1164", "T1273", "T1274", "T2042",
                                              "T2121", "T2125", "T5013", "T5013_", "T5013A_"};

// A count of children as an index from 0 to `top`; any count above 0 is at least 1.
int rankOf(double n, int top) {
  // The order of the tests matters. Zero and negative counts leave first, then anything from `top`
  // up, so the cast below sees only a small positive number. With top 4, a count of 7 gives 4, 2.5
  // gives 2 and 0.5 gives 1.
  if (n <= 0) return 0;
  if (n >= top) return top;
  return std::max(1, static_cast<int>(n));
}

// ---------------------------------------------------------------- the copy

class FormSUM : public FormData {
 public:
  using FormData::FormData;
  // The full table is returned even while the summary has not been used; add_fields decides when
  // the fields after the first one are created.
  std::span<const FieldDef> fieldTable() const override { return sumFields(); }
  const CalcTable& calcTable() const override;
  // The form type's add_cal_srcs tests the same flag, so the internal fields and their sources are
  // both held back until the first use. Keep the two tests alike, or sources would be declared for
  // fields that do not exist yet.
  void add_fields() override {
    FormData::add_fields();
    // The base declares the outer field; the rest waits for the first use.
    if (!parent->internalField) add_internal_fields();
  }
  void init_value() override;

  // ---- page 1
  void itemCal(const Item& item, int row) {
    // Columns 1 and 2 are read from the returns; the others are worked out from the columns
    // themselves. The row number passed in is the digit at the end of the field name.
    if (row != 1 && row != 2) return result(fieldValue_sameLine(item.name, row));
    const std::string_view name = item.name;
    // The spouse's column reads the spouse's province: its sources are the spouse's.
    if (name == "provincial_credits") {
      const std::string_view f428 = form428(province());
      // A province without a 428 form gives 0 here, which also replaces the credits of a province
      // chosen earlier.
      if (f428.empty()) return resultText("0");
      return result(fv("line6150", f428));
    }
    double v = 0;
    for (const char* s : item.src) {
      if (!s) break;
      if (name == "selfEmploy_CPP" && std::string_view(s) == "line223" && !quebec()) continue;
      v += fv(s, item.form);
    }
    result(v);
  }

  // Column 3 is the family (1 + 2), column 5 the change from last year (1 - 4).
  double fieldValue_sameLine(std::string_view item, int column) {
    // Column 4 has no declared source and no case here. Column 5 compares it with this person's
    // own column 1, not with the family: 52,000 this year against 50,000 last year gives 2,000.
    // Any other column number brings up the message and returns 0.
    const std::string name(item);
    if (column == 3) return fv(name + "1") + fv(name + "2");
    if (column == 5) return fv(name + "1") - fv(name + "4");
    eng().MsgBox("Invalid column number: " + std::to_string(column));
    return 0;
  }

  // ---- page 2: GST/HST credit
  bool couple() { return fv("line2") != 0; }
  bool children() { return fv("line3") != 0; }
  // Either status field being filled in is enough. The amount also serves as the sign of a couple,
  // because couple() tests this line for a value other than 0.
  void line2_cal() {
    if (!ftext("married", "ID").empty() || !ftext("common_law", "ID").empty()) return result(kGstCreditAdult);
    resultText("0");
  }
  // A single parent's first child earns the adult amount of 280, a couple's first child 147.
  void line4_cal() {
    if (!children()) return resultText("0");
    result(couple() ? kGstCreditChild : kGstCreditAdult);
  }
  void line5_1_cal() {
    if (!children()) return resultText("0");
    result(fv("line3") - 1);
  }
  void line6_cal() {
    if (!couple() && children()) return result(kGstSingleSupplement);
    resultText("0");
  }
  void line7_cal() {
    if (!couple() && !children()) return result(fv("line236", "T1"));
    resultText("0");
  }
  // A single person with a net income of 20,000 has 10,927 above the base, 2 per cent of which is
  // 218.54; the cap brings it to 147.
  void line12_cal() { result(std::min(fv("line11"), kGstSingleSupplement)); }
  double credits() {
    return fv("line1") + fv("line2") + fv("line4") + fv("line5") + fv("line6") + fv("line12");
  }
  void line13_cal() { result(credits()); }
  // Starts from the person's own net income and branches on the family. A couple adds the spouse's
  // income and both persons' adjustments, a single parent only the adjustments of their own
  // return, and a single person without children takes net income as it stands.
  void line14_cal() {
    double v = fv("line236", "T1");
    if (couple()) {
      // The spouse's amounts come from the identification page, the person's own from T1 and
      // APPENDIX. Each field read here must also stand in the links of line14, or a change to it
      // would leave the old income in place.
      v = v + fv("spouse_net_income", "ID") - fv("line117", "T1") - fv("spouse_UCCB", "ID") - fv("line125", "T1") -
          fv("line5537", "APPENDIX") + fv("line213", "T1") + fv("spouse_UCCB_repayment", "ID") +
          fv("line232_23", "APPENDIX") + fv("line5538", "APPENDIX");
      // Held at 0 because the subtractions can exceed the income.
      v = std::max(0.0, v);
    } else if (children()) {
      v = std::max(0.0, v - fv("line117", "T1") - fv("line125", "T1") + fv("line213", "T1") +
                            fv("line232_23", "APPENDIX"));
    }
    result(v);
  }
  // The reduction grows without limit as income rises, so the floor is needed: credits of 854
  // against a reduction of 1,000 give 0 and not -146.
  void line19_cal() { result(std::max(0.0, credits() - fv("line18"))); }

  // ---- benefit rules
  // A fixed zero is stored as "0".
  void put(double v) {
    if (v == 0) return resultText("0");
    result(v);
  }
  // ---- page 3: child benefit rates
  double childCount() { return fv("childNumber"); }
  // The column picks the reduction: 0 the first, 1 the second, 2 the one of the disability
  // benefit. Two children with column 0 read row 1 and get 13.5 per cent; five children use the
  // last row, as four do.
  void ccbRate(int column) {
    const double n = childCount();
    // Must come before the table is read: rankOf gives 0 for no children, and the row index would
    // become -1.
    if (n <= 0) return resultText("0");
    result(kCcbRates[rankOf(n, 4) - 1][column]);
  }
  void deduction_rate1_cal() { ccbRate(0); }
  void deduction_rate2_cal() { ccbRate(1); }
  void deduction_rate3_cal() { ccbRate(2); }
  // Without children the base is shown as 0 and not 65,000. The rate is 0 in that case too, so no
  // reduction results.
  void base_amount3_cal() {
    if (childCount() != 0) return result(kCdbBaseAmount);
    resultText("0");
  }

  // ---- page 4: working income and the income tests
  // One person's working income: the T1 lines through the declared sources
  // (the other return's for the spouse field), the statements summed over
  // every copy in that person's return, which the readers would not reach for
  // the spouse.
  double workingIncome(int ret) {
    // Two ways of choosing the person meet here. The T1 lines follow the field being calculated,
    // while the statements follow `ret`, so a caller must pass the index that belongs to its
    // field: the other return for the spouse field, its own for the family field.
    double v = fv("line101", "T1") + fv("line104", "T1") + fv("line152", "T1");
    for (const char* form : kEarnedIncomeForms) v += eng().getFieldSumValue("earnedIncome", form, ret);
    return v;
  }
  // The two returns of a couple have the indexes 0 and 1, so 1 minus this one's index is the
  // other.
  void spouse_working_income_cal() { result(std::max(0.0, workingIncome(1 - taxpayer().index))); }
  void family_working_income_cal() {
    // Each person's working income is held at 0 before the two are added, so one person's loss
    // does not lower the other's earnings: 30,000 and -5,000 give 30,000, not 25,000.
    result(std::max(0.0, workingIncome(taxpayer().index)) + fv("spouse_working_income"));
  }

  // Gives null for a province without a row, so every caller checks the result before using it and
  // falls back to 0.
  const ProvinceTests* tests() const {
    for (const ProvinceTests& p : kProvinceTests)
      if (province() == p.code) return &p;
    return nullptr;
  }
  void working_base_amount_cal() { put(tests() ? tests()->workingBase : 0); }
  void working_rate_cal() { put(tests() ? tests()->workingRate : 0); }
  void base_amount4_cal() { put(tests() ? tests()->base4 : 0); }
  void base_amount5_cal() { put(tests() ? tests()->base5 : 0); }
  // The cap applies after the floor at 0 and only where the province's row has one. Since the cap
  // is read directly from the row, the province is declared as a source beside the two fields.
  void difference4_cal() {
    double v = std::max(0.0, fv("family_net_income4") - fv("base_amount4"));
    if (tests() && tests()->cap4 > 0) v = std::min(v, tests()->cap4);
    result(v);
  }
  // This rate is looked up for a family without children too: rankOf gives 0, which is the first
  // entry of the row.
  void deduction_rate4_cal() { put(tests() ? tests()->rate4[rankOf(childCount(), 2)] : 0); }
  // Two kinds of rate. For most provinces it comes from the row by number of children; in the
  // Northwest Territories it is the rate that brings the benefit to 0 at 80,000. One child under 6
  // gives 815 / (80,000 - 30,000) x 100 = 1.63 per cent, so an income of 55,000 loses 407.50, half
  // the benefit.
  void deduction_rate5_cal() {
    const ProvinceTests* p = tests();
    const double n = childCount();
    double rate = 0;
    if (p && p->rate5UsesUpNWTCB)
      rate = fv("NWTCB_subtotal") / (kNwtcbIncomeLimit - fv("base_amount5")) * 100;
    else if (p && n > 0)
      rate = p->rate5[rankOf(n, 4) - 1];
    // The branch for the Northwest Territories does not look at the number of children, so this
    // line makes the rate 0 for both branches when there are none.
    if (n == 0) rate = 0;
    put(rate);
  }

  // ---- page 4: benefits with a shape of their own
  void AFETC_allowable_cal() { result(std::min({fv("total_AFETC"), fv("AFETC_maximum"), kAfetcMax})); }
  // The reduction comes off first and the ceiling of 280 is applied to what is left, with 0 as the
  // floor. For instance, 450 less 100 is 350, which becomes 280.
  void net_NBWIS_1_cal() {
    result(std::min(kNbWorkingSupplementMax, std::max(0.0, fv("total_NBWIS") - fv("NBWIS_deduction"))));
  }

  // `rank` counts the children before this one, so the amount exists only when there are more than
  // `rank` children. The percent is of the income above the first threshold: with one child and an
  // income of 20,397 the difference is 3,000, the reduction 152.10 and the result 386 - 152.10 =
  // 233.90.
  void nlcbNet(const char* amount, int rank, double percent) {
    if (childCount() <= rank) return resultText("0");
    result(std::max(0.0, fv(amount) - fv("difference4") * percent / 100));
  }
  void net_NLCB_child1_cal() { nlcbNet("NLCB_child1", 0, kNlcbFirstChildRate); }
  void net_NLCB_child2_cal() { nlcbNet("NLCB_child2", 1, kNlcbSecondChildRate); }
  void net_NLCB_child3_cal() { nlcbNet("NLCB_child3", 2, kNlcbThirdChildRate); }
  // The children after the third share one amount and one reduction. With five children the rate
  // is 0.1622 + 2 x 0.0619 = 0.286 of the difference, taken once from the amount for both extra
  // children.
  void net_NLCB_addChild_cal() {
    const double n = childCount();
    if (n <= 3) return resultText("0");
    const double rate = kNlcbOtherChildRate + kNlcbOtherChildStep * (n - 3);
    result(std::max(0.0, fv("NLCB_addChild") - fv("difference4") * rate));
  }

  // Up to four children the group total is read from the table; beyond that each child adds the
  // fixed amount. Six children under 6 give 2,445 + 2 x 367 = 3,179. The two age groups are worked
  // out separately and added in NWTCB_subtotal.
  void nwtAmount(const char* countField, const NwtAmounts& a) {
    const double k = fv(countField);
    if (k <= 0) return resultText("0");
    if (k <= 4) return result(a.upTo4[rankOf(k, 4)]);
    result(a.upTo4[4] + a.perMore * (k - 4));
  }
  void NWTCB_under6_cal() { nwtAmount("NT_under6", kNwtUnder6); }
  void NWTCB_6to17_cal() { nwtAmount("NT_6to17", kNwt6to17); }

  // The maximum depends only on whether there is one child or more: two and five children both
  // give 350. It is not an amount per child.
  void TWS_lineB_cal() {
    const double n = childCount();
    if (n == 1) return result(kTwsOneChild);
    if (n > 1) return result(kTwsMoreChildren);
    resultText("0");
  }
  void TWS_lineD_cal() { result(std::min(fv("family_working_income"), kTwsWorkingIncomeMax)); }
  void TWS_1_cal() {
    // The other parts of the supplement do not depend on the province, so without this check a
    // family elsewhere in the country would get an amount here.
    if (province() != "NU") return resultText("0");
    // Working income of 8,000 lies 4,250 above the start of the phase-in, 0.68 of the range. With
    // two or more children that gives 350 x 0.68 = 238, from which line E is then taken, down to 0
    // at the lowest.
    const double phaseIn = std::max(0.0, fv("TWS_lineD") - kTwsPhaseInBase) / kTwsPhaseInRange;
    result(std::max(0.0, fv("TWS_lineB") * phaseIn - fv("TWS_lineE")));
  }

  // Nova Scotia takes its rate from the number of children here and not from rate4, and the
  // reduction rule multiplies it by difference4. Unlike the reductions that name a province, it
  // needs no province of its own in the rule.
  void NSCB_rate_cal() {
    const double n = childCount();
    if (n <= 0) return resultText("0");
    if (n == 1) return result(kNscbRateOneChild);
    if (n == 2) return result(kNscbRateTwoChildren);
    result(kNscbRateTwoChildren + kNscbRateStep * (n - 2));
  }
};

// Turns an item's position, known when compiling, into a plain function the table can hold; one is
// made for each row of kItems.
template <std::size_t I>
void itemRow(FormData& f, int row) {
  // The cast is unchecked. It holds because these functions are entered only in FormSUM's own
  // table.
  static_cast<FormSUM&>(f).itemCal(kItems[I], row);
}

// Registry names: "employment_income_cal" for the items, "childNumber_cal" for the rules.

template <std::size_t... I, std::size_t... R>
CalcTable makeCalcTable(std::index_sequence<I...>, std::index_sequence<R...>) {
  // An entry has two places for a function: the items fill the one that also receives the row
  // number, the rules and the form's own methods the one without it. A method with a shape of its
  // own needs its line here as well as its links in add_internal_srcs.
  return CalcTable{
      CalcEntry{calcMethodName(kItems[I].name), nullptr, &itemRow<I>}...,
      CalcEntry{calcMethodName(kRules[R].field), &rowMethod<FormSUM, kRules, R>, nullptr}...,
      CALC(FormSUM, line2),
      CALC(FormSUM, line4),
      CALC(FormSUM, line5_1),
      CALC(FormSUM, line6),
      CALC(FormSUM, line7),
      CALC(FormSUM, line12),
      CALC(FormSUM, line13),
      CALC(FormSUM, line14),
      CALC(FormSUM, line19),
      CALC(FormSUM, deduction_rate1),
      CALC(FormSUM, deduction_rate2),
      CALC(FormSUM, deduction_rate3),
      CALC(FormSUM, base_amount3),
      CALC(FormSUM, spouse_working_income),
      CALC(FormSUM, family_working_income),
      CALC(FormSUM, working_base_amount),
      CALC(FormSUM, working_rate),
      CALC(FormSUM, base_amount4),
      CALC(FormSUM, base_amount5),
      CALC(FormSUM, difference4),
      CALC(FormSUM, deduction_rate4),
      CALC(FormSUM, deduction_rate5),
      CALC(FormSUM, AFETC_allowable),
      CALC(FormSUM, net_NBWIS_1),
      CALC(FormSUM, net_NLCB_child1),
      CALC(FormSUM, net_NLCB_child2),
      CALC(FormSUM, net_NLCB_child3),
      CALC(FormSUM, net_NLCB_addChild),
      CALC(FormSUM, NWTCB_under6),
      CALC(FormSUM, NWTCB_6to17),
      CALC(FormSUM, TWS_lineB),
      CALC(FormSUM, TWS_lineD),
      CALC(FormSUM, TWS_1),
      CALC(FormSUM, NSCB_rate),
  };
}

const CalcTable& FormSUM::calcTable() const {
  // A local static, built on the first call and shared by all summaries; the entries hold
  // functions and no state of a return.
  static const CalcTable t = makeCalcTable(std::make_index_sequence<kItemCount>{},
                                           std::make_index_sequence<kRuleCount>{});
  return t;
}

// Sets the starting values that are not plain texts in the field table or that depend on the other
// return.
void FormSUM::init_value() {
  field("line1")->setFieldValue(formatFixed(kGstCreditAdult, 0));
  // The counts of children start from the other person's summary once it is built.
  const FormBase* other = eng().tp(1 - taxpayer().index).form("SUM");
  // The other summary may be absent, not yet used or without a copy. In each case the counts here
  // are left as they are.
  if (!other || other->internalField || !other->copy(0)) return;
  // The counts are copied once as values and no source ties them together, so a later change in
  // one summary does not reach the other through this form.
  for (const char* name : {"under6", "6to17"}) {
    const FieldData* from = other->copy(0)->field(name);
    // Both lookups are tested, so a count missing on either side is passed over without stopping
    // the loop.
    if (FieldData* to = field(name); from && to) to->setFieldValue(formatF(from->numValue));
  }
}

// ---------------------------------------------------------------- the form type

constexpr const char* kProvinceSource = "ID+dec31_province_internal";

class FormSUMs : public FormTypeOf<FormSUM> {
 public:
  using FormTypeOf::FormTypeOf;
  // Goes with the flag tested in add_cal_srcs: this type has fields and sources that are added in
  // a second step.
  bool hasInternalFields() const override { return true; }
  void add_cal_srcs() override {
    if (!internalField) add_internal_srcs();
  }

  // Mirrors the calculations above: whatever a method reads, directly or through helpers such as
  // couple() or credits(), must be listed here, because a change recalculates the fields that
  // declared it as a source.
  void add_internal_srcs() override {
    // Page 1: columns 1 and 2 from the return's lines, 3 and 5 from the columns.
    for (const Item& it : kItems) {
      for (int col = 1; col <= 2; ++col) {
        // Columns 1 and 2 get the same sources by name; the flag on the fields of column 2 makes
        // them the spouse's.
        const std::string dest = it.name + std::to_string(col);
        if (std::string_view(it.name) == "provincial_credits") {
          for (const T1Feeds& j : kT1Feeds)
            if (const std::string_view f428 = form428(j.code); !f428.empty()) add_field_src(dest, "line6150", f428);
          // A new province must not leave the old province's credits behind.
          links(dest, {kProvinceSource});
          // This item has no sources of its own in kItems, so the common loop below has nothing to
          // add.
          continue;
        }
        for (const char* s : it.src) {
          if (!s) break;
          add_field_src(dest, s, it.form);
          if (std::string_view(it.name) == "selfEmploy_CPP" && std::string_view(s) == "line222")
            links(dest, {kProvinceSource});
        }
      }
      // Outside the column loop, because columns 3 and 5 need their sources declared once per
      // item.
      add_cal_src_local(it.name);
    }

    // Page 2: GST/HST credit.
    links("line2", {"ID+married", "ID+common_law"});
    links("line4", {"line2", "line3"});
    links("line5_1", {"line3"});
    links("line6", {"line2", "line3"});
    links("line7", {"line2", "line3", "T1+line236"});
    links("line12", {"line11"});
    links("line13", {"line1", "line2", "line4", "line5", "line6", "line12"});
    links("line14", {"T1+line236", "line2", "line3", "ID+spouse_net_income", "T1+line117", "ID+spouse_UCCB",
                     "T1+line125", "APPENDIX+line5537", "T1+line213", "ID+spouse_UCCB_repayment",
                     "APPENDIX+line232_23", "APPENDIX+line5538"});
    links("line19", {"line1", "line2", "line4", "line5", "line6", "line12", "line18"});

    // Pages 3 and 4: the rules read exactly their sources.
    declareRows<Rule>(*this, kRules);
    links("deduction_rate1", {"childNumber"});
    links("deduction_rate2", {"childNumber"});
    links("deduction_rate3", {"childNumber"});
    links("base_amount3", {"childNumber"});
    // Both fields run workingIncome and so share these sources; the spouse field takes them from
    // the other return.
    for (const char* dest : {"spouse_working_income", "family_working_income"}) {
      links(dest, {"T1+line101", "T1+line104", "T1+line152"});
      for (const char* form : kEarnedIncomeForms) add_field_src(dest, "earnedIncome", form);
    }
    // The spouse's part comes in through this field, so a change in the other return reaches the
    // family total in two steps.
    links("family_working_income", {"spouse_working_income"});
    links("working_base_amount", {kProvinceSource});
    links("working_rate", {kProvinceSource});
    links("base_amount4", {kProvinceSource});
    // The province is listed although the base amount already depends on it, because the method
    // also reads the cap from the province's row. Two provinces with equal bases could still
    // differ there.
    links("difference4", {"family_net_income4", "base_amount4", kProvinceSource});
    links("deduction_rate4", {kProvinceSource, "childNumber"});
    links("base_amount5", {kProvinceSource});
    // The last two sources matter only for the Northwest Territories, where the rate is derived
    // from the benefit and the threshold.
    links("deduction_rate5", {kProvinceSource, "childNumber", "NWTCB_subtotal", "base_amount5"});
    links("AFETC_allowable", {"total_AFETC", "AFETC_maximum"});
    links("net_NBWIS_1", {"total_NBWIS", "NBWIS_deduction"});
    links("net_NLCB_child1", {"childNumber", "NLCB_child1", "difference4"});
    links("net_NLCB_child2", {"childNumber", "NLCB_child2", "difference4"});
    links("net_NLCB_child3", {"childNumber", "NLCB_child3", "difference4"});
    links("net_NLCB_addChild", {"childNumber", "NLCB_addChild", "difference4"});
    links("NWTCB_under6", {"NT_under6"});
    links("NWTCB_6to17", {"NT_6to17"});
    links("TWS_lineB", {"childNumber"});
    links("TWS_lineD", {"family_working_income"});
    // The province is a direct source because TWS_1_cal tests for Nunavut itself.
    links("TWS_1", {"TWS_lineB", "TWS_lineD", "TWS_lineE", kProvinceSource});
    links("NSCB_rate", {"childNumber"});
  }

  // Column 3 adds columns 1 and 2; column 5 is column 1 less column 4.
  void add_cal_src_local(std::string_view item) {
    // The sources match fieldValue_sameLine; a column given a new formula there has to be changed
    // here as well. Column 4 appears only as a source.
    const std::string name(item);
    add_field_src(name + "3", name + "1");
    add_field_src(name + "3", name + "2");
    add_field_src(name + "5", name + "1");
    add_field_src(name + "5", name + "4");
  }
};

}  // namespace

QBL_REGISTER_FORM("SUM", FormSUMs);

}  // namespace qbl
