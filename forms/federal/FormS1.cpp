// Form "S1": Schedule 1 of each return. Page 1 adds up the federal
// non-refundable tax credits (lines 300 to 350); page 2 turns taxable income
// into basic and net federal tax (lines 404 to 420), which the T1 takes over.
#include <algorithm>
#include <string>

#include "engine/numtext.h"
#include "engine/taxpayer.h"
#include "forms/federal/federalamounts.h"
#include "forms/federal/selfemployment.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

// The eighth value of an entry is its starting text. The chart's thresholds, rates and base taxes
// live only here and are read back through fv, so a new tax year means changing them together with
// kBracketTop and the wording of the labels. Lines without a calculation, such as 319, 362, 369,
// 395 and 413, are not worked out by this form.
constexpr FieldDef kFields[] = {
    // Working fields, on no page.
    {"foreignCreditEntitle", FT_MONEY},
    {"line1", FT_MONEY},
    {"line335_noSpouse", FT_MONEY},
    {"line318_dependent", FT_MONEY},
    {"basic_federal_tax", FT_MONEY},
    {"disability_child", FT_NUMBER, "", "", 0, 0, 0},
    {"spouse_claim303", FT_TEXT, "", "", 0, 0, 0, nullptr, FF_SPOUSE},
    {"spouse_lineG_T1032", FT_MONEY, "", "", 0, 0, 2, nullptr, FF_SPOUSE},
    {"spouse_lineN_T1032", FT_MONEY, "", "", 0, 0, 2, nullptr, FF_SPOUSE},

    // Page 1: federal non-refundable tax credits.
    headed("Step 1 - Federal non-refundable tax credits",
           outerColumn({"line300", FT_MONEY, "Basic personal amount", "300", 1, 0, 0, "0"})),
    outerColumn({"line301", FT_MONEY, "Age amount (if you were born in 1952 or earlier)", "301", 1, 0, 0}),
    {"claim303", FT_TEXT, "Claim the spouse or common-law partner amount", "", 1, ST_MARK, 0},
    innerColumn({"line303_1", FT_MONEY, "Net income of your spouse or common-law partner", "", 1, 0, 2}),
    outerColumn({"line303", FT_MONEY, "Spouse or common-law partner amount (attach Schedule 5)", "303", 1, 0, 0}),
    innerColumn({"line305_1", FT_MONEY, "Net income of the eligible dependant", "", 1, 0, 2}),
    outerColumn({"line305", FT_MONEY, "Amount for an eligible dependant (attach Schedule 5)", "305", 1, 0, 0}),
    innerColumn({"line352", FT_NUMBER, "Number of infirm children under 18 years of age", "352", 1, 0, 0}),
    outerColumn(
        {"line367", FT_MONEY, "Canada caregiver amount for infirm children under 18 years of age", "367", 1, 0, 0}),
    {"line304", FT_MONEY,
     "Canada caregiver amount for spouse or common-law partner, or eligible dependant age 18 or older "
     "(attach Schedule 5)",
     "304", 1, 0, 0},
    {"line307", FT_MONEY, "Canada caregiver amount for other infirm dependants age 18 or older (attach Schedule 5)",
     "307", 1, 0, 0},
    {"line308", FT_MONEY, "CPP or QPP contributions through employment", "308", 1, 0, 2},
    {"line310", FT_MONEY,
     "CPP or QPP contributions on self-employment and other earnings (attach Schedule 8 or Form RC381)", "310", 1, 0,
     2},
    {"line312", FT_MONEY, "Employment insurance premiums through employment", "312", 1, 0, 2},
    {"line317", FT_MONEY,
     "Employment insurance premiums on self-employment and other eligible earnings (attach Schedule 13)", "317", 1, 0,
     2},
    {"line375", FT_MONEY, "PPIP premiums paid (box 55 of all T4 slips)", "375", 1, 0, 2},
    {"line376", FT_MONEY, "PPIP premiums payable on employment income", "376", 1, 0, 2},
    {"line378", FT_MONEY, "PPIP premiums payable on self-employment income", "378", 1, 0, 2},
    outerColumn({"line362", FT_MONEY, "Volunteer firefighters' amount", "362", 1, 0, 2}),
    outerColumn({"line395", FT_MONEY, "Search and rescue volunteers' amount", "395", 1, 0, 2}),
    {"line363", FT_MONEY, "Canada employment amount", "363", 1, 0, 2},
    {"line364", FT_MONEY, "Public transit amount", "364", 1, 0, 2},
    {"line398", FT_MONEY, "Home accessibility expenses (attach Schedule 12)", "398", 1, 0, 2},
    outerColumn({"line369", FT_MONEY, "Home buyers' amount", "369", 1, 0, 2}),
    {"line313", FT_MONEY, "Adoption expenses", "313", 1, 0, 0},
    {"line314", FT_MONEY, "Pension income amount", "314", 1, 0, 0},
    {"claim316", FT_TEXT, "Claim the disability amount (Form T2201 approved)", "", 1, ST_MARK, 0},
    {"line316", FT_MONEY, "Disability amount (for self)", "316", 1, 0, 0},
    {"line318", FT_MONEY, "Disability amount transferred from a dependant", "318", 1, 0, 0},
    outerColumn({"line319", FT_MONEY, "Interest paid on your student loans", "319", 1, 0, 0}),
    {"line323", FT_MONEY, "Your tuition, education, and textbook amounts (attach Schedule 11)", "323", 1, 0, 0},
    {"line324", FT_MONEY, "Tuition amount transferred from a child", "324", 1, 0, 0},
    {"line326", FT_MONEY, "Amounts transferred from your spouse or common-law partner (attach Schedule 2)", "326", 1, 0,
     0},
    innerColumn({"line330", FT_MONEY,
                 "Medical expenses for self, spouse or common-law partner, and your dependent children born in 2000 "
                 "or later",
                 "330", 1, 0, 0}),
    innerColumn({"line330_1", FT_MONEY, "3% of line 236 of your return or $2,268, whichever is less", "", 1, 0, 2}),
    innerColumn({"line330_2", FT_MONEY, "Line 330 minus the amount above (if negative, enter \"0\")", "", 1, 0, 2}),
    innerColumn({"line331", FT_MONEY, "Allowable amount of medical expenses for other dependants", "331", 1, 0, 0}),
    noRow({"line332_1", FT_MONEY, "Add the two amounts above", "", 1, 0, 2}),
    outerColumn({"line332", FT_MONEY, "Allowable portion of medical expenses", "332", 1, 0, 0}),
    outerColumn({"line335", FT_MONEY, "Total of the credit amounts", "335", 1, 0, 0}),
    // The rate is printed in the wording of line 338.
    noRow({"line32", FT_PERCENT, "Federal credit rate", "", 1, 0, 0, "15"}),
    noRow({"line35_QC", FT_PERCENT, "Federal credit rate", "", 1, 0, 0, "15"}),
    outerColumn({"line338", FT_MONEY, "Multiply the amount on line 335 by 15%", "338", 1, 0, 0}),
    outerColumn({"line349", FT_MONEY, "Donations and gifts (attach Schedule 9)", "349", 1, 0, 0}),
    outerColumn({"line350", FT_MONEY, "Total federal non-refundable tax credits", "350", 1, 0, 0}),

    // Page 2: federal tax.
    headed("Step 2 - Federal tax on taxable income",
           notIn("QC", outerColumn({"line36", FT_MONEY, "Enter your taxable income from line 260 of your return", "36", 2}))),
    outerColumn({"line39_QC", FT_MONEY, "Enter your taxable income from line 260 of your return", "39", 2}),
    {"col1_line1", FT_MONEY, "Taxable income if it is $45,916 or less", "1", 2},
    {"col2_line1", FT_MONEY, "Taxable income if it is more than $45,916 but not more than $91,831", "1", 2},
    {"col3_line1", FT_MONEY, "Taxable income if it is more than $91,831 but not more than $142,353", "1", 2},
    {"col4_line1", FT_MONEY, "Taxable income if it is more than $142,353 but not more than $202,800", "1", 2},
    {"col5_line1", FT_MONEY, "Taxable income if it is more than $202,800", "1", 2},
    {"col1_line2", FT_MONEY, "Base amount", "2", 2, 0, 2, "0"},
    {"col2_line2", FT_MONEY, "Base amount", "2", 2, 0, 2, "45916"},
    {"col3_line2", FT_MONEY, "Base amount", "2", 2, 0, 2, "91831"},
    {"col4_line2", FT_MONEY, "Base amount", "2", 2, 0, 2, "142353"},
    {"col5_line2", FT_MONEY, "Base amount", "2", 2, 0, 2, "202800"},
    {"col1_line3", FT_MONEY, "Line 1 minus line 2", "3", 2},
    {"col2_line3", FT_MONEY, "Line 1 minus line 2", "3", 2},
    {"col3_line3", FT_MONEY, "Line 1 minus line 2", "3", 2},
    {"col4_line3", FT_MONEY, "Line 1 minus line 2", "3", 2},
    {"col5_line3", FT_MONEY, "Line 1 minus line 2", "3", 2},
    {"col1_line4", FT_PERCENT, "Rate", "4", 2, 0, 0, "15"},
    {"col2_line4", FT_PERCENT, "Rate", "4", 2, 0, 1, "20.5"},
    {"col3_line4", FT_PERCENT, "Rate", "4", 2, 0, 0, "26"},
    {"col4_line4", FT_PERCENT, "Rate", "4", 2, 0, 0, "29"},
    {"col5_line4", FT_PERCENT, "Rate", "4", 2, 0, 0, "33"},
    {"col1_line5", FT_MONEY, "Multiply line 3 by line 4", "5", 2},
    {"col2_line5", FT_MONEY, "Multiply line 3 by line 4", "5", 2},
    {"col3_line5", FT_MONEY, "Multiply line 3 by line 4", "5", 2},
    {"col4_line5", FT_MONEY, "Multiply line 3 by line 4", "5", 2},
    {"col5_line5", FT_MONEY, "Multiply line 3 by line 4", "5", 2},
    {"col1_line6", FT_MONEY, "Tax on the base amount", "6", 2, 0, 2, "0"},
    {"col2_line6", FT_MONEY, "Tax on the base amount", "6", 2, 0, 2, "6887"},
    {"col3_line6", FT_MONEY, "Tax on the base amount", "6", 2, 0, 2, "16300"},
    {"col4_line6", FT_MONEY, "Tax on the base amount", "6", 2, 0, 2, "29436"},
    {"col5_line6", FT_MONEY, "Tax on the base amount", "6", 2, 0, 2, "46965"},
    {"col1_line7", FT_MONEY, "Add lines 5 and 6", "7", 2},
    {"col2_line7", FT_MONEY, "Add lines 5 and 6", "7", 2},
    {"col3_line7", FT_MONEY, "Add lines 5 and 6", "7", 2},
    {"col4_line7", FT_MONEY, "Add lines 5 and 6", "7", 2},
    {"col5_line7", FT_MONEY, "Add lines 5 and 6", "7", 2},
    headed("Step 3 - Net federal tax",
           notIn("QC", innerColumn({"line44", FT_MONEY, "Federal tax on taxable income (line 7 of the chart)", "44", 2}))),
    innerColumn({"line47_QC", FT_MONEY, "Federal tax on taxable income (line 7 of the chart)", "47", 2}),
    innerColumn({"line424", FT_MONEY, "Federal tax on split income (from line 5 of Form T1206)", "424", 2}),
    noRow({"line404_1", FT_MONEY, "Add the amount above and line 424", "", 2}),
    outerColumn({"line404", FT_MONEY, "Federal tax on taxable income and split income", "404", 2}),
    innerColumn({"line350_1", FT_MONEY, "Enter the amount from line 350", "350", 2}),
    innerColumn({"line425", FT_MONEY, "Federal dividend tax credit", "425", 2}),
    innerColumn({"line427", FT_MONEY, "Minimum tax carryover", "427", 2}),
    noRow({"line50_1", FT_MONEY, "Add lines 350, 425 and 427", "", 2}),
    notIn("QC", outerColumn({"line50", FT_MONEY, "Total of lines 350, 425 and 427", "50", 2})),
    noRow({"line53_1_QC", FT_MONEY, "Add lines 350, 425 and 427", "", 2}),
    outerColumn({"line53_QC", FT_MONEY, "Total of lines 350, 425 and 427", "53", 2}),
    outerColumn({"line429", FT_MONEY, "Basic federal tax", "429", 2}),
    outerColumn({"federal_surtax_outside", FT_MONEY,
                 "Federal surtax on income earned outside the provinces (Form T2203)", "", 2}),
    outerColumn({"line405", FT_MONEY, "Federal foreign tax credit (attach Form T2209)", "405", 2}),
    outerColumn({"line406", FT_MONEY, "Federal tax", "406", 2}),
    outerColumn({"federal_logging_tax_credit", FT_MONEY, "Federal logging tax credit", "", 2}),
    innerColumn({"line409", FT_MONEY, "Total federal political contributions", "409", 2, 0, 0}),
    innerColumn({"line410", FT_MONEY, "Federal political contribution tax credit", "410", 2}),
    innerColumn({"line412", FT_MONEY, "Investment tax credit (attach Form T2038(IND))", "412", 2}),
    {"line413", FT_MONEY, "Net cost of labour-sponsored venture capital shares", "413", 2, 0, 0},
    innerColumn({"line414", FT_MONEY, "Labour-sponsored funds tax credit (allowable credit)", "414", 2}),
    outerColumn({"line416", FT_MONEY, "Add lines 410, 412 and 414", "416", 2}),
    noRow({"line416_1", FT_MONEY, "Total of lines 410, 412 and 414", "", 2}),
    outerColumn({"line417", FT_MONEY, "Net federal tax before special taxes", "417", 2}),
    outerColumn(
        {"line415", FT_MONEY, "Working income tax benefit advance payments received (box 10 of Form RC210)", "415", 2}),
    outerColumn({"line418", FT_MONEY, "Special taxes", "418", 2}),
    outerColumn({"line420", FT_MONEY, "Net federal tax", "420", 2}),
};

