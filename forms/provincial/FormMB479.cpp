// Form "MB479": Manitoba credits. The personal tax credit and the education
// property tax credit on the family's adjusted net income, the seniors'
// school tax rebate, the school tax credit for homeowners, the part of these
// a person on social assistance keeps, the primary caregiver chart, the
// tuition and fertility credits and the credits of the business forms; the
// total is T1 line 479. Under multiple jurisdictions, for a person living
// elsewhere, only the credits that do not depend on living in Manitoba count.
//
// Built whole with the return: the claim that only one person of a couple
// makes is emptied by a return file before its values are read, so the form
// must be there when it is.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/numtext.h"
#include "forms/formkit.h"
#include "forms/provincial/creditforms.h"
#include "forms/provincial/familyincome.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- 2017 amounts

constexpr double kBasicCredit = 195;   // line 7, and the spouse's (line 9), the dependant's (line 13)
// Some field labels repeat these amounts as plain text, such as "$113 each", "$62 each" and
// "multiplied by 1%". The labels don't follow the constants, so a new tax year needs both changed.
constexpr double kSeniorCredit = 113;  // the age credits, the spouse's disability, each count of line 6095
constexpr double kCountUnit2 = 62;     // line 6097
constexpr double kCountUnit3 = 26;     // line 6099
constexpr double kIncomeReduction = 0.01;
constexpr double kRentShare = 0.2;
constexpr double kSeniorsBase = 1100;
constexpr double kPropertyCreditMax = 700;
constexpr double kSchoolTaxMax = 470;
constexpr double kHomeownerMax = 175;
constexpr double kHomeownerThreshold = 15000;
constexpr double kHomeownerStep = 100;  // 2 taken off for each whole 100 above the threshold
constexpr double kHomeownerStepCut = 2;
constexpr int kHomeownerMinAge = 55;
// Ages are judged by year of birth alone: with a tax year of 2017, someone born at any time in
// 1952 counts as 65.
constexpr int kSeniorAge = 65;
// Social assistance: the share of the credits kept, at most 101 % as the form states it.
constexpr double kAssistanceShareMax = 1.01;
// Serves twice: it is the credit of one care recipient for a full year and also the ceiling for
// the whole chart.
constexpr double kCaregiverMax = 1400;
constexpr double kDaysInYear = 365;
// Drives the loops that add up the chart and declare its sources. The rows in the field table and
// the credit entries in the calculation table are written out one by one, so a sixth row must be
// added there as well.
constexpr int kCaregiverRows = 5;
constexpr double kTuitionRate = 0.05;
// This limit and the fertility limit below cap the credit after the rate is applied, not the
// expenses entered.
constexpr double kTuitionMax = 500;
constexpr double kFertilityRate = 0.4;
constexpr double kFertilityMax = 8000;
constexpr double kNutrientRate = 0.1;

constexpr FieldDef money(const char* name, const char* label, const char* line, int page, int dec = -1,
                         const char* start = nullptr) {
  return {name, FT_MONEY, label, line, page, 0, dec, start};
}
// The tick boxes are text fields too, so the calculations test them for being filled in, not for a
// number.
constexpr FieldDef box(const char* name, const char* label, const char* line, int page) {
  return {name, FT_TEXT, label, line, page, 0, -1, nullptr};
}
constexpr FieldDef count(const char* name, const char* label, const char* line, int page) {
  return {name, FT_NUMBER, label, line, page, 0, -1, nullptr};
}
constexpr FieldDef percent(const char* name, const char* label, const char* line, int page, int dec,
                           const char* start) {
  return {name, FT_PERCENT, label, line, page, 0, dec, start};
}

