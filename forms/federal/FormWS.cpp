// Form "WS": the federal worksheet of a return. Its charts work out the social
// benefits repayment, the age, pension and disability amounts, the political
// contribution credit and the refundable medical expense supplement that the T1
// and Schedule 1 take over; line301_line1 is also everyone's "65 or older" test.
#include <algorithm>

#include "forms/formkit.h"
#include "forms/provincial/t1feeds.h"

namespace qbl {
namespace {

// The 2017 amounts, thresholds and rates of the charts.
constexpr double kOasRepaymentThreshold = 74788;      // line 235, line 16
constexpr double kOasRepaymentRate = 0.15;            // line 235, line 18
constexpr int kAgeAmountAge = 65;                     // line 301 from the year a person turns this
// Scaled by the ID form's rate before use. With rate and bankruptRate both 1, the amount is gone
// at a net income of about 84,596.67, because 7,225 / 0.15 = 48,166.67 above the 36,430 threshold.
constexpr double kAgeAmount = 7225;                   // line 301, largest amount
// Used twice: as the starting text of line301_line3 in the field table, and in line301_line3_cal,
// which replaces that text with the threshold times the rate.
constexpr double kAgeThreshold = 36430;               // line 301, income where it starts to shrink
constexpr double kAgeReductionRate = 0.15;            // line 301, line 5
// Held as whole per cents, so line314_line2_cal divides by 100. The 0.15 style rates above are
// fractions and are multiplied in as they stand; keep the two styles apart when changing a value.
constexpr double kForeignPension15Percent = 15;       // line 314, line 2: the deductible part
constexpr double kForeignPension50Percent = 50;       //   of each kind of foreign pension, in per cent
constexpr int kChildDisabilityAge = 18;               // line 316 supplement for a person under this
// The supplement shrinks dollar for dollar with care expenses above kChildCareThreshold, so at a
// rate of 1 it is used up at expenses of 4,733 + 2,772 = 7,505.
constexpr double kChildDisability = 4733;             // line 316, largest supplement
constexpr double kChildCareThreshold = 2772;          // line 316: care expenses above this reduce it
constexpr double kPoliticalBand1Top = 400;            // line 410: column 1 takes contributions up to this,
constexpr double kPoliticalBand2Top = 750;            //   column 2 up to this,
constexpr double kPoliticalContributionMax = 1275;    //   column 3 up to this; above it no column does
constexpr double kPoliticalRate1 = 75;                // line 410, each column's rate in per cent
constexpr double kPoliticalRate2 = 50;
constexpr double kPoliticalRate3 = 33.33;
// Derived from the band above it in this list: 400 x 75% = 300. It must change along with
// kPoliticalBand1Top or kPoliticalRate1, or the credit jumps where column 1 hands over to column
// 2.
constexpr double kPoliticalCreditBelow2 = 300;        // line 410: the credit of the bands below column 2
// Derived too: 300 + (750 - 400) x 50% = 475. It depends on both band tops and on the first two
// rates.
constexpr double kPoliticalCreditBelow3 = 475;        //   and column 3
constexpr double kMedicalSupplementThreshold = 26644; // line 452, line 12
constexpr double kMedicalSupplementRate = 0.25;       // line 452, line 14
constexpr double kMedicalSupplementMax = 1203;        // line 452, line 14
constexpr double kMedicalSupplementReductionRate = 0.05;  // line 452, line 15

// Implements the form's "if negative, enter 0" instruction. Differences that may stay negative,
// such as the instalment lines, go to result() without it.
double notBelow0(double v) { return v < 0 ? 0 : v; }

// name, type, label, line, page, subtype, decimals, starting value
constexpr FieldDef kFields[] = {
    // Line 314 chart on the pension income of a person under 65 (read by T1032).
    {"line314_line1_1", FT_MONEY, "", "", 0, 0, 2},
    {"line314_line6_1", FT_MONEY, "", "", 0, 0, 2},
    {"line314_line7_1", FT_MONEY, "", "", 0, 0, 2},
    {"line314_lineA_1", FT_MONEY, "", "", 0, 0, 2},

    // Page 1: instalments.
    headed("Instalments",
           outerColumn({"instalment_line1", FT_MONEY,
                        "Net federal tax, provincial or territorial tax and Yukon First Nations tax", "1", 1, 0, 2})),
    innerColumn({"instalment_line2", FT_MONEY, "Total credits (line 482)", "2", 1, 0, 2}),
    innerColumn({"instalment_line3", FT_MONEY, "Credits from lines 448, 450, 457 and 476", "3", 1, 0, 2}),
    noRow({"instalment_line4_1", FT_MONEY, "Line 2 minus line 3", "", 1, 0, 2}),
    outerColumn({"instalment_line4", FT_MONEY, "Credits that reduce the tax", "4", 1, 0, 2}),
    outerColumn({"instalment_line5", FT_MONEY, "Line 1 minus line 4", "5", 1, 0, 2}),

    // Page 1: line 235, social benefits repayment.
    headed("Line 235 - Social benefits repayment",
           innerColumn({"line235_line1", FT_MONEY, "Old age security pension (line 113)", "1", 1, 0, 2})),
    innerColumn({"line235_line2", FT_MONEY, "Net federal supplements (line 146)", "2", 1, 0, 2}),
    outerColumn({"line235_line3", FT_MONEY, "Line 1 plus line 2", "3", 1, 0, 2}),
    outerColumn(
        {"line235_line4", FT_MONEY, "Overpayment of OAS benefits recovered (box 20 of T4A(OAS) slips)", "4", 1, 0, 2}),
    outerColumn({"line235_line5", FT_MONEY, "Line 3 minus line 4 (if negative, enter \"0\")", "5", 1, 0, 2}),
    outerColumn({"line235_line6", FT_MONEY, "Net income before adjustments (line 234)", "6", 1, 0, 2}),
    innerColumn({"line235_line7", FT_MONEY, "Employment insurance benefits to repay", "7", 1, 0, 2}),
    innerColumn({"line235_line8", FT_MONEY, "Universal child care benefit (line 117)", "8", 1, 0, 2}),
    innerColumn({"line235_line9", FT_MONEY, "Registered disability savings plan income (line 125)", "9", 1, 0, 2}),
    noRow({"line235_line10_1", FT_MONEY, "Add lines 7, 8 and 9", "", 1, 0, 2}),
    outerColumn({"line235_line10", FT_MONEY, "Total of lines 7 to 9", "10", 1, 0, 2}),
    outerColumn({"line235_line11", FT_MONEY, "Line 6 minus line 10 (if negative, enter \"0\")", "11", 1, 0, 2}),
    innerColumn({"line235_line12", FT_MONEY, "Universal child care benefit repayment (line 213)", "12", 1, 0, 2}),
    innerColumn({"line235_line13", FT_MONEY,
                 "Registered disability savings plan income repayment (included on line 232)", "13", 1, 0, 2}),
    noRow({"line235_line14_1", FT_MONEY, "Line 12 plus line 13", "", 1, 0, 2}),
    outerColumn({"line235_line14", FT_MONEY, "Total of lines 12 and 13", "14", 1, 0, 2}),
    outerColumn({"line235_line15", FT_MONEY, "Adjusted net income: line 11 plus line 14", "15", 1, 0, 2}),
    outerColumn({"line235_line16", FT_MONEY, "Base amount", "16", 1, 0, 2, amountText<kOasRepaymentThreshold>}),
    outerColumn({"line235_line17", FT_MONEY, "Line 15 minus line 16 (if negative, enter \"0\")", "17", 1, 0, 2}),
    outerColumn({"line235_line18", FT_MONEY, "Multiply line 17 by 15%", "18", 1, 0, 2}),
    outerColumn({"line235_line19", FT_MONEY, "Enter whichever is less: line 5 or line 18", "19", 1, 0, 2}),
    outerColumn({"line235_line20", FT_MONEY, "Employment insurance benefits to repay (line 7)", "20", 1, 0, 2}),
    outerColumn({"line235_line21", FT_MONEY, "Social benefits repayment: line 19 plus line 20 (enter on line 235)",
                 "21", 1, 0, 2}),

    // Page 1: line 301, age amount.
    headed("Line 301 - Age amount", outerColumn({"line301_line1", FT_MONEY, "Maximum amount", "1", 1, 0, 2})),
    innerColumn({"line301_line2", FT_MONEY, "Net income (line 236)", "2", 1, 0, 2}),
    innerColumn({"line301_line3", FT_MONEY, "Base amount", "3", 1, 0, 2, amountText<kAgeThreshold>}),
    innerColumn({"line301_line4", FT_MONEY, "Line 2 minus line 3 (if negative, enter \"0\")", "4", 1, 0, 2}),
    outerColumn({"line301_line5", FT_MONEY, "Multiply line 4 by 15%", "5", 1, 0, 2}),
    outerColumn(
        {"line301_line6", FT_MONEY, "Line 1 minus line 5 (if negative, enter \"0\"); enter on line 301", "6", 1, 0, 2}),

    // Page 2: line 314, pension income amount.
    headed("Line 314 - Pension income amount",
           outerColumn({"line314_line1", FT_MONEY, "Pension income (line 115)", "1", 2, 0, 2})),
    innerColumn({"line314_line2", FT_MONEY, "Foreign pension income deducted on line 256", "2", 2, 0, 2}),
    innerColumn({"line314_line3", FT_MONEY, "Income from a U.S. individual retirement account (IRA)", "3", 2, 0, 2}),
    innerColumn({"line314_line4", FT_MONEY, "Amounts transferred from a RRIF to an RRSP, another RRIF or an annuity",
                 "4", 2, 0, 2}),
    noRow({"line314_line5_1", FT_MONEY, "Add lines 2, 3 and 4", "", 2, 0, 2}),
    outerColumn({"line314_line5", FT_MONEY, "Total of lines 2 to 4", "5", 2, 0, 2}),
    outerColumn({"line314_line6", FT_MONEY, "Line 1 minus line 5 (if negative, enter \"0\")", "6", 2, 0, 2}),
    outerColumn({"line314_line7", FT_MONEY, "Annuity payments from box 16 of T4RSP slips that qualify", "7", 2, 0, 2}),
    outerColumn({"line314_lineA", FT_MONEY, "Line 6 plus line 7 (maximum $2,000 on line 314)", "A", 2, 0, 2}),

    // Page 2: line 316, disability amount supplement for a person under 18.
    headed("Line 316 - Disability amount supplement for a person under 18",
           outerColumn({"line316_line1", FT_MONEY, "Maximum supplement", "1", 2, 0, 2})),
    innerColumn(
        {"line316_line2", FT_MONEY, "Child care and attendant care expenses claimed for this person", "2", 2, 0, 2}),
    innerColumn({"line316_line3", FT_MONEY, "Base amount", "3", 2, 0, 2, amountText<kChildCareThreshold>}),
    noRow({"line316_line4_1", FT_MONEY, "Line 2 minus line 3 (if negative, enter \"0\")", "", 2, 0, 2}),
    outerColumn({"line316_line4", FT_MONEY, "Amount above the base amount", "4", 2, 0, 2}),
    outerColumn({"line316_line5", FT_MONEY, "Line 1 minus line 4 (if negative, enter \"0\")", "5", 2, 0, 2}),

    // Page 3: line 410, federal political contribution tax credit, one column per band.
    headed("Line 410 - Federal political contribution tax credit: contributions of $400 or less",
           {"line410_col1_line1", FT_MONEY, "Total federal political contributions (line 409), $400 or less", "1", 3, 0,
            2}),
    {"line410_col1_line2", FT_MONEY, "Base of the band", "2", 3, 0, 2, "0"},
    {"line410_col1_line3", FT_MONEY, "Line 1 minus line 2", "3", 3, 0, 2},
    {"line410_col1_line4", FT_PERCENT, "Rate", "4", 3, 0, 0, amountText<kPoliticalRate1>},
    {"line410_col1_line5", FT_MONEY, "Multiply line 3 by line 4", "5", 3, 0, 2},
    {"line410_col1_line6", FT_MONEY, "Credit of the bands below", "6", 3, 0, 2, "0"},
    {"line410_col1_line7", FT_MONEY, "Line 5 plus line 6 (enter on line 410)", "7", 3, 0, 2},
    headed(
        "Line 410 - Federal political contribution tax credit: contributions of more than $400 but not more than $750",
        {"line410_col2_line1", FT_MONEY,
         "Total federal political contributions (line 409), more than $400 but not more than $750", "1", 3, 0, 2}),
    {"line410_col2_line2", FT_MONEY, "Base of the band", "2", 3, 0, 2, amountText<kPoliticalBand1Top>},
    {"line410_col2_line3", FT_MONEY, "Line 1 minus line 2", "3", 3, 0, 2},
    {"line410_col2_line4", FT_PERCENT, "Rate", "4", 3, 0, 0, amountText<kPoliticalRate2>},
    {"line410_col2_line5", FT_MONEY, "Multiply line 3 by line 4", "5", 3, 0, 2},
    {"line410_col2_line6", FT_MONEY, "Credit of the bands below", "6", 3, 0, 2, amountText<kPoliticalCreditBelow2>},
    {"line410_col2_line7", FT_MONEY, "Line 5 plus line 6 (enter on line 410)", "7", 3, 0, 2},
    headed("Line 410 - Federal political contribution tax credit: contributions of more than $750",
           {"line410_col3_line1", FT_MONEY, "Total federal political contributions (line 409), more than $750", "1", 3,
            0, 2}),
    {"line410_col3_line2", FT_MONEY, "Base of the band", "2", 3, 0, 2, amountText<kPoliticalBand2Top>},
    {"line410_col3_line3", FT_MONEY, "Line 1 minus line 2", "3", 3, 0, 2},
    {"line410_col3_line4", FT_PERCENT, "Rate", "4", 3, 0, 2, amountText<kPoliticalRate3>},
    {"line410_col3_line5", FT_MONEY, "Multiply line 3 by line 4", "5", 3, 0, 2},
    {"line410_col3_line6", FT_MONEY, "Credit of the bands below", "6", 3, 0, 2, amountText<kPoliticalCreditBelow3>},
    {"line410_col3_line7", FT_MONEY, "Line 5 plus line 6 (enter on line 410)", "7", 3, 0, 2},

    // Page 3: line 452, refundable medical expense supplement.
    headed("Line 452 - Refundable medical expense supplement",
           innerColumn({"line452_line1", FT_MONEY, "Your net income (line 236)", "1", 3, 0, 2})),
    innerColumn({"line452_line2", FT_MONEY, "Net income of your spouse or common-law partner", "2", 3, 0, 2}),
    noRow({"line452_line3_1", FT_MONEY, "Line 1 plus line 2", "", 3, 0, 2}),
    outerColumn({"line452_line3", FT_MONEY, "Family net income", "3", 3, 0, 2}),
    innerColumn(
        {"line452_line4", FT_MONEY, "Universal child care benefit of you and your spouse (line 117)", "4", 3, 0, 2}),
    innerColumn({"line452_line5", FT_MONEY,
                 "Registered disability savings plan income of you and your spouse (line 125)", "5", 3, 0, 2}),
    noRow({"line452_line6_1", FT_MONEY, "Line 4 plus line 5", "", 3, 0, 2}),
    outerColumn({"line452_line6", FT_MONEY, "Total of lines 4 and 5", "6", 3, 0, 2}),
    outerColumn({"line452_line7", FT_MONEY, "Line 3 minus line 6 (if negative, enter \"0\")", "7", 3, 0, 2}),
    innerColumn({"line452_line8", FT_MONEY, "Universal child care benefit repayments of you and your spouse (line 213)",
                 "8", 3, 0, 2}),
    innerColumn({"line452_line9", FT_MONEY,
                 "Registered disability savings plan income repayments of you and your spouse", "9", 3, 0, 2}),
    noRow({"line452_line10_1", FT_MONEY, "Line 8 plus line 9", "", 3, 0, 2}),
    outerColumn({"line452_line10", FT_MONEY, "Total of lines 8 and 9", "10", 3, 0, 2}),
    outerColumn({"line452_line11", FT_MONEY, "Adjusted family net income: line 7 plus line 10", "11", 3, 0, 2}),
    outerColumn({"line452_line12", FT_MONEY, "Base amount", "12", 3, 0, 2, amountText<kMedicalSupplementThreshold>}),
    outerColumn({"line452_line13", FT_MONEY, "Line 11 minus line 12 (if negative, enter \"0\")", "13", 3, 0, 2}),
    outerColumn({"line452_line14", FT_MONEY, "25% of lines 215 and 332 (maximum $1,203)", "14", 3, 0, 2}),
    outerColumn({"line452_line15", FT_MONEY, "Multiply line 13 by 5%", "15", 3, 0, 2}),
    outerColumn({"line452_line16", FT_MONEY, "Line 14 minus line 15 (if negative, enter \"0\"); enter on line 452",
                 "16", 3, 0, 2}),
};

// The calculations of one worksheet. A method named after a field plus _cal works out that field:
// it reads its inputs with fv() or fieldSumValue() and hands the value to result(). A calculated
// line needs four matching entries: a row in kFields, the _cal method, its sources in
// FormWSs::add_cal_srcs and a CALC entry in calcTable. Fields without a _cal either keep the
// starting value of their row, like line235_line16, or get their value from outside these charts,
// like line314_line3 and line316_line2.
class FormWS : public FormData {
 public:
  using FormData::FormData;
  // Returns a view of the constant array, not a copy; kFields lives as long as the program, so the
  // span stays valid.
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  // Defined below FormWSs, where the table lists the _cal methods.
  const CalcTable& calcTable() const override;