// ---------------------------------------------------------------- 2017 amounts

constexpr double kBasicPersonalAmount = 11635;      // line 300 before proration
// The amount is per child and before proration: two children at full rates give 4,300.
constexpr double kInfirmChildAmount = 2150;         // line 367, per infirm child under 18
constexpr double kCanadaEmploymentAmount = 1178;    // line 363 at most
// The same ceiling is applied to each of the three lines separately, not to their sum.
constexpr double kPPIPMax = 397.3;                  // lines 375, 376 and 378 at most
constexpr double kPensionIncomeMax = 2000;          // line 314 at most
constexpr double kDisabilitySupplement = federal::kDisabilityAmount;  // added to the WS amount on line 316
// Both disability figures come from federalamounts.h, so a yearly change is made there and not in
// this table.
constexpr double kDisabilityMax = federal::kDisabilityWithSupplement;  // line 316 at most, before proration
constexpr double kMedicalThresholdRate = 0.03;      // line 330_1: the share of net income
// The ceiling takes over at a net income of 75,600, since 3% of that is exactly 2,268.
constexpr double kMedicalThresholdMax = 2268;       // line 330_1 at most
constexpr double kEligibleDividendRate = 0.150198;  // line 425, on eligible dividends
constexpr double kOtherDividendRate = 0.105217;     // line 425, on other dividends (line 180)
constexpr double kPoliticalCreditMax = 650;         // line 410 at most
// Up to and including this amount line410_cal reads the chart on WS; above it the credit is the
// flat maximum.
constexpr double kPoliticalChartTop = 1275;         // contributions the WS chart covers
constexpr double kLabourFundRate = 0.15;            // line 414, a share of line 413
// The ceiling is reached at a net cost of 5,000, since 15% of that is 750.
constexpr double kLabourFundMax = 750;              // line 414 at most
constexpr double kHomeBuyersMax = 5000;             // line 369 at most
constexpr int kMinorAge = 18;                       // line 424: split income of a minor
// The upper bounds of the first four tax brackets; the column's own fields
// hold the threshold subtracted, the rate and the tax on the lower brackets.
constexpr double kBracketTop[] = {45916, 91831, 142353, 202800};