// One residence of the year: two address lines, months, rent, who was paid
// and the roll number.
#define QBL_MB479_RESIDENCE(r)                                                                           \
  headed("Residence " #r, box("residence" #r "_address1", "Address (line 1)", "", 2)),                   \
      box("residence" #r "_address2", "Address (line 2)", "", 2),                                        \
      count("residence" #r "_num_of_month", "Number of months", "", 2),                                  \
      innerColumn(money("residence" #r "_rent", "Rent or property tax paid", "", 2)),                    \
      box("residence" #r "_individual", "Paid to an individual", "", 2),                                 \
      box("residence" #r "_landlord", "Name of the landlord or municipality", "", 2),                    \
      box("residence" #r "_roll_number", "Roll number", "", 2)

// One row of the primary caregiver chart: the care recipient, the days of
// care and the row's credit.
#define QBL_MB479_CARE(r)                                                                                \
  box("name" #r, "Name of the care recipient", "", 4), count("day" #r, "Number of days of care", "", 4), \
      innerColumn(money("credit" #r, "Credit for the care recipient", "", 4))

// The names here are the keys by which the rules, the source links and the calculation methods
// find a field, all as plain strings. Renaming one means changing it in those places too, and in
// other forms that read it. The first caregiver row is written out instead of using the macro,
// because the heading has to wrap its first field.
constexpr FieldDef kFields[] = {
    // ---- page 1: adjusted family net income and the personal tax credit
    headed("Adjusted family net income: you",
           innerColumn(money("col1_line1", "Net income (line 236)", "1", 1))),
    innerColumn(money("col1_line2", "UCCB and RDSP repayments (lines 213 and 232)", "2", 1)),
    innerColumn(money("col1_line3", "Line 1 plus line 2", "3", 1)),
    innerColumn(money("col1_line4", "UCCB and RDSP income (lines 117 and 125)", "4", 1)),
    innerColumn(money("col1_line5", "Adjusted net income: line 3 minus line 4 (if negative, enter \"0\")", "5", 1)),
    headed("Adjusted family net income: your spouse or common-law partner",
           innerColumn(money("col2_line1", "Net income", "1", 1))),
    innerColumn(money("col2_line2", "UCCB and RDSP repayments", "2", 1)),
    innerColumn(money("col2_line3", "Line 1 plus line 2", "3", 1)),
    innerColumn(money("col2_line4", "UCCB and RDSP income", "4", 1)),
    innerColumn(money("col2_line5", "Adjusted net income: line 3 minus line 4 (if negative, enter \"0\")", "5", 1)),
    outerColumn(money("line6", "Adjusted family net income: add both amounts on line 5", "6", 1)),
    box("line6089", "You and your spouse lived apart involuntarily for medical reasons", "6089", 1),
    box("line6089_1", "You and your spouse lived apart involuntarily for work or study", "", 1),
    box("line6089_2", "You and your spouse lived apart involuntarily for another reason", "", 1),
    box("spouse_in_prison", "Your spouse or common-law partner was confined to a prison for 90 days or more", "", 1),
    headed("Personal tax credit", innerColumn(money("line7", "Basic credit", "7", 1))),
    innerColumn(money("line8", "Age credit (65 or older)", "8", 1)),
    innerColumn(money("line9", "Spouse or common-law partner credit", "9", 1)),
    innerColumn(money("line10", "Age credit of your spouse or common-law partner (65 or older)", "10", 1)),
    innerColumn(money("line11", "Disability credit of your spouse or common-law partner", "11", 1)),
    innerColumn(money("line6090", "Add lines 9, 10 and 11", "6090", 1, 0)),
    noRow(money("line6090_1", "Amount from line 6090", "", 1)),
    innerColumn(money("line13", "Eligible dependant credit", "13", 1)),
    innerColumn(count("line6095", "Number of dependants claimed for the disability or infirm amount ($113 each)",
                      "6095", 1)),
    innerColumn(money("line6095_1", "Line 6095 multiplied by $113", "", 1)),
    innerColumn(count("line6097", "Number of dependent children ($62 each)", "6097", 1)),
    innerColumn(money("line6097_1", "Line 6097 multiplied by $62", "", 1)),
    innerColumn(count("line6099", "Number of dependants with a disability ($26 each)", "6099", 1)),
    innerColumn(money("line6099_1", "Line 6099 multiplied by $26", "", 1)),
    outerColumn(money("line6105", "Total personal credits", "6105", 1, 0)),
    noRow(money("line18_1", "Adjusted family net income (line 6)", "", 1)),
    outerColumn(money("line18", "Line 6 multiplied by 1%", "18", 1)),
    outerColumn(money("line19", "Personal tax credit: line 6105 minus line 18 (if negative, enter \"0\")", "19", 1)),
    // ---- page 2: education property tax credit and the seniors' school tax rebate
    QBL_MB479_RESIDENCE(1),
    QBL_MB479_RESIDENCE(2),
    QBL_MB479_RESIDENCE(3),
    QBL_MB479_RESIDENCE(4),
    headed("Education property tax credit", innerColumn(money("line6110", "Rent paid", "6110", 2, 0))),
    innerColumn(money("line6110_1", "Line 6110 multiplied by 20%", "", 2)),
    innerColumn(money("line6112", "Net school and property taxes paid", "6112", 2, 0)),
    innerColumn(money("line6114", "Education property tax credit advance received (maximum $700)", "6114", 2, 0)),
    outerColumn(money("line6116", "Total occupancy cost", "6116", 2, 0)),
    innerColumn(money("line24", "Basic deduction", "24", 2, -1, "250")),
    outerColumn(money("line25", "Line 6116 minus line 24 (if negative, enter \"0\")", "25", 2)),
    innerColumn(money("line26", "Seniors' base amount", "26", 2, -1, amountText<kSeniorsBase>)),
    noRow(money("line27_1", "Adjusted family net income (line 6)", "", 2)),
    innerColumn(money("line27", "Line 6 multiplied by 1%", "27", 2)),
    innerColumn(money("line28", "Line 26 minus line 27 (if negative, enter \"0\")", "28", 2)),
    innerColumn(money("line29", "Maximum credit: $700, or line 28 if more and you or your spouse are 65 or older",
                      "29", 2)),
    outerColumn(money("line30", "Line 25 or line 29, whichever is less", "30", 2)),
    innerColumn(money("line31", "Advance received (line 6114)", "31", 2)),
    outerColumn(money("line32", "Education property tax credit: line 30 minus line 31 (if negative, enter \"0\")",
                      "32", 2)),
    headed("Seniors' school tax rebate",
           innerColumn(money("line6106", "School taxes on your principal residence", "6106", 2))),
    innerColumn(money("line34", "Amount from line 30", "34", 2)),
    innerColumn(money("line35", "Line 6106 minus line 34 (between $0 and $470)", "35", 2)),
    innerColumn(money("line36", "Adjusted family net income (line 6)", "36", 2)),
    innerColumn(money("line37", "Income threshold", "37", 2, -1, "40000")),
    innerColumn(money("line38", "Line 36 minus line 37 (if negative, enter \"0\")", "38", 2)),
    innerColumn(percent("line39", "Rate", "39", 2, -1, "2")),
    noRow(money("line40_1", "Line 38 multiplied by line 39", "", 2)),
    innerColumn(money("line40", "Line 38 multiplied by line 39", "40", 2)),
    noRow(money("line41_1", "Line 35 minus line 40", "", 2)),
    outerColumn(money("line41", "Seniors' school tax rebate: line 35 minus line 40 (if negative, enter \"0\")", "41",
                      2)),
    outerColumn(money("line42", "Add lines 32 and 41", "42", 2)),
    // ---- page 3: school tax credit for homeowners, assistance, caregiver, tuition, fertility, business credits
    headed("School tax credit for homeowners", outerColumn(money("line43", "Amount from line 42", "43", 3))),
    innerColumn(money("line6120", "Income-tested school tax credit (55 or older)", "6120", 3, 0)),
    innerColumn(money("line6122", "School taxes paid", "6122", 3, 0)),
    innerColumn(money("line46", "Deduction", "46", 3, -1, "160")),
    innerColumn(money("line47", "Line 6122 minus line 46 (if negative, enter \"0\")", "47", 3)),
    innerColumn(money("line48", "Seniors' school tax rebate (line 41)", "48", 3)),
    noRow(money("line49_1", "Line 47 minus line 48", "", 3)),
    innerColumn(money("line49", "Line 47 minus line 48 (if negative, enter \"0\")", "49", 3)),
    innerColumn(money("line50", "Amount from line 25", "50", 3)),
    innerColumn(money("line51", "Amount from line 30", "51", 3)),
    noRow(money("line52_1", "Line 50 minus line 51", "", 3)),
    innerColumn(money("line52", "Line 50 minus line 51 (if negative, enter \"0\")", "52", 3)),
    outerColumn(money("line6124", "School tax credit for homeowners: the least of lines 6120, 49 and 52", "6124", 3,
                      0)),
    outerColumn(money("line54", "Add lines 43 and 6124", "54", 3)),
    innerColumn(money("line6126", "Shelter benefit received (forms RENTASST)", "6126", 3, 0)),
    outerColumn(money("line56", "Line 54 minus line 6126 (if negative, enter \"0\")", "56", 3)),
    outerColumn(money("line57", "Personal tax credit (line 19)", "57", 3)),
    outerColumn(money("line58", "Add lines 56 and 57", "58", 3)),
    headed("Social assistance",
           box("MBBenefit", "You received Manitoba social assistance for the entire year", "", 3)),
    innerColumn(percent("line6130", "Percentage of line 58 allowed", "6130", 3, 2, nullptr)),
    outerColumn(money("line60", "Line 58 multiplied by the percentage on line 6130", "60", 3)),
    outerColumn(money("line6125", "Primary caregiver tax credit (chart on page 4)", "6125", 3, 2)),
    outerColumn(money("line62", "Add lines 60 and 6125", "62", 3)),
    headed("Tuition fee income tax rebate",
           innerColumn(money("line6145_2", "Tuition fees for the rebate, when less than line 320 of Schedule 11", "",
                             3))),
    innerColumn(money("line6145", "Tuition fees for the rebate", "6145", 3)),
    outerColumn(money("line6145_1", "Tuition fee income tax rebate: 5% of line 6145 (maximum $500)", "", 3)),
    outerColumn(money("line64", "Add lines 62 and the tuition fee income tax rebate", "64", 3)),
    headed("Fertility treatment tax credit",
           innerColumn(money("line6146", "Eligible fertility treatment expenses", "6146", 3))),
    outerColumn(money("line6146_1", "Fertility treatment tax credit: 40% of the expenses (maximum $8,000)", "", 3)),
    noRow(money("line6146_2", "Eligible fertility treatment expenses", "", 3)),
    outerColumn(money("line66", "Add lines 64 and the fertility treatment tax credit", "66", 3)),
    headed("Other credits",
           outerColumn(money("line6131", "Co-operative education and apprenticeship tax credit", "6131", 3, 2))),
    outerColumn(money("line68", "Add lines 66 and 6131", "68", 3)),
    outerColumn(money("line6134", "Odour-control tax credit (form T4164)", "6134", 3, 2)),
    outerColumn(money("line70", "Add lines 68 and 6134", "70", 3)),
    innerColumn(money("line6136", "Eligible nutrient management expenses", "6136", 3)),
    outerColumn(money("line6136_1", "Nutrient management tax credit: line 6136 multiplied by 10%", "", 3)),
    outerColumn(money("line72", "Add lines 70 and the nutrient management tax credit", "72", 3)),
    // ---- page 4: further credits, the total and the caregiver chart
    headed("Further credits", outerColumn(money("line73", "Amount from line 72", "73", 4))),
    innerColumn(money("line6138", "Green energy equipment tax credit: equipment you bought", "6138", 4, 2)),
    innerColumn(money("line6139", "Green energy equipment tax credit: equipment you installed", "6139", 4, 2)),
    noRow(money("line76_1", "Add lines 6138 and 6139", "", 4)),
    outerColumn(money("line76", "Green energy equipment tax credit", "76", 4)),
    outerColumn(money("line77", "Add lines 73 and 76", "77", 4)),
    outerColumn(money("line6143", "Book publishing tax credit (form T1299)", "6143", 4)),
    outerColumn(money("line79", "Add lines 77 and 6143", "79", 4)),
    outerColumn(money("line6148", "Cultural industries printing tax credit", "6148", 4)),
    outerColumn(money("line81", "Add lines 79 and 6148", "81", 4)),
    outerColumn(money("line6135", "Community enterprise development tax credit (form T1256)", "6135", 4)),
    outerColumn(money("line83", "Add lines 81 and 6135", "83", 4)),
    outerColumn(money("line6137", "Employee share purchase tax credit (form T1256-2)", "6137", 4)),
    outerColumn({"line85", FT_MONEY, "Manitoba credits: add lines 83 and 6137 (enter on line 479 of your return)",
                 "85", 4}),
    headed("Primary caregiver tax credit", box("name1", "Name of the care recipient", "", 4)),
    count("day1", "Number of days of care", "", 4),
    innerColumn(money("credit1", "Credit for the care recipient", "", 4)),
    QBL_MB479_CARE(2),
    QBL_MB479_CARE(3),
    QBL_MB479_CARE(4),
    QBL_MB479_CARE(5),
    outerColumn(money("primary_credit", "Total of the chart (maximum $1,400)", "", 4)),
};
#undef QBL_MB479_RESIDENCE
#undef QBL_MB479_CARE

// The adjusted family net income, lines 1 to 5: your net income (line 1)
// counts the income around a bankruptcy, and the spouse's is taken whole.
using Family = FamilyIncomeChart<1, FamilyTerms{.spouseLess5230 = false, .ownNetIncome = true}>;

// The other lines that only add, take off, copy or take a share.
constexpr Rule kRules[] = {
    {"line6090", RuleOp::Sum, {"line9", "line10", "line11"}},
    {"line6090_1", RuleOp::Sum, {"line6090"}},
    {"line6095_1", RuleOp::Sum, {"line6095"}, kSeniorCredit},
    {"line6097_1", RuleOp::Sum, {"line6097"}, kCountUnit2},
    {"line6099_1", RuleOp::Sum, {"line6099"}, kCountUnit3},
    {"line18_1", RuleOp::Sum, {"line6"}},
    {"line18", RuleOp::Sum, {"line18_1"}, kIncomeReduction},
    {"line19", RuleOp::Net, {"line6105", "line18"}},
    {"line6110_1", RuleOp::Sum, {"line6110"}, kRentShare},
    {"line6116", RuleOp::Sum, {"line6110_1", "line6112", "line6114"}},
    {"line25", RuleOp::Net, {"line6116", "line24"}},
    {"line27_1", RuleOp::Sum, {"line6"}},
    {"line27", RuleOp::Sum, {"line27_1"}, kIncomeReduction},
    {"line28", RuleOp::Net, {"line26", "line27"}},
    {"line31", RuleOp::Sum, {"line6114"}},
    {"line32", RuleOp::Net, {"line30", "line31"}},
    {"line34", RuleOp::Sum, {"line30"}},
    {"line36", RuleOp::Sum, {"line6"}},
    {"line38", RuleOp::Net, {"line36", "line37"}},
    {"line40_1", RuleOp::Product, {"line38", "line39"}},
    {"line40", RuleOp::Sum, {"line40_1"}},
    {"line41_1", RuleOp::Net, {"line35", "line40"}},
    {"line41", RuleOp::Sum, {"line41_1"}},
    {"line42", RuleOp::Sum, {"line32", "line41"}},
    {"line43", RuleOp::Sum, {"line42"}},
    {"line47", RuleOp::Net, {"line6122", "line46"}},
    {"line48", RuleOp::Sum, {"line41"}},
    {"line49_1", RuleOp::Net, {"line47", "line48"}},
    {"line49", RuleOp::Sum, {"line49_1"}},
    {"line50", RuleOp::Sum, {"line25"}},
    {"line51", RuleOp::Sum, {"line30"}},
    {"line52_1", RuleOp::Net, {"line50", "line51"}},
    {"line52", RuleOp::Sum, {"line52_1"}},
    {"line54", RuleOp::Sum, {"line43", "line6124"}},
    {"line56", RuleOp::Net, {"line54", "line6126"}},
    {"line57", RuleOp::Sum, {"line19"}},
    {"line58", RuleOp::Sum, {"line56", "line57"}},
    {"line6125", RuleOp::Sum, {"primary_credit"}},
    {"line62", RuleOp::Sum, {"line60", "line6125"}},
    {"line64", RuleOp::Sum, {"line62", "line6145_1"}},
    {"line6146_2", RuleOp::Sum, {"line6146"}},
    {"line66", RuleOp::Sum, {"line64", "line6146_1"}},
    {"line68", RuleOp::Sum, {"line66", "line6131"}},
    {"line6134", RuleOp::Sum, {creditSource<"MB479+line6134">}},
    {"line70", RuleOp::Sum, {"line68", "line6134"}},
    {"line6136_1", RuleOp::Sum, {"line6136"}, kNutrientRate},
    {"line72", RuleOp::Sum, {"line70", "line6136_1"}},
    {"line73", RuleOp::Sum, {"line72"}},
    {"line76_1", RuleOp::Sum, {"line6138", "line6139"}},
    {"line76", RuleOp::Sum, {"line76_1"}},
    {"line77", RuleOp::Sum, {"line73", "line76"}},
    {"line6143", RuleOp::Sum, {creditSource<"MB479+line6143">}},
    {"line79", RuleOp::Sum, {"line77", "line6143"}},
    {"line81", RuleOp::Sum, {"line79", "line6148"}},
    {"line6135", RuleOp::Sum, {creditSource<"MB479+line6135">}},
    {"line83", RuleOp::Sum, {"line81", "line6135"}},
    {"line6137", RuleOp::Sum, {creditSource<"MB479+line6137">}},
};

// The two names built here must match those the caregiver rows use in the field table: row 3 gives
// "day3" and "credit3".
std::string dayField(int row) { return "day" + std::to_string(row); }
std::string creditField(int row) { return "credit" + std::to_string(row); }

class FormMB479 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // Gives the form its starting state. The basic credit is claimed from the outset, so a person
  // living alone needs no entry for it; for a couple, Form_Change withdraws a second claim.
  void init_value() override {
    // Cleared for other work (New, Open): nothing computed for an earlier
    // client stays, also when this form is not computed for the next one.
    if (eng().clearing) emptyComputed();
    // The claim is stored anew, so that the lines it gives follow it even
    // when it held the same amount.
    if (FieldData* claim = fieldDatas.find("line7")) {
      claim->setFieldValue("");
      claim->setFieldValue(formatFixed(kBasicCredit, 0));
    }
    // The seniors' base is stored anew too: line 28 follows it even when no
    // income ever changes line 27.
    if (FieldData* base = fieldDatas.find("line26")) {
      // Must be a copy, since the next line empties the field it is taken from. Putting back the
      // text that was there, rather than the constant, keeps a base amount that differs from the
      // preset.
      const std::string start = base->value;
      base->setFieldValue("");
      base->setFieldValue(start);
    }
    // An entered zero is told apart from an empty line.
    for (const char* name : {"line6114", "line6145_2"})
      if (FieldData* f = fieldDatas.find(name)) f->noAutoClear = true;
  }

  // Rounds the typed text to cents before comparing, so 700.004 counts as 700.00 and passes, while
  // 700.005 becomes 700.01 and is refused. An empty refusal lets the value through.
  ValueRefusal valueRefusal(const FieldData& f, std::string_view text) const override {
    if (f.fieldName == "line6114" && roundTextHalfAway(text, 2) > kPropertyCreditMax)
      return {"Line 6114 can't be greater than $700."};
    return {};
  }
  bool form_validate(FieldData& f) override;
  int printNum() override { return 0; }
  void Form_Change(FieldData& f) override;

  // ---- readers
  bool filled(std::string_view field, std::string_view form = {}) const { return !ftext(field, form).empty(); }
  bool married() const { return filled("married", "ID") || filled("common_law", "ID"); }
  // Covers a marriage or common-law union that began in the year and had ended by death: the
  // person is marked widowed, so married() alone would miss the couple.
  bool marriedInYear() const {
    return filled("widowed", "ID") &&
           (filled("marriedThisYear", "APPENDIX") || filled("commonLawThisYear", "APPENDIX"));
  }
  // The spouse amount may have been claimed by either person of the couple; both marks count
  // alike.
  bool spouseClaimed() const { return filled("claim303", "S1") || filled("spouse_claim303", "S1"); }
  bool livedApart() const { return filled("line6089") || filled("line6089_1") || filled("line6089_2"); }
  // A year of birth as a whole year; none entered counts as the tax year.
  double birthYear(std::string_view field) const {
    // The fraction is dropped so that the result compares cleanly with whole years.
    const double y = std::trunc(fv(field, "ID"));
    // Without this, a missing year would read as 0, fall below the cut-off of 1952 for a 2017
    // return and make the person a senior. Taken as 2017 it fails the test.
    return y == 0 ? Engine::currTaxYear : y;
  }

  // ---- adjusted family net income
  void col1_line1_cal() {
    // The floor of zero is applied to the total, not to the parts, so a loss in one period offsets
    // income in another: 10,000 before, a loss of 15,000 during and 3,000 after the bankruptcy
    // give -2,000, stored as 0.
    double v = fv("line236", "T1");
    if (filled("preBankrupt", "APPENDIX"))
      v += fv("inBankruptcyNetIncome", "APPENDIX") + fv("postBankruptcyNetIncome", "APPENDIX");
    result(std::max(0.0, v));
  }
  void line6_cal() {
    const bool abroad = filled("spouseNonResident", "APPENDIX");
    // Someone widowed in the year they married counts as having a spouse here only when the spouse
    // amount was claimed; a person married at year end needs no such claim.
    const bool spouse = married() || (marriedInYear() && spouseClaimed());
    const bool apart = livedApart();
    double v = fv("col1_line5");
    if (!abroad && spouse && !apart) v += fv("col2_line5");
    result(v);
  }

  // ---- personal tax credit
  void line8_cal() {
    // The age test is left to the worksheet: any age amount there, however small, earns the full
    // 113. If the basic credit was given up to the spouse, this credit goes with it.
    if (fv("line301_line1", "WS") != 0 && fv("line7") != 0) return result(kSeniorCredit);
    resultText("0");
  }
  void line9_cal();
  void line10_cal() {
    const double year = fv("spouse_DOB_year", "ID");
    if (fv("line9") != 0 && year != 0 && year <= Engine::currTaxYear - kSeniorAge) return result(kSeniorCredit);
    resultText("0");
  }
  void line11_cal() {
    if (fv("line9") != 0 && fv("line6071", "MB428") != 0) return result(kSeniorCredit);
    resultText("0");
  }
  void line13_cal() {
    if (fv("line7") != 0 && fv("line5816", "MB428") != 0) return result(kBasicCredit);
    resultText("0");
  }
  void line6105_cal() {
    result(fv("line7") + fv("line8") + fv("line6090_1") + fv("line13") + fv("line6095_1") + fv("line6097_1") +
           fv("line6099_1"));
  }

  // ---- education property tax credit and the seniors' school tax rebate
  void line29_cal() {
    const double senior = Engine::currTaxYear - kSeniorAge;
    // One person of 65 or older is enough. A birth year not entered counts as the tax year and so
    // can't qualify on its own.
    const bool older = birthYear("DOB_year") <= senior || birthYear("spouse_DOB_year") <= senior;
    result(older ? std::max(kPropertyCreditMax, fv("line28")) : kPropertyCreditMax);
  }
  void line30_cal() { result(std::min(fv("line25"), fv("line29"))); }
  void line35_cal() { result(std::clamp(fv("line6106") - fv("line34"), 0.0, kSchoolTaxMax)); }

  // ---- school tax credit for homeowners
  void line6120_cal() {
    const double year = fv("DOB_year", "ID");
    if (fv("line6122") == 0 || year > Engine::currTaxYear - kHomeownerMinAge) return resultText("0");
    // Income below the threshold gives zero here, so it can't raise the credit above 175.
    const double above = std::max(0.0, fv("line6") - kHomeownerThreshold);
    // Part of a hundred costs nothing. An income of 17,250 is 2,250 above the threshold, which is
    // 22 whole hundreds, so 44 comes off and 131 is left. At 23,700 the credit is 1, and from
    // 23,800 the floor holds it at 0.
    result(std::max(0.0, kHomeownerMax - kHomeownerStepCut * std::trunc(above / kHomeownerStep)));
  }
  void line6124_cal() { result(std::min({fv("line6120"), fv("line49"), fv("line52")})); }
  void line6126_cal() { result(fieldSumValue("shelter_benefit", "RENTASST")); }

  // ---- social assistance
  void line6130_cal() {
    const bool couple = married();
    if (!couple && fv("line145", "T1") == 0) return result(100);
    double share = fv("box14", "T5007");
    // The share is a fraction up to here, 1 being the whole. With no share on the slip, the mark
    // for assistance during the entire year decides between 1.01 and 1.
    if (share == 0) share = filled("MBBenefit") ? kAssistanceShareMax : 1.0;
    // Turned into a percentage at the end: a share of 0.4 is stored as 40, and anything above 1.01
    // as 101.
    result(100 * std::min(share, kAssistanceShareMax));
  }
  void line60_cal() {
    if (filled("MBBenefit")) return resultText("0");
    result(fv("line58") * fv("line6130"));
  }

  // ---- primary caregiver chart
  template <int Row>
  void credit_cal() {
    // Pays by the day: 73 days give 73 / 365 of 1,400, which is 280. No limit is set here;
    // form_validate refuses more than 365 days, which holds a row to 1,400.
    result(fv(dayField(Row)) / kDaysInYear * kCaregiverMax);
  }
  void primary_credit_cal() {
    double sum = 0;
    for (int r = 1; r <= kCaregiverRows; ++r) sum += fv(creditField(r));
    // The ceiling is for all recipients together. One full year and one of 73 days add up to
    // 1,680, and 1,400 is credited.
    result(std::min(kCaregiverMax, sum));
  }

  // ---- tuition and fertility
  void line6145_cal() {
    if (fv("line6086", "MB428") != 0) return resultText("0");
    const double tuition = fv("line320", "S11");
    fv("line6145_2");  // the declared read; whether it shows a value decides
    const FieldData* entered = fieldDatas.find("line6145_2");
    // The entry can lower the tuition but not raise it. With 6,000 on Schedule 11, an entry of
    // 4,000 gives 4,000, one of 9,000 gives 6,000 and an entered 0 gives 0, while an empty field
    // leaves 6,000. The displayed text is tested because the number is 0 both for an empty field
    // and for an entered zero, which is also why init_value sets noAutoClear on it.
    if (entered && !entered->dispValue.empty()) return result(std::min(tuition, entered->numValue));
    result(tuition);
  }
  void line6145_1_cal() {
    // The limit comes last and isn't scaled by the bankruptcy rate. At a rate of 1, tuition of
    // 6,000 gives 300 and 12,000 gives 600, cut to 500; at a rate of 0.5 it takes 20,000 to reach
    // the limit.
    result(std::min(kTuitionMax, fv("line6145") * kTuitionRate * fv("bankruptRate", "APPENDIX")));
  }
  void line6146_1_cal() {
    // Built like the tuition rebate. At a rate of 1, expenses of 15,000 give 6,000, and from
    // 20,000 on the limit of 8,000 holds.
    result(std::min(kFertilityMax, fv("line6146_2") * kFertilityRate * fv("bankruptRate", "APPENDIX")));
  }

  // ---- the total
  void line85_cal() {
    if (province() == "MB") return result(fv("line83") + fv("line6137"));
    result(fv("line6131") + fv("line6134") + fv("line6135") + fv("line6137"));
  }
};

void FormMB479::line9_cal() {
  const bool spouseAmount = spouseClaimed();
  const bool spouse = married() || marriedInYear();
  const bool basic = fv("line7") != 0;
  // Stays true for a couple living together; the further proof below is asked only of those living
  // apart.
  bool transfer = true;
  if (livedApart()) {
    const bool s2 = (fv("line5902", "MB(S2)") != 0 || fv("line5907", "MB(S2)") != 0) &&
                    fv("line5", "MB(S2)") > fv("line5912_1", "MB(S2)");
    transfer = fv("line5812", "MB428") != 0 || s2;
  }
  const bool abroad = filled("spouseNonResident", "APPENDIX");
  const bool prison = filled("spouse_in_prison");
  // A spouse's net income of zero shows blank: no income of record, no credit.
  fv("spouse_net_income", "ID");  // the declared read
  const FieldData* income = eng().findField("spouse_net_income", "ID", 0, taxpayer().index);
  // A field that isn't found counts like a blank one and gives no credit.
  const bool incomeShown = income && !income->dispValue.empty();
  const bool dependant = fv("line13") != 0;
  if (spouseAmount && spouse && basic && transfer && !abroad && !prison && incomeShown && !dependant)
    return result(kBasicCredit);
  resultText("0");
}

// Judges the text about to be stored, held in validValue, not the value the field has now.
// Returning false refuses the entry, after the reason has been set as the message.
bool FormMB479::form_validate(FieldData& f) {
  Engine& e = eng();
  const int ret = taxpayer().index;
  const std::string& name = f.fieldName;
  const bool clearing = e.validValue.empty();  // taking an entry back is always allowed
  auto refuse = [&](const std::string& message) {
    e.setMsgBox(message);
    return false;
  };
  if ((name == "line6089" || name == "line6089_1" || name == "line6089_2") && !clearing &&
      !e.getText("spouseNonResident", "APPENDIX", 0, ret).empty())
    return refuse(
        "You've indicated on form APPENDIX that your spouse is non-resident therefore you can't enter line 6089.");
  if (name == "line6114" && !clearing) {
    if (!e.getText("noMBAssistance", "APPENDIX", 0, ret).empty())
      return refuse(
          "You've indicated on form APPENDIX that no provincial assistance received (line 9914) therefore you can't "
          "enter line 6114.");
  }
  // The prefix catches day1 to day5 in one test. Another field whose name begins with "day" would
  // come under this limit too.
  if (name.starts_with("day") && leadingNumber(e.validValue) > kDaysInYear)
    return refuse("Can't be more than " + formatFixed(kDaysInYear, 0) + " days.");
  return true;
}

void FormMB479::Form_Change(FieldData& f) {
  Engine& e = eng();
  if (f.fieldName != "line7" || f.numValue == 0 || e.taxpayerNumber != 2) return;
  // The two people of a return have the indexes 0 and 1, so this gives the other one.
  const int other = 1 - taxpayer().index;
  // Living apart, the claim stands unless the spouse claimed the family tax benefit's spouse amount.
  bool apart = false;
  for (const char* box : {"line6089", "line6089_1", "line6089_2"})
    if (const FieldData* b = fieldDatas.find(box); b && !b->value.empty()) apart = true;
  if (apart && e.getNum("line2", "MB428", 0, other) == 0) return;
  // With no claim on the spouse's form there is no conflict and this one stands.
  if (e.getNum("line7", "MB479", 0, other) == 0) return;
  e.MsgBox("You cannot claim the credit since your spouse has claimed.");
  f.setFieldValue("0");
}

// Adds to the form the declarations of which fields each calculated line depends on. A method
// above that starts reading another field needs it listed here too, or the line may keep an old
// value when that field changes.
class FormMB479s : public FormTypeOf<FormMB479> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    // The chart and the rules declare their own sources, so a new rule needs nothing more here.
    // The links below are for the lines worked out by methods.
    Family::declare(*this);
    declareRows<Rule>(*this, kRules);
    links("col1_line1", {"T1+line236", "APPENDIX+preBankrupt", "APPENDIX+inBankruptcyNetIncome",
                         "APPENDIX+postBankruptcyNetIncome"});
    links("line6", {"col1_line5", "col2_line5", "APPENDIX+spouseNonResident", "ID+married", "ID+common_law",
                    "ID+widowed", "APPENDIX+marriedThisYear", "APPENDIX+commonLawThisYear", "S1+claim303",
                    "S1+spouse_claim303", "line6089", "line6089_1", "line6089_2"});
    links("line8", {"WS+line301_line1", "line7"});
    // Names the sources of every condition, also those a given run may skip, such as the MB(S2)
    // lines when the couple lives together. Otherwise a condition that starts to matter later
    // would go unnoticed.
    links("line9", {"S1+claim303", "S1+spouse_claim303", "ID+married", "ID+common_law", "ID+widowed",
                    "APPENDIX+marriedThisYear", "APPENDIX+commonLawThisYear", "line7", "line6089", "line6089_1",
                    "line6089_2", "MB428+line5812", "MB(S2)+line5902", "MB(S2)+line5907", "MB(S2)+line5",
                    "MB(S2)+line5912_1", "APPENDIX+spouseNonResident", "spouse_in_prison", "ID+spouse_net_income",
                    "line13"});
    links("line10", {"line9", "ID+spouse_DOB_year"});
    links("line11", {"line9", "MB428+line6071"});
    links("line13", {"line7", "MB428+line5816"});
    links("line6105", {"line7", "line8", "line6090_1", "line13", "line6095_1", "line6097_1", "line6099_1"});
    links("line29", {"ID+DOB_year", "ID+spouse_DOB_year", "line28"});
    links("line30", {"line25", "line29"});
    links("line35", {"line6106", "line34"});
    links("line6120", {"line6122", "ID+DOB_year", "line6"});
    links("line6124", {"line6120", "line49", "line52"});
    links("line6126", {"RENTASST+shelter_benefit"});
    links("line6130", {"ID+married", "ID+common_law", "T1+line145", "T5007+box14", "MBBenefit"});
    links("line60", {"MBBenefit", "line58", "line6130"});
    for (int r = 1; r <= kCaregiverRows; ++r) {
      add_field_src(creditField(r), dayField(r));
      add_field_src("primary_credit", creditField(r));
    }
    links("line6145", {"MB428+line6086", "S11+line320", "line6145_2"});
    links("line6145_1", {"line6145", "APPENDIX+bankruptRate"});
    links("line6146_1", {"line6146_2", "APPENDIX+bankruptRate"});
    // Both branches of the total are covered, and the province field is listed because a change of
    // province switches between them.
    links("line85", {"line83", "line6137", "line6131", "line6134", "line6135", "ID+dec31_province_internal"});
  }
};

// Built once, on the first call, and shared by all forms of this type, so the entries must hold
// nothing that belongs to one return. The form to work on is passed in at each call.
const CalcTable& FormMB479::calcTable() const {
  static const CalcTable t = calcTableWithChart<FormMB479, kRules, Family>(
      CALC(FormMB479, col1_line1), CALC(FormMB479, line6), CALC(FormMB479, line8),
      CALC(FormMB479, line9), CALC(FormMB479, line10), CALC(FormMB479, line11), CALC(FormMB479, line13),
      CALC(FormMB479, line6105), CALC(FormMB479, line29), CALC(FormMB479, line30), CALC(FormMB479, line35),
      CALC(FormMB479, line6120), CALC(FormMB479, line6124), CALC(FormMB479, line6126), CALC(FormMB479, line6130),
      CALC(FormMB479, line60), CalcEntry{"credit1_cal", [](FormData& f) { static_cast<FormMB479&>(f).credit_cal<1>(); }},
      CalcEntry{"credit2_cal", [](FormData& f) { static_cast<FormMB479&>(f).credit_cal<2>(); }},
      CalcEntry{"credit3_cal", [](FormData& f) { static_cast<FormMB479&>(f).credit_cal<3>(); }},
      CalcEntry{"credit4_cal", [](FormData& f) { static_cast<FormMB479&>(f).credit_cal<4>(); }},
      CalcEntry{"credit5_cal", [](FormData& f) { static_cast<FormMB479&>(f).credit_cal<5>(); }},
      CALC(FormMB479, primary_credit), CALC(FormMB479, line6145), CALC(FormMB479, line6145_1),
      CALC(FormMB479, line6146_1), CALC(FormMB479, line85));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("MB479", FormMB479s);

}  // namespace qbl