  // ---- instalments
  void instalment_line1_cal() {
    const std::string prov = province();
    double v = fv("line420", "T1") + fv("line422", "T1");
    // Quebec has its own T1 field for this line, so exactly one of the two is added.
    v += prov == "QC" ? fv("line428_QC", "T1") : fv("line428", "T1");
    if (const T1Feeds* j = t1FeedsOf(prov); j && !j->firstNationsTax.empty()) v += fv("line432", "T1");
    result(v);
  }
  void instalment_line2_cal() { result(fv("line482", "T1")); }
  void instalment_line3_cal() {
    if (quebec())
      result(fv("line451_QC", "T1") + fv("line457_QC", "T1") + fv("line476_QC", "T1"));
    else
      result(fv("line448", "T1") + fv("line450", "T1") + fv("line457", "T1") + fv("line476", "T1"));
  }
  void instalment_line4_1_cal() { result(fv("instalment_line2") - fv("instalment_line3")); }
  void instalment_line4_cal() { result(fv("instalment_line4_1")); }
  void instalment_line5_cal() { result(fv("instalment_line1") - fv("instalment_line4")); }

  // ---- line 235
  void line235_line1_cal() { result(fv("line113", "T1")); }
  void line235_line2_cal() { result(fv("line146", "T1")); }
  void line235_line3_cal() { result(fv("line235_line1") + fv("line235_line2")); }
  // Recovered benefits come from two places, box 20 of the slips and line232_11 of the APPENDIX;
  // the sum lowers the benefits that can still be repaid.
  void line235_line4_cal() { result(fieldSumValue("box20", "T4A(OAS)") + fv("line232_11", "APPENDIX")); }
  void line235_line5_cal() { result(notBelow0(fv("line235_line3") - fv("line235_line4"))); }
  void line235_line6_cal() { result(fv("line234", "T1") - fv("line5230", "S3")); }
  void line235_line7_cal() { result(fieldSumValue("repay_eng_line4", "T4E")); }
  void line235_line8_cal() { result(fieldSumValue("line117", "T1")); }
  void line235_line9_cal() { result(fieldSumValue("line125", "T1")); }
  void line235_line10_1_cal() { result(fv("line235_line7") + fv("line235_line8") + fv("line235_line9")); }
  void line235_line10_cal() { result(fv("line235_line10_1")); }
  void line235_line11_cal() { result(notBelow0(fv("line235_line6") - fv("line235_line10"))); }
  void line235_line12_cal() { result(fieldSumValue("line213", "T1")); }
  void line235_line13_cal() { result(fieldSumValue("line232_23", "APPENDIX")); }
  void line235_line14_1_cal() { result(fv("line235_line12") + fv("line235_line13")); }
  void line235_line14_cal() { result(fv("line235_line14_1")); }
  void line235_line15_cal() { result(fv("line235_line11") + fv("line235_line14")); }
  void line235_line17_cal() { result(notBelow0(fv("line235_line15") - fv("line235_line16"))); }
  void line235_line18_cal() { result(fv("line235_line17") * kOasRepaymentRate); }
  void line235_line19_cal() { result(std::min(fv("line235_line5"), fv("line235_line18"))); }
  void line235_line20_cal() { result(fv("line235_line7")); }
  void line235_line21_cal() { result(fv("line235_line19") + fv("line235_line20")); }