// The lines that add their terms (Term: form "" is this copy; kFirst reads a
// form's first copy; sign 0 only makes the line recompute): each row computes
// its line and declares its sources.
constexpr Term kLine301[] = {{"WS", "line301_line6", 1, kFirst}};
constexpr Term kLine303_1[] = {{"ID", "spouse_net_income", 1, kFirst}};
constexpr Term kLine317[] = {{"S13", "line10", 1, kFirst}};
// line332_1 adds line330_2, which is already reduced by the income threshold, to line331, which is
// taken as it comes from S5A.
constexpr Term kLine332_1[] = {{"", "line330_2", 1, kFirst}, {"", "line331", 1, kFirst}};
constexpr Term kLine332[] = {{"", "line332_1", 1, kFirst}};
constexpr Term kLine335[] = {{"", "line335_noSpouse", 1, kFirst}, {"", "line326", 1, kFirst}};
constexpr Term kLine350[] = {{"", "line338", 1, kFirst}, {"", "line349", 1, kFirst}};
constexpr Term kLine36[] = {{"T1", "line260", 1, kFirst}};
constexpr Term kLine39_QC[] = {{"T1", "line260", 1, kFirst}};
constexpr Term kLine404[] = {{"", "line404_1", 1, kFirst}};
constexpr Term kLine350_1[] = {{"", "line350", 1, kFirst}};
constexpr Term kLine427[] = {{"T691", "line124", 1, kFirst}};
constexpr Term kLine50_1[] = {{"", "line350_1", 1, kFirst}, {"", "line425", 1, kFirst}, {"", "line427", 1, kFirst}};
constexpr Term kLine50[] = {{"", "line50_1", 1, kFirst}};
// These are the same three credits as in kLine50_1, kept under the Quebec line number. line429_cal
// reads one total or the other, so a credit added to one row belongs in both.
constexpr Term kLine53_1_QC[] = {{"", "line350_1", 1, kFirst}, {"", "line425", 1, kFirst}, {"", "line427", 1, kFirst}};
constexpr Term kLine53_QC[] = {{"", "line53_1_QC", 1, kFirst}};
constexpr Term kLine416[] = {{"", "line410", 1, kFirst}, {"", "line412", 1, kFirst}, {"", "line414", 1, kFirst}};
constexpr Term kLine416_1[] = {{"", "line416", 1, kFirst}};
// The last term has sign 0: the province adds nothing to the amount but makes the line recompute
// when it changes.
constexpr Term kLine420[] = {{"", "line417", 1, kFirst},
                             {"", "line415", 1, kFirst},
                             {"", "line418", 1, kFirst},
                             {"ID", "dec31_province_internal", 0, kFirst}};
// This one table serves twice: calcTableWithRows takes the calculations from it and declareRows
// the sources. A line listed here therefore needs neither a _cal method nor a links call.
constexpr SumLine kSumLines[] = {
    {"line301", kLine301},
    {"line303_1", kLine303_1},
    {"line317", kLine317},
    {"line332_1", kLine332_1},
    {"line332", kLine332},
    {"line335", kLine335},
    {"line350", kLine350},
    {"line36", kLine36},
    {"line39_QC", kLine39_QC},
    {"line404", kLine404},
    {"line350_1", kLine350_1},
    {"line427", kLine427},
    {"line50_1", kLine50_1},
    {"line50", kLine50},
    {"line53_1_QC", kLine53_1_QC},
    {"line53_QC", kLine53_QC},
    {"line416", kLine416},
    {"line416_1", kLine416_1},
    {"line420", kLine420},
};

std::string colField(int col, int line) { return "col" + std::to_string(col) + "_line" + std::to_string(line); }

// Page 1 runs from the single credits to line335_noSpouse, line335, line338 and line350. Page 2
// takes line350 over through line350_1, sets it against the chart's tax and ends at line420.
// Quebec has its own fields at several steps, so most switches between the two go through
// quebec().
class FormS1 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  void init_value() override;
  ValueRefusal valueRefusal(const FieldData& f, std::string_view text) const override;
  int printNum() override { return 0; }
  void Form_Change(FieldData& f) override;

  // ---- helpers
  // A box or mark is filled when it holds a text (or, for a number, not 0).
  bool filled(std::string_view field, std::string_view form = {}) const {
    // Marks are texts and counts are numbers, so the test follows the type of the value. A text of
    // "0" would count as filled, while a number of 0 does not.
    const Value v = fieldValue(field, form);
    return v.isText() ? !v.text.empty() : v.num != 0;
  }
  // rate and bankruptRate are multipliers read from ID and APPENDIX. Either one at zero brings
  // every amount multiplied by it to zero.
  double rate() const { return fv("rate", "ID"); }
  double bankruptRate() const { return fv("bankruptRate", "APPENDIX"); }

  // ---- page 1
  void line300_cal() { result(kBasicPersonalAmount * rate() * bankruptRate()); }
  // Reads claim303 from form S1 by name and not from this copy's own field; the target carries
  // FF_SPOUSE, like the two T1032 fields below.
  void spouse_claim303_cal() { resultText(ftext("claim303", "S1")); }
  // The spouse's election, while it is in use: one deleted or switched off
  // is not filed, and the file leaves out what it held.
  void spouse_lineG_T1032_cal() { result(spouseElection() ? fv("lineG", "T1032") : 0.0); }
  void spouse_lineN_T1032_cal() { result(spouseElection() ? fv("lineN", "T1032") : 0.0); }
  // A couple is held as indexes 0 and 1, so 1 minus the own index is the other person.
  bool spouseElection() const { return eng().formVisible(1 - taxpayer().index, "T1032"); }
  void line303_cal() { result(fv("line303_line5", "S5") * bankruptRate()); }
  void line304_cal() { result(fv("line304_line5", "S5") + fieldSumValue("line304_line5", "S5A")); }
  void line305_1_cal() { result(fieldMaxValue("line5106", "S5A")); }
  void line305_cal();
  void line352_cal() { result(fieldSumValue("chart2_line352", "S5A")); }
  // Two children give 2 x 2,150 = 4,300; a bankruptRate of 0.5 would halve that to 2,150.
  void line367_cal() { result(fv("line352") * kInfirmChildAmount * rate() * bankruptRate()); }
  void line307_cal() { result(fieldSumValue("chart2_amount307", "S5A") * bankruptRate()); }
  void line308_cal();
  void line310_cal() { result(selfEmployedContributions(*this)); }
  void line312_cal();
  // Employment income of 800 gives a credit amount of 800; from 1,178 upwards the amount stays at
  // 1,178.
  void line363_cal() { result(std::min(kCanadaEmploymentAmount, fv("line101", "T1") + fv("line104", "T1"))); }
  void line364_cal() { result(fieldSumValue("box84", "T4") + fv("line364_1", "APPENDIX")); }
  void line398_cal() { result(fieldSumValue("line4", "S12")); }
  void line375_cal() {
    if (!quebec()) return resultText("0");
    // Three limits apply together: the premiums on the slips, line380 of S10 and the yearly
    // maximum. The smallest wins, so a missing S10 figure of zero brings the line to zero.
    result(std::min({fieldSumValue("box55", "T4"), fv("line380", "S10"), kPPIPMax}));
  }
  void line376_cal() {
    if (!quebec()) return resultText("0");
    result(std::min(fv("line19", "S10"), kPPIPMax));
  }
  void line378_cal() { result(std::min(fv("line12", "S10"), kPPIPMax)); }
  void line313_cal() { result(fieldSumValue("chart2_amount313", "S5A")); }
  void line314_cal();
  void line316_cal() {
    if (!filled("claim316")) return resultText("0");
    // The cap comes before the proration. Prorating first would let a large WS amount climb back
    // up to the full maximum in a part-year return.
    result(std::min(fv("line316_line5", "WS") + kDisabilitySupplement, kDisabilityMax) * rate() * bankruptRate());
  }
  void line318_dependent_cal();
  void line318_cal() { result(fieldSumValue("chart2_amount318", "S5A") * bankruptRate()); }
  void line323_cal() { result(fieldSumValue("line10", "S11")); }
  void line324_cal() { result(fieldSumValue("chart2_amount324", "S5A") * rate() * bankruptRate()); }
  void line326_cal() {
    // The transfer needs a partner mark on ID or a 1 in line5773 of APPENDIX. Without either the
    // line is 0, even if S2 still holds an amount.
    if (filled("married", "ID") || filled("common_law", "ID") || fv("line5773", "APPENDIX") == 1)
      result(fv("line10", "S2") * bankruptRate());
    else
      resultText("0");
  }
  void line330_cal();
  // The inner maximum keeps a negative net income from giving a negative threshold, which would
  // raise the allowable expenses. An income of 50,000 gives 1,500; one of 100,000 gives 2,268.
  void line330_1_cal() { result(std::min(std::max(0.0, kMedicalThresholdRate * fv("line236", "T1")), kMedicalThresholdMax)); }
  // With 2,000 of expenses and a threshold of 1,500, 500 counts. Expenses below the threshold
  // count as 0 and do not reduce line331 in the sum that follows.
  void line330_2_cal() { result(std::max(0.0, fv("line330") - fv("line330_1"))); }
  void line331_cal() { result(fieldSumValue("chart2_amount331", "S5A")); }
  void line335_noSpouse_cal();
  // The rate comes from the field of the matching province layout. At 15%, credit amounts of
  // 20,000 give 3,000.
  void line338_cal() { result(fv("line335") * (quebec() ? fv("line35_QC") : fv("line32"))); }
  void line349_cal() { result(fieldSumValue("line36", "S9")); }
  void disability_child_cal() { result(fieldSumValue("disability_child", "S5A")); }

  // ---- page 2
  void line1_cal() { result(quebec() ? fv("line39_QC") : fv("line36")); }
  void colLine1(int col);
  void colLine3(int col) { result(std::max(0.0, fv(colField(col, 1)) - fv(colField(col, 2)))); }
  void colLine5(int col) { result(fv(colField(col, 3)) * fv(colField(col, 4))); }
  void colLine7(int col) {
    // Without this test an unused column would still show its base tax. Column 5 would then give
    // 46,965 for everyone, and taxOnTaxableIncome, which takes the largest column, would return at
    // least that.
    if (fv(colField(col, 1)) == 0) return resultText("0");
    result(fv(colField(col, 5)) + fv(colField(col, 6)));
  }
  void col1_line1_cal() { colLine1(1); }
  void col2_line1_cal() { colLine1(2); }
  void col3_line1_cal() { colLine1(3); }
  void col4_line1_cal() { colLine1(4); }
  void col5_line1_cal() { colLine1(5); }
  void col1_line3_cal() { colLine3(1); }
  void col2_line3_cal() { colLine3(2); }
  void col3_line3_cal() { colLine3(3); }
  void col4_line3_cal() { colLine3(4); }
  void col5_line3_cal() { colLine3(5); }
  void col1_line5_cal() { colLine5(1); }
  void col2_line5_cal() { colLine5(2); }
  void col3_line5_cal() { colLine5(3); }
  void col4_line5_cal() { colLine5(4); }
  void col5_line5_cal() { colLine5(5); }
  void col1_line7_cal() { colLine7(1); }
  void col2_line7_cal() { colLine7(2); }
  void col3_line7_cal() { colLine7(3); }
  void col4_line7_cal() { colLine7(4); }
  void col5_line7_cal() { colLine7(5); }
  void taxOnTaxableIncome();
  void line44_cal() { taxOnTaxableIncome(); }
  void line47_QC_cal() { taxOnTaxableIncome(); }
  void line424_cal() {
    // The comparison is on the year of birth alone. For tax year 2017 the limit is 1999, so a
    // person born in 2000 or later is counted as a minor and one born in 1999 is not.
    if (fv("DOB_year", "ID") > Engine::currTaxYear - kMinorAge)
      result(fieldSumValue("line5", "T1206"));
    else
      resultText("0");
  }
  void line404_1_cal() { result((quebec() ? fv("line47_QC") : fv("line44")) + fv("line424")); }
  void line425_cal() {
    // line180 is a part of line120, so it is taken out before the eligible rate applies. With
    // 1,000 on line120 and 400 on line180, the credit is 42.09 on the 400 plus 90.12 on the other
    // 600, about 132.21.
    const double other = fv("line180", "T1");
    result(kOtherDividendRate * other + kEligibleDividendRate * (fv("line120", "T1") - other));
  }
  // Credits can bring the tax down to zero but not below, so unused credits are not paid out here.
  void line429_cal() { result(std::max(0.0, fv("line404") - (quebec() ? fv("line53_QC") : fv("line50")))); }
  void federal_surtax_outside_cal() {
    if (fv("line95", "T691") != 0) return resultText("0");
    result(fv("line10", "T2203"));
  }
  void line405_cal();
  void line406_cal() {
    // The T2038(IND) amount is added after the floor, so a large foreign tax credit cannot absorb
    // it. Tax of 1,000, a credit of 1,200 and 50 from that form give 0 + 50 = 50.
    result(std::max(0.0, fv("line429") + fv("federal_surtax_outside") - fv("line405")) +
           fv("partC_line8", "T2038(IND)"));
  }
  void federal_logging_tax_credit_cal();
  void line409_cal() {
    result(fieldSumValue("box184", "T5013") + fieldSumValue("box105", "T5013_") +
           fieldSumValue("box105", "T5013A_") + fieldSumValue("box14", "T5003") + fv("line409_1", "APPENDIX"));
  }
  void line410_cal();
  void line412_cal() {
    const double col6 = fv("col6", "T2038(IND)");
    // col7 is used only when col6 is zero; the two are alternatives and are not added.
    result(col6 != 0 ? col6 : fv("col7", "T2038(IND)"));
  }
  // A net cost of 2,000 gives 300; from 5,000 upwards the credit stays at 750.
  void line414_cal() { result(std::min(kLabourFundRate * fv("line413"), kLabourFundMax)); }
  void line415_cal() {
    // Once preBankrupt is marked the slips are left out altogether, whatever box10 holds.
    if (filled("preBankrupt", "APPENDIX")) return resultText("0");
    result(fieldSumValue("box10", "RC210"));
  }
  void line417_cal();
  void line418_cal();
  void basic_federal_tax_cal() {
    const double abatement = quebec() ? fv("line440_QC", "T1") : 0;
    // The dividend credit, which line429 has already taken off, is added back. The Quebec
    // abatement is subtracted only for a Quebec resident, line441 for everyone, and the result
    // stops at zero.
    result(std::max(0.0, fv("line425") + fv("line429") - abatement - fv("line441", "T1")));
  }
};