  // ---- line 301
  // Others test this field for zero as "65 or older": keep it zero exactly when
  // the person is under 65 at the end of the year (or the rate is 0).
  void line301_line1_cal() {
    double year = fv("DOB_year", "ID");
    // An empty birth year reads as 0, which would pass for a very early year and grant the amount.
    // Replacing it with the tax year makes the person count as under 65.
    if (year == 0) year = Engine::currTaxYear;
    // Only the year matters, not the birthday. For tax year 2017 the limit is 1952: someone born
    // in 1952 turns 65 during the year and goes on to the amount, someone born in 1953 gets 0.
    if (year > Engine::currTaxYear - kAgeAmountAge) {
      resultText("0");
      return;
    }
    result(kAgeAmount * fv("rate", "ID"));
  }
  void line301_line2_cal() {
    double bankruptcyIncome = 0;
    // The incomes for the time in and after bankruptcy count only if preBankrupt is filled in, the
    // bankruptcy falls in this tax year, and its month and day are both given. A half-entered date
    // or one from another year adds nothing.
    if (!ftext("preBankrupt", "APPENDIX").empty() && fv("bankrupt_year", "APPENDIX") == Engine::currTaxYear &&
        fv("bankrupt_month", "APPENDIX") != 0 && fv("bankrupt_day", "APPENDIX") != 0)
      bankruptcyIncome = fv("inBankruptcyNetIncome", "APPENDIX") + fv("postBankruptcyNetIncome", "APPENDIX");
    result(notBelow0(fv("line236", "T1") + bankruptcyIncome - fv("line5230", "S3")));
  }
  void line301_line3_cal() { result(kAgeThreshold * fv("rate", "ID")); }
  void line301_line4_cal() { result(notBelow0(fv("line301_line2") - fv("line301_line3"))); }
  void line301_line5_cal() { result(fv("line301_line4") * kAgeReductionRate); }
  void line301_line6_cal() {
    // The floor comes first, then the bankruptcy factor. With a net income of 50,000 and both
    // factors 1: 50,000 - 36,430 = 13,570, times 15% is 2,035.50, and 7,225 - 2,035.50 leaves
    // 5,189.50.
    result(notBelow0(fv("line301_line1") - fv("line301_line5")) * fv("bankruptRate", "APPENDIX"));
  }

  // ---- line 314
  void line314_line1_cal() { result(fv("line115", "T1") - fieldSumValue("SPP_pension", "T4A")); }
  void line314_line1_1_cal() { result(fv("line115_under65", "T1")); }
  void line314_line2_cal() {
    // Two kinds of foreign pension enter with only their deductible part, and line256_0 enters in
    // full. For example, 1,000 of the first kind and 1,000 of the second give 150 + 500 = 650.
    result(fv("line115_1", "APPENDIX") * kForeignPension15Percent / 100 +
           fv("line115_1_1", "APPENDIX") * kForeignPension50Percent / 100 +
           fv("line256_0", "APPENDIX"));
  }
  void line314_line5_1_cal() { result(fv("line314_line2") + fv("line314_line3") + fv("line314_line4")); }
  void line314_line5_cal() { result(fv("line314_line5_1")); }
  void line314_line6_cal() { result(notBelow0(fv("line314_line1") - fv("line314_line5"))); }
  void line314_line6_1_cal() { result(notBelow0(fv("line314_line1_1") - fv("line314_line5"))); }
  void line314_line7_cal() {
    // The main chart takes both annuity amounts of the T4RSP; line314_line7_1_cal takes only
    // pensionAmount1 for the under 65 chart.
    result(fieldSumValue("pensionAmount", "T4RSP") + fieldSumValue("pensionAmount1", "T4RSP"));
  }
  void line314_line7_1_cal() { result(fieldSumValue("pensionAmount1", "T4RSP")); }
  void line314_lineA_cal() { result(fv("line314_line6") + fv("line314_line7")); }
  void line314_lineA_1_cal() { result(fv("line314_line6_1") + fv("line314_line7_1")); }