// ---- page 1

void FormS1::line305_cal() {
  // Each case needs the spouse amount unclaimed.
  bool eligible = false;
  // line303 is read first, so any spouse amount above zero blocks this line. That is why line303
  // is also a declared source of line305.
  if (fv("line303") == 0) {
    const bool married = filled("married", "ID") || filled("common_law", "ID");
    auto ticked = [this](std::string_view f) { return filled(f, "APPENDIX"); };
    // Either mark for last year counts, just as married above covers both marriage and common-law.
    const bool marriedLastYear = ticked("marriedLastYear") || ticked("commonLawLastYear");
    if (!married) {
      eligible = true;
    } else if (ticked("marriageChange")) {
      // With a change of status marked, it is enough to have had no partner last year, or to have
      // been widowed, divorced, separated or single during this year.
      eligible = !marriedLastYear || ticked("widowedThisYear") || ticked("divorcedThisYear") ||
                 ticked("separatedThisYear") || ticked("singleThisYear");
    } else {
      // Without a change marked, a person with a partner qualifies by a current-year separation,
      // or by a separation this year together with a partner last year.
      eligible = ticked("currYearSeparation") || (ticked("separatedThisYear") && marriedLastYear);
    }
    // This can only grant the amount, never withdraw it: a non-zero count of line5529 on S5A is
    // enough for someone with a partner. It still sits inside the test on line303.
    if (married && fieldCountValue("line5529", "S5A") != 0) eligible = true;
  }
  // The largest chart amount is taken and not the sum, since only one dependant can be claimed on
  // this line.
  result((eligible ? fieldMaxValue("chart2_amount305", "S5A") : 0.0) * bankruptRate());
}

void FormS1::line308_cal() {
  // Only the required contributions are a credit; an overpayment goes to line
  // 448. A self-employed Quebec resident nets the overpayment against the
  // self-employed contributions instead, so the whole deduction counts there.
  const bool nettedInQuebec = quebec() && termsTotal(*this, kSelfEmploymentTotal) != 0;
  // A value of 1 in S8's RC381 field switches the source to form RC381, and the S8 figures below
  // are then not read at all.
  if (fv("RC381", "S8") == 1) {
    const double part1 = fv("part1_line30", "RC381");
    // Without netting, the lower of line30 and line33 counts. With netting the full line30 stands.
    result(nettedInQuebec ? part1 : std::min(part1, fv("part1_line33", "RC381")));
    return;
  }
  const double deducted = quebec() ? fv("line5033", "S8") : fv("line5034", "S8");
  if (nettedInQuebec) return result(deducted);
  // Contributions of 2,700 against 2,500 required give a credit amount of 2,500. In the netted
  // Quebec case above, the full 2,700 would have been returned.
  result(std::min(deducted, quebec() ? fv("QCpart2_line7", "S8") : fv("part3_line7", "S8")));
}

void FormS1::line312_cal() {
  // Quebec residents take the lower of two S10 lines and never reach the T2204 figures below.
  if (quebec()) return result(std::min(fv("line22", "S10"), fv("line23", "S10")));
  // The difference is floored first, so it cannot pull the minimum below zero. With line9 at 900,
  // line12 at 100, line7 at 836 and line10 at 850, the result is the smallest of 800, 836 and 850.
  const double over = std::max(0.0, fv("part2_line9", "T2204") - fv("part2_line12", "T2204"));
  result(std::min({over, fv("part2_line7", "T2204"), fv("part2_line10", "T2204")}));
}