  // ---- line 316
  void line316_line1_cal() {
    // An empty birth year counts as 18 or older.
    const bool under18 = fv("DOB_year", "ID") > Engine::currTaxYear - kChildDisabilityAge;
    // Both conditions are needed: a claim316 entry on S1 and a birth year that makes the person
    // under 18 all year. For tax year 2017 that means born in 2000 or later, as someone born in
    // 1999 turns 18 during the year.
    if (ftext("claim316", "S1").empty() || !under18)
      result(0);
    else
      result(kChildDisability * fv("rate", "ID"));
  }
  void line316_line3_cal() { result(kChildCareThreshold * fv("rate", "ID")); }
  void line316_line4_1_cal() { result(notBelow0(fv("line316_line2") - fv("line316_line3"))); }
  void line316_line4_cal() { result(fv("line316_line4_1")); }
  void line316_line5_cal() { result(notBelow0(fv("line316_line1") - fv("line316_line4"))); }

  // ---- line 410: C = S1 line 409 falls in one band; the others stay 0.
  void line410_col1_line1_cal() { bandLine1(fv("line409", "S1") <= kPoliticalBand1Top); }
  void line410_col2_line1_cal() {
    // Open at the bottom and closed at the top, so 400 exactly belongs to column 1 and 750 exactly
    // to column 2. The three tests must stay disjoint, or one contribution would earn a credit in
    // two columns.
    const double c = fv("line409", "S1");
    bandLine1(c > kPoliticalBand1Top && c <= kPoliticalBand2Top);
  }
  void line410_col3_line1_cal() {
    const double c = fv("line409", "S1");
    bandLine1(c > kPoliticalBand2Top && c <= kPoliticalContributionMax);
  }
  void line410_col1_line3_cal() { result(notBelow0(fv("line410_col1_line1") - fv("line410_col1_line2"))); }
  void line410_col2_line3_cal() { result(notBelow0(fv("line410_col2_line1") - fv("line410_col2_line2"))); }
  void line410_col3_line3_cal() { result(notBelow0(fv("line410_col3_line1") - fv("line410_col3_line2"))); }
  void line410_col1_line5_cal() { result(fv("line410_col1_line3") * fv("line410_col1_line4")); }
  void line410_col2_line5_cal() { result(fv("line410_col2_line3") * fv("line410_col2_line4")); }
  // The form's printed rate, 33.33 %: 1,275 earns 649.98.
  void line410_col3_line5_cal() { result(fv("line410_col3_line3") * fv("line410_col3_line4")); }
  void line410_col1_line7_cal() { bandLine7("line410_col1_line5", "line410_col1_line6"); }
  void line410_col2_line7_cal() { bandLine7("line410_col2_line5", "line410_col2_line6"); }
  void line410_col3_line7_cal() { bandLine7("line410_col3_line5", "line410_col3_line6"); }