void FormS1::line314_cal() {
  double pension;
  // The order sets the priority: the person's own T1032 election first, then the spouse's, and the
  // WS figure only when neither is in use. line G only tells whether there is an election; the
  // amount comes from line K or, for the spouse, line N.
  if (fv("lineG", "T1032") != 0)
    pension = fv("lineK", "T1032");
  else if (fv("spouse_lineG_T1032") != 0)
    pension = fv("spouse_lineN_T1032");
  else
    pension = fv("line314_lineA", "WS");
  // The cap applies whichever source was used: 2,600 becomes 2,000, while 1,400 stays as it is.
  result(std::min(kPensionIncomeMax, pension));
}

void FormS1::line318_dependent_cal() {
  double sum = 0;
  // This list is kept apart from the one in line335_noSpouse_cal and is shorter: it stops at
  // line314 and so does not include the disability, tuition or medical lines. A change to one list
  // does not reach the other.
  for (const char* f : {"line300", "line301", "line303", "line304", "line305", "line367", "line307", "line308",
                        "line310", "line312", "line317", "line362", "line395", "line363", "line364", "line369",
                        "line313", "line314"})
    sum += fv(f);
  if (quebec()) sum += fv("line375") + fv("line376") + fv("line378");
  result(sum);
}

void FormS1::line330_cal() {
  const double total = fieldSumValue("total", "MEDICAL");
  const double toSpouse = fv("medicalToSpouse", "APPENDIX");
  // Only as much can be moved to the spouse as there is. With a total of 1,000, 1,500 to the
  // spouse and 200 from the spouse, the line is 1,000 + 200 - 1,000 = 200.
  result(total + fv("medicalFromSpouse", "APPENDIX") - std::min(total, toSpouse));
}

void FormS1::line335_noSpouse_cal() {
  double sum = 0;
  // line326 is left out on purpose of the split: kLine335 adds it afterwards. line332 stands for
  // all medical expenses, so line330 and line331 must not be listed as well.
  for (const char* f : {"line300", "line301", "line303", "line304", "line305", "line367", "line307", "line308",
                        "line310", "line312", "line317", "line362", "line395", "line363", "line364", "line398",
                        "line369", "line313", "line314", "line316", "line318", "line319", "line323", "line324",
                        "line332"})
    sum += fv(f);
  // The three PPIP lines count for Quebec only. line378 can hold an amount in any province, so
  // this test is what keeps it out elsewhere.
  if (quebec()) sum += fv("line375") + fv("line376") + fv("line378");
  result(sum + fv("line5120", "RC269"));
}

// ---- page 2

void FormS1::colLine1(int col) {
  const double income = fv("line1");
  // The tests for the first and last column come first and skip the array read, which would
  // otherwise use index -1 for column 1 and index 4 for column 5.
  const bool aboveLow = col == 1 || income > kBracketTop[col - 2];
  // The upper bound belongs to the column and the lower one does not. An income of exactly 45,916
  // falls in column 1, and anything above it in column 2, so one column at most holds the income.
  const bool belowHigh = col == 5 || income <= kBracketTop[col - 1];
  if (aboveLow && belowHigh)
    result(income);
  else
    resultText("0");
}

void FormS1::taxOnTaxableIncome() {
  // One column at most is in use and the others are 0, so the maximum picks it out. For an income
  // of 50,000, column 2 gives 4,084 x 20.5% = 837.22, plus 6,887, which is 7,724.22.
  double tax = fv("col1_line7");
  for (int col = 2; col <= 5; ++col) tax = std::max(tax, fv(colField(col, 7)));
  result(tax);
}

void FormS1::line405_cal() {
  // Yukon and Quebec residents use the credit figured on the M amounts.
  const std::string p = province();
  // The prefix is completed with 0 to 4, so the five field names must exist on T2209 in both
  // series.
  const std::string prefix = p == "YT" || p == "QC" ? "MamountCountry" : "amountCountry";
  double sum = 0;
  // For each of the five countries the largest value is taken, and only then are the five added
  // together.
  for (int k = 0; k < 5; ++k) sum += fieldMaxValue(prefix + std::to_string(k), "T2209");
  result(sum);
}

void FormS1::federal_logging_tax_credit_cal() {
  double deductions = 0;
  // These T1 deductions are added up first and then taken off line150 along with line235 and
  // line257_1. A tenth of what is left is one of the two limits on the credit.
  for (const char* f :
       {"line207", "line212", "line217", "line221", "line222", "line224", "line229", "line231", "line232"})
    deductions += fv(f, "T1");
  const double incomePart =
      (fv("line150", "T1") - deductions - fv("line235", "T1") - fv("line257_1", "T1")) / 10;
  double provincial = 0;
  const std::string p = province();
  if (p == "BC")
    provincial = std::min(fv("BCLoggingIncome", "APPENDIX") / 10, fv("BCLoggingTax", "APPENDIX"));
  else if (p == "QC")
    provincial = std::min(fv("QCLoggingIncome", "APPENDIX") / 10, fv("QCLoggingTax", "APPENDIX"));
  // The provincial side is two thirds of the lower of the tax and a tenth of the logging income.
  // In BC, income of 30,000 and tax of 2,400 give 2,400 x 2/3 = 1,600. Any province other than BC
  // and Quebec stays at zero.
  provincial = provincial * 2 / 3;
  const double credit = std::min(provincial, incomePart);
  // incomePart has no floor of its own, so deductions above the income would make the minimum
  // negative; the credit is then 0.
  if (credit < 0)
    resultText("0");
  else
    result(credit);
}

void FormS1::line410_cal() {
  // Starts at the maximum, which stands for contributions above 1,275. At or below that the
  // largest of the three WS columns replaces it.
  double credit = kPoliticalCreditMax;
  if (fv("line409") <= kPoliticalChartTop)
    credit = std::max({fv("line410_col1_line7", "WS"), fv("line410_col2_line7", "WS"),
                       fv("line410_col3_line7", "WS")});
  // Under minimum tax the credit is not limited to federal tax.
  if (fv("line95", "T691") == 0) credit = std::min(credit, fv("line406", "S1"));
  result(credit);
}

void FormS1::line417_cal() {
  double tax;
  // Under minimum tax the amount comes ready from T691. Neither line416_1 nor the logging credit
  // is taken off again in that case.
  if (fv("line95", "T691") != 0) {
    tax = fv("line6791", "T691");
  } else {
    // Split income on line424 moves the result to line18 of T1206. Without it, the credits of
    // line416_1 come off the federal tax. The logging credit is subtracted either way.
    tax = fv("line424") == 0 ? fv("line406") - fv("line416_1") : fv("line18", "T1206");
    tax -= fv("federal_logging_tax_credit");
  }
  // Credits larger than the tax end at zero here, so they cannot reduce the special taxes that
  // line420 adds next.
  result(std::max(0.0, tax));
}

void FormS1::line418_cal() {
  // Quebec adds an APPENDIX amount to its own T1172 line, while the other provinces take the
  // greater of two T1172 lines. The RC359 total is added for both.
  double tax = quebec() ? fv("line16", "T1172") + fv("line6820", "APPENDIX")
                        : std::max(fv("line10", "T1172"), fv("line13", "T1172"));
  result(tax + fieldSumValue("line10", "RC359"));
}

// ---- the form's own rules

void FormS1::init_value() { field("line300")->setFieldValue(formatFixed(kBasicPersonalAmount, 0)); }

ValueRefusal FormS1::valueRefusal(const FieldData& f, std::string_view text) const {
  if (f.fieldName == "line369" && leadingNumber(removeAll(text, "$")) > kHomeBuyersMax)
    return {"Line 369 can't be greater than $5,000."};
  return {};
}

void FormS1::Form_Change(FieldData& f) {
  Engine& e = eng();
  // The own index is passed to every setFieldValue call below so that the change lands on this
  // person's return; 1 - own addresses the partner.
  const int own = taxpayer().index;
  const std::string& name = f.fieldName;
  if (name == "claim303") {
    // Only one of the couple may claim the spouse amount.
    if (!f.value.empty() && e.taxpayerNumber > 1 && !e.getText("claim303", "S1", 0, 1 - own).empty()) {
      // The new mark is the one withdrawn, and the partner's earlier claim stays. Clearing a mark
      // never reaches this point, because the value must be non-empty.
      e.MsgBox("You cannot claim the credit since your spouse has claimed. (form S1)");
      e.setFieldValue("", "claim303", "S1", 0, own);
    }
  } else if (name == "claim316") {
    // The answer on S6 follows the mark both ways: clearing claim316 clears line392_yes too.
    // line392_no is only cleared when the mark is set, so yes and no cannot both stand after a
    // claim.
    e.setFieldValue(f.value, "line392_yes", "S6", 0, own);
    if (!f.value.empty()) e.setFieldValue("", "line392_no", "S6", 0, own);
  } else if (name == "line362" || name == "line395") {
    // The firefighters' and the search and rescue amounts exclude each other.
    FieldData* other = field(name == "line362" ? "line395" : "line362");
    // The line just entered wins and the other one is emptied. Entering zero changes nothing, so
    // clearing one amount leaves the other in place.
    if (f.numValue != 0 && other && other->numValue != 0) e.setFieldValue("", other->fieldName, "S1", 0, own);
  }
}

const CalcTable& FormS1::calcTable() const {
  // The lines of kSumLines come in through the template argument; all other worked-out lines need
  // a CALC entry. The table is built on the first call and shared by all copies.
  static const CalcTable t = calcTableWithRows<FormS1, kSumLines>(
      CALC(FormS1, line300),
      CALC(FormS1, spouse_claim303),
      CALC(FormS1, spouse_lineG_T1032),
      CALC(FormS1, spouse_lineN_T1032),
      CALC(FormS1, line303),
      CALC(FormS1, line304),
      CALC(FormS1, line305_1),
      CALC(FormS1, line305),
      CALC(FormS1, line352),
      CALC(FormS1, line367),
      CALC(FormS1, line307),
      CALC(FormS1, line308),
      CALC(FormS1, line310),
      CALC(FormS1, line312),
      CALC(FormS1, line363),
      CALC(FormS1, line364),
      CALC(FormS1, line398),
      CALC(FormS1, line375),
      CALC(FormS1, line376),
      CALC(FormS1, line378),
      CALC(FormS1, line313),
      CALC(FormS1, line314),
      CALC(FormS1, line316),
      CALC(FormS1, line318_dependent),
      CALC(FormS1, line318),
      CALC(FormS1, line323),
      CALC(FormS1, line324),
      CALC(FormS1, line326),
      CALC(FormS1, line330),
      CALC(FormS1, line330_1),
      CALC(FormS1, line330_2),
      CALC(FormS1, line331),
      CALC(FormS1, line335_noSpouse),
      CALC(FormS1, line338),
      CALC(FormS1, line349),
      CALC(FormS1, disability_child),
      CALC(FormS1, line1),
      CALC(FormS1, col1_line1),
      CALC(FormS1, col2_line1),
      CALC(FormS1, col3_line1),
      CALC(FormS1, col4_line1),
      CALC(FormS1, col5_line1),
      CALC(FormS1, col1_line3),
      CALC(FormS1, col2_line3),
      CALC(FormS1, col3_line3),
      CALC(FormS1, col4_line3),
      CALC(FormS1, col5_line3),
      CALC(FormS1, col1_line5),
      CALC(FormS1, col2_line5),
      CALC(FormS1, col3_line5),
      CALC(FormS1, col4_line5),
      CALC(FormS1, col5_line5),
      CALC(FormS1, col1_line7),
      CALC(FormS1, col2_line7),
      CALC(FormS1, col3_line7),
      CALC(FormS1, col4_line7),
      CALC(FormS1, col5_line7),
      CALC(FormS1, line44),
      CALC(FormS1, line47_QC),
      CALC(FormS1, line424),
      CALC(FormS1, line404_1),
      CALC(FormS1, line425),
      CALC(FormS1, line429),
      CALC(FormS1, federal_surtax_outside),
      CALC(FormS1, line405),
      CALC(FormS1, line406),
      CALC(FormS1, federal_logging_tax_credit),
      CALC(FormS1, line409),
      CALC(FormS1, line410),
      CALC(FormS1, line412),
      CALC(FormS1, line414),
      CALC(FormS1, line415),
      CALC(FormS1, line417),
      CALC(FormS1, line418),
      CALC(FormS1, basic_federal_tax));
  return t;
}

class FormS1s : public FormTypeOf<FormS1> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override;
};