  // ---- line 452
  void line452_line1_cal() { result(notBelow0(fv("line236", "T1") - fv("line5230", "S3"))); }
  void line452_line2_cal() { result(notBelow0(fv("spouse_net_income", "ID") - fv("line5230", "APPENDIX"))); }
  void line452_line3_1_cal() { result(fv("line452_line1") + fv("line452_line2")); }
  void line452_line3_cal() { result(fv("line452_line3_1")); }
  void line452_line4_cal() { result(fv("adjusted_spouse_UCCB", "ID") + fv("adjusted_line117", "T1")); }
  void line452_line5_cal() { result(fv("line5537", "APPENDIX") + fv("line125", "T1")); }
  void line452_line6_1_cal() { result(fv("line452_line4") + fv("line452_line5")); }
  void line452_line6_cal() { result(fv("line452_line6_1")); }
  void line452_line7_cal() { result(notBelow0(fv("line452_line3") - fv("line452_line6"))); }
  void line452_line8_cal() { result(fv("spouse_UCCB_repayment", "ID") + fv("line213", "T1")); }
  void line452_line9_cal() { result(fv("line5538", "APPENDIX") + fv("line232_23", "APPENDIX")); }
  void line452_line10_1_cal() { result(fv("line452_line8") + fv("line452_line9")); }
  void line452_line10_cal() { result(fv("line452_line10_1")); }
  void line452_line11_cal() { result(fv("line452_line7") + fv("line452_line10")); }
  void line452_line13_cal() { result(notBelow0(fv("line452_line11") - fv("line452_line12"))); }
  void line452_line14_cal() {
    // The cap applies to the 25% amount before the income reduction, so expenses beyond the cap
    // can't make up for a high income.
    result(std::min((fv("line215", "T1") + fv("line332", "S1")) * kMedicalSupplementRate, kMedicalSupplementMax));
  }
  void line452_line15_cal() { result(fv("line452_line13") * kMedicalSupplementReductionRate); }
  void line452_line16_cal() { result(notBelow0(fv("line452_line14") - fv("line452_line15"))); }

 private:
  // Line 1 of a line 410 column: the contributions when they lie in its band.
  void bandLine1(bool inBand) {
    // Writing 0 out of band, rather than leaving the field alone, clears the old amount when the
    // contributions move to another column.
    if (inBand)
      result(fv("line409", "S1"));
    else
      resultText("0");
  }
  void bandLine7(std::string_view line5, std::string_view line6) {
    const double credit = fv(line5);
    if (credit == 0)
      resultText("0");
    else
      result(credit + fv(line6));
  }
};

// The form type that goes with FormWS. It declares, for the calculated fields, which fields their
// _cal methods read.
class FormWSs : public FormTypeOf<FormWS> {
 public:
  using FormTypeOf::FormTypeOf;
  // Each list must name what the matching _cal method reads. A name with a form and a plus sign
  // refers to another form, a bare name to this one. When a method gains or loses an input, change
  // its list too, or the declared sources no longer match the calculation.
  void add_cal_srcs() override {
    // The list is fixed while the method chooses by province, so it names the fields of all
    // branches, and the province field itself, since that selects the branch.
    links("instalment_line1",
          {"ID+dec31_province_internal", "T1+line420", "T1+line422", "T1+line428_QC", "T1+line428", "T1+line432"});
    links("instalment_line2", {"T1+line482"});
    links("instalment_line3", {"ID+dec31_province_internal", "T1+line451_QC", "T1+line457_QC", "T1+line476_QC",
                               "T1+line448", "T1+line450", "T1+line457", "T1+line476"});
    links("instalment_line4_1", {"instalment_line2", "instalment_line3"});
    links("instalment_line4", {"instalment_line4_1"});
    links("instalment_line5", {"instalment_line1", "instalment_line4"});

    links("line235_line1", {"T1+line113"});
    links("line235_line2", {"T1+line146"});
    links("line235_line3", {"line235_line1", "line235_line2"});
    links("line235_line4", {"T4A(OAS)+box20", "APPENDIX+line232_11"});
    links("line235_line5", {"line235_line3", "line235_line4"});
    links("line235_line6", {"T1+line234", "S3+line5230"});
    links("line235_line7", {"T4E+repay_eng_line4"});
    links("line235_line8", {"T1+line117"});
    links("line235_line9", {"T1+line125"});
    links("line235_line10_1", {"line235_line7", "line235_line8", "line235_line9"});
    links("line235_line10", {"line235_line10_1"});
    links("line235_line11", {"line235_line6", "line235_line10"});
    links("line235_line12", {"T1+line213"});
    links("line235_line13", {"APPENDIX+line232_23"});
    links("line235_line14_1", {"line235_line12", "line235_line13"});
    links("line235_line14", {"line235_line14_1"});
    links("line235_line15", {"line235_line11", "line235_line14"});
    links("line235_line17", {"line235_line15", "line235_line16"});
    links("line235_line18", {"line235_line17"});
    links("line235_line19", {"line235_line5", "line235_line18"});
    links("line235_line20", {"line235_line7"});
    links("line235_line21", {"line235_line19", "line235_line20"});

    links("line301_line1", {"ID+DOB_year", "ID+rate"});
    // The date and preBankrupt fields are listed besides the amounts, because they decide whether
    // the bankruptcy incomes count at all.
    links("line301_line2", {"APPENDIX+preBankrupt", "APPENDIX+bankrupt_year", "APPENDIX+bankrupt_month",
                            "APPENDIX+bankrupt_day", "APPENDIX+inBankruptcyNetIncome",
                            "APPENDIX+postBankruptcyNetIncome", "T1+line236", "S3+line5230"});
    links("line301_line3", {"ID+rate"});
    links("line301_line4", {"line301_line2", "line301_line3"});
    links("line301_line5", {"line301_line4"});
    links("line301_line6", {"line301_line1", "line301_line5", "APPENDIX+bankruptRate"});

    links("line314_line1", {"T1+line115", "T4A+SPP_pension"});
    links("line314_line1_1", {"T1+line115_under65"});
    links("line314_line2", {"APPENDIX+line115_1", "APPENDIX+line115_1_1", "APPENDIX+line256_0"});
    links("line314_line5_1", {"line314_line2", "line314_line3", "line314_line4"});
    links("line314_line5", {"line314_line5_1"});
    links("line314_line6", {"line314_line1", "line314_line5"});
    links("line314_line6_1", {"line314_line1_1", "line314_line5"});
    links("line314_line7", {"T4RSP+pensionAmount", "T4RSP+pensionAmount1"});
    links("line314_line7_1", {"T4RSP+pensionAmount1"});
    links("line314_lineA", {"line314_line6", "line314_line7"});
    links("line314_lineA_1", {"line314_line6_1", "line314_line7_1"});

    links("line316_line1", {"ID+DOB_year", "ID+rate", "S1+claim316"});
    links("line316_line3", {"ID+rate"});
    links("line316_line4_1", {"line316_line2", "line316_line3"});
    links("line316_line4", {"line316_line4_1"});
    links("line316_line5", {"line316_line1", "line316_line4"});

    // The three columns have the same structure, so their links are built from the name prefix;
    // column 1 gives "line410_col1_line", to which the line number is added.
    for (const char* col : {"col1", "col2", "col3"}) {
      const std::string p = std::string("line410_") + col + "_line";
      // All three columns depend on the same contribution total, so a change to it concerns the
      // column it leaves as well as the one it enters.
      add_field_src(p + "1", "line409", "S1");
      add_field_src(p + "3", p + "1");
      add_field_src(p + "3", p + "2");
      add_field_src(p + "5", p + "3");
      add_field_src(p + "5", p + "4");
      add_field_src(p + "7", p + "5");
      add_field_src(p + "7", p + "6");
    }

    links("line452_line1", {"T1+line236", "S3+line5230"});
    links("line452_line2", {"ID+spouse_net_income", "APPENDIX+line5230"});
    links("line452_line3_1", {"line452_line1", "line452_line2"});
    links("line452_line3", {"line452_line3_1"});
    links("line452_line4", {"ID+adjusted_spouse_UCCB", "T1+adjusted_line117"});
    links("line452_line5", {"APPENDIX+line5537", "T1+line125"});
    links("line452_line6_1", {"line452_line4", "line452_line5"});
    links("line452_line6", {"line452_line6_1"});
    links("line452_line7", {"line452_line3", "line452_line6"});
    links("line452_line8", {"ID+spouse_UCCB_repayment", "T1+line213"});
    links("line452_line9", {"APPENDIX+line5538", "APPENDIX+line232_23"});
    links("line452_line10_1", {"line452_line8", "line452_line9"});
    links("line452_line10", {"line452_line10_1"});
    links("line452_line11", {"line452_line7", "line452_line10"});
    // line452_line12 is a source without a _cal; its value comes from the field table, like
    // line235_line16.
    links("line452_line13", {"line452_line11", "line452_line12"});
    links("line452_line14", {"T1+line215", "S1+line332"});
    links("line452_line15", {"line452_line13"});
    links("line452_line16", {"line452_line14", "line452_line15"});
  }
};

// Lists the methods that calculate a field. Fields that keep a starting value or are filled from
// outside the charts have no entry.
const CalcTable& FormWS::calcTable() const {
  // Static, so it is built on the first call and then shared by all FormWS objects; the returned
  // reference stays valid after the call.
  static const CalcTable t = {
      CALC(FormWS, instalment_line1),   CALC(FormWS, instalment_line2),   CALC(FormWS, instalment_line3),
      CALC(FormWS, instalment_line4_1), CALC(FormWS, instalment_line4),   CALC(FormWS, instalment_line5),

      CALC(FormWS, line235_line1),      CALC(FormWS, line235_line2),      CALC(FormWS, line235_line3),
      CALC(FormWS, line235_line4),      CALC(FormWS, line235_line5),      CALC(FormWS, line235_line6),
      CALC(FormWS, line235_line7),      CALC(FormWS, line235_line8),      CALC(FormWS, line235_line9),
      CALC(FormWS, line235_line10_1),   CALC(FormWS, line235_line10),     CALC(FormWS, line235_line11),
      CALC(FormWS, line235_line12),     CALC(FormWS, line235_line13),     CALC(FormWS, line235_line14_1),
      CALC(FormWS, line235_line14),     CALC(FormWS, line235_line15),     CALC(FormWS, line235_line17),
      CALC(FormWS, line235_line18),     CALC(FormWS, line235_line19),     CALC(FormWS, line235_line20),
      CALC(FormWS, line235_line21),

      CALC(FormWS, line301_line1),      CALC(FormWS, line301_line2),      CALC(FormWS, line301_line3),
      CALC(FormWS, line301_line4),      CALC(FormWS, line301_line5),      CALC(FormWS, line301_line6),

      CALC(FormWS, line314_line1),      CALC(FormWS, line314_line1_1),    CALC(FormWS, line314_line2),
      CALC(FormWS, line314_line5_1),    CALC(FormWS, line314_line5),      CALC(FormWS, line314_line6),
      CALC(FormWS, line314_line6_1),    CALC(FormWS, line314_line7),      CALC(FormWS, line314_line7_1),
      CALC(FormWS, line314_lineA),      CALC(FormWS, line314_lineA_1),

      CALC(FormWS, line316_line1),      CALC(FormWS, line316_line3),      CALC(FormWS, line316_line4_1),
      CALC(FormWS, line316_line4),      CALC(FormWS, line316_line5),

      CALC(FormWS, line410_col1_line1), CALC(FormWS, line410_col2_line1), CALC(FormWS, line410_col3_line1),
      CALC(FormWS, line410_col1_line3), CALC(FormWS, line410_col2_line3), CALC(FormWS, line410_col3_line3),
      CALC(FormWS, line410_col1_line5), CALC(FormWS, line410_col2_line5), CALC(FormWS, line410_col3_line5),
      CALC(FormWS, line410_col1_line7), CALC(FormWS, line410_col2_line7), CALC(FormWS, line410_col3_line7),

      CALC(FormWS, line452_line1),      CALC(FormWS, line452_line2),      CALC(FormWS, line452_line3_1),
      CALC(FormWS, line452_line3),      CALC(FormWS, line452_line4),      CALC(FormWS, line452_line5),
      CALC(FormWS, line452_line6_1),    CALC(FormWS, line452_line6),      CALC(FormWS, line452_line7),
      CALC(FormWS, line452_line8),      CALC(FormWS, line452_line9),      CALC(FormWS, line452_line10_1),
      CALC(FormWS, line452_line10),     CALC(FormWS, line452_line11),     CALC(FormWS, line452_line13),
      CALC(FormWS, line452_line14),     CALC(FormWS, line452_line15),     CALC(FormWS, line452_line16),
  };
  return t;
}

}  // namespace

// Registers the form type, not FormWS itself, under the name "WS". It stands outside the unnamed
// namespace but in the same source file, where FormWSs can still be seen.
QBL_REGISTER_FORM("WS", FormWSs);

}  // namespace qbl