void FormS1s::add_cal_srcs() {
  // This covers the lines of kSumLines. Every links call after it repeats the reads of one _cal
  // method, with "FORM+field" for another form and a bare name for this copy.
  declareRows<SumLine>(*this, kSumLines);
  // The province is a source of each line whose method calls quebec() or province(). Without it, a
  // move to another province would leave the old figures standing.
  constexpr std::string_view kProvince = "ID+dec31_province_internal";
  constexpr std::string_view kRate = "ID+rate";
  constexpr std::string_view kBankrupt = "APPENDIX+bankruptRate";

  // ---- page 1
  links("line300", {kRate, kBankrupt});
  links("spouse_claim303", {"S1+claim303"});
  links("spouse_lineG_T1032", {"T1032+lineG"});
  links("spouse_lineN_T1032", {"T1032+lineN"});
  links("line303", {"S5+line303_line5", kBankrupt});
  links("line304", {"S5+line304_line5", "S5A+line304_line5"});
  links("line305_1", {"S5A+line5106"});
  // The APPENDIX marks are all listed although a single run of line305_cal may look at only some
  // of them, since any of them can change the outcome.
  links("line305", {"line303", "S5A+chart2_amount305", "ID+married", "ID+common_law", "APPENDIX+marriageChange",
                    "APPENDIX+marriedLastYear", "APPENDIX+commonLawLastYear", "APPENDIX+widowedThisYear",
                    "APPENDIX+divorcedThisYear", "APPENDIX+separatedThisYear", "APPENDIX+singleThisYear",
                    "APPENDIX+currYearSeparation", "S5A+line5529", kBankrupt});
  links("line352", {"S5A+chart2_line352"});
  links("line367", {"line352", kRate, kBankrupt});
  links("line307", {"S5A+chart2_amount307", kBankrupt});
  // line308_cal uses the self-employment total only to decide on netting, but a change in that
  // total can switch the result, so its terms are sources as well.
  declareTerms(*this, "line308", kSelfEmploymentTotal);
  links("line308", {"S8+RC381", "RC381+part1_line30", "RC381+part1_line33", kProvince,
                    "S8+line5034", "S8+part3_line7", "S8+line5033", "S8+QCpart2_line7"});
  declareSelfEmployedContributions(*this, "line310");
  links("line312", {kProvince, "S10+line22", "S10+line23", "T2204+part2_line7", "T2204+part2_line9",
                    "T2204+part2_line10", "T2204+part2_line12"});
  links("line363", {"T1+line101", "T1+line104"});
  links("line364", {"T4+box84", "APPENDIX+line364_1"});
  links("line398", {"S12+line4"});
  links("line375", {"T4+box55", "S10+line380", kProvince});
  links("line376", {"S10+line19", kProvince});
  links("line378", {"S10+line12"});
  links("line313", {"S5A+chart2_amount313"});
  // All three possible sources are linked, because a new or cleared election changes which one
  // line314_cal uses.
  links("line314", {"T1032+lineG", "T1032+lineK", "spouse_lineG_T1032", "spouse_lineN_T1032", "WS+line314_lineA"});
  links("line316", {"WS+line316_line5", kRate, kBankrupt, "claim316"});
  links("line318_dependent", {"line300", "line301", "line303", "line304", "line305", "line367", "line307",
                              "line308", "line310", "line312", "line317", "line362", "line395", "line363",
                              "line364", "line369", "line375", "line376", "line378", "line313", "line314",
                              kProvince});
  links("line318", {"S5A+chart2_amount318", kBankrupt});
  links("line323", {"S11+line10"});
  links("line324", {"S5A+chart2_amount324", kRate, kBankrupt});
  links("line326", {"ID+married", "ID+common_law", "APPENDIX+line5773", "S2+line10", kBankrupt});
  links("line330", {"MEDICAL+total", "APPENDIX+medicalFromSpouse", "APPENDIX+medicalToSpouse"});
  links("line330_1", {"T1+line236"});
  links("line330_2", {"line330", "line330_1"});
  links("line331", {"S5A+chart2_amount331"});
  // This list must match the names in line335_noSpouse_cal plus the three PPIP lines, the RC269
  // line and the province. A credit added to the loop there needs its name here too.
  links("line335_noSpouse",
        {"line300", "line301", "line303", "line304", "line305", "line367", "line307", "line308", "line310",
         "line312", "line317", "line362", "line395", "line363", "line364", "line398", "line369", "line375",
         "line376", "line378", "line313", "line314", "line316", "line318", "line319", "line323", "line324",
         "line332", "RC269+line5120", kProvince});
  links("line338", {"line335", kProvince, "line35_QC", "line32"});
  links("line349", {"S9+line36"});
  links("disability_child", {"S5A+disability_child"});

  // ---- page 2
  links("line1", {"line36", "line39_QC", kProvince});
  for (int col = 1; col <= 5; ++col) {
    const std::string l1 = colField(col, 1), l2 = colField(col, 2), l3 = colField(col, 3), l4 = colField(col, 4),
                      l5 = colField(col, 5), l6 = colField(col, 6), l7 = colField(col, 7);
    links(l1, {"line1"});
    links(l3, {l1, l2});
    links(l5, {l3, l4});
    links(l7, {l1, l5, l6});
    // Each turn adds one more column as a source, so after the loop both tax lines depend on all
    // five columns.
    links("line44", {l7});
    links("line47_QC", {l7});
  }
  links("line424", {"ID+DOB_year", "T1206+line5"});
  links("line404_1", {kProvince, "line44", "line47_QC", "line424"});
  links("line425", {"T1+line120", "T1+line180"});
  links("line429", {"line404", kProvince, "line50", "line53_QC"});
  links("federal_surtax_outside", {"T691+line95", "T2203+line10"});
  links("line405", {kProvince});
  for (int k = 0; k < 5; ++k) {
    const std::string n = std::to_string(k);
    // Both series are linked whatever the province, because line405_cal chooses between them only
    // when it runs.
    links("line405", {"T2209+amountCountry" + n, "T2209+MamountCountry" + n});
  }
  links("line406", {"line429", "federal_surtax_outside", "line405", "T2038(IND)+partC_line8"});
  links("federal_logging_tax_credit",
        {"T1+line150", "T1+line207", "T1+line212", "T1+line217", "T1+line221", "T1+line222", "T1+line224",
         "T1+line229", "T1+line231", "T1+line232", "T1+line235", "T1+line257_1", kProvince,
         "APPENDIX+BCLoggingIncome", "APPENDIX+BCLoggingTax", "APPENDIX+QCLoggingIncome", "APPENDIX+QCLoggingTax"});
  links("line409", {"T5013+box184", "T5013_+box105", "T5013A_+box105", "T5003+box14", "APPENDIX+line409_1"});
  links("line410", {"line409", "WS+line410_col1_line7", "WS+line410_col2_line7", "WS+line410_col3_line7",
                    "T691+line95", "S1+line406"});
  links("line412", {"T2038(IND)+col6", "T2038(IND)+col7"});
  links("line414", {"line413"});
  links("line415", {"RC210+box10", "APPENDIX+preBankrupt"});
  // The sources of all three branches of line417_cal are listed, so the line also follows a switch
  // between ordinary tax, split income and minimum tax.
  links("line417", {"T691+line95", "T691+line6791", "line424", "line406", "line416_1", "T1206+line18",
                    "federal_logging_tax_credit"});
  links("line418", {kProvince, "T1172+line16", "T1172+line10", "T1172+line13", "RC359+line10",
                    "APPENDIX+line6820"});
  links("basic_federal_tax", {"line425", "line429", kProvince, "T1+line440_QC", "T1+line441"});
}

}  // namespace

// The name "S1" is also used within this file, in ftext, getText, setFieldValue and the "S1+"
// links, so it has to change in all of those places together.
QBL_REGISTER_FORM("S1", FormS1s);

}  // namespace qbl
