// The figures of each province's tax form 428 for 2017, one row per
// jurisdiction code: its brackets, credit amounts and rates, the names of
// the lines whose number differs from one province's form to another's, the
// constants of its own closing lines, and what its multiple-jurisdiction
// twin names differently. The family engine (form428.h) computes every
// province's common lines from its row; a province with a row here has its
// 428 built on that engine.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/jurisdiction.h"
#include "forms/provincial/closing428.h"

namespace qbl {

// How the printed chart shows its amounts: the decimals of the thresholds and
// base taxes (lines 2 and 6) and of the worked lines (3, 5 and 7); -1 the
// field type's own. A rate shows the decimals it has.
struct Chart428 {
  int amountDec = -1;
  int workDec = -1;
};

// The names the multiple-jurisdiction twins give the lines of their common
// run, step by step from the tax on taxable income to the share kept: one
// numbering for most jurisdictions, Saskatchewan's and Ontario's own. An
// empty name is a step the twin does not take.
struct LinesMJ428 {
  const char* splitIncome = "line10";     // tax on split income
  const char* coupleTest = "line11";      // what the spouse schedule's couple test compares
  const char* taxBeforeSplit = "line9";   // what the tax on split income is added to
  const char* taxPlusSplit = "line11";
  const char* dividend = "line13";
  const char* dividendWith = "line13_line6";  // of the twin's worksheet
  const char* dividendWithout = "line13_line0";
  const char* minTaxCarryBase = "line14_1";
  const char* minTaxCarry = "line14";
  const char* creditsSum1 = "line15_1";   // the credits, dividend credit and carryover
  const char* creditsSum = "line15";
  const char* afterCredits = "line16";
  const char* minTaxPart = "line17";      // the minimum tax (line17_1) at the carryover factor
  const char* beforeShare = "line18";
  const char* share = "line19";           // the jurisdiction's share of income, in percent
  const char* shared = "line20";          // the tax kept: the share of line 18
  const char* residenceCredits1 = "line21_1";  // the residence's listed credit amounts
  const char* residenceCredits = "line21";     // at the first bracket's rate
  const char* dividendAgain = "line22";
  const char* residenceTotal = "line23";
  const char* complement = "line24";      // 100 less the share
  const char* residenceBack1 = "line25_1";  // the residence's credits the share took away
  const char* residenceBack = "line25";
  const char* afterShare = "line26";
  // What the share and the complement multiply, where no line of the run
  // above holds it (Ontario's own lines).
  const char* shareOf = "";
  const char* complementOf = "";
};
inline constexpr LinesMJ428 kLinesMJ428 = {};
inline constexpr LinesMJ428 kLinesMJ428NL = {.dividendWith = "line13_2_line6", .dividendWithout = "line13_1_line2"};
// Saskatchewan takes a credit off the tax first (line 11): every later line
// is two higher.
inline constexpr LinesMJ428 kLinesMJ428SK = {.splitIncome = "line12",
                                             .coupleTest = "line13",
                                             .taxBeforeSplit = "line11",
                                             .taxPlusSplit = "line13",
                                             .dividend = "line15",
                                             .dividendWith = "line15_line6",
                                             .dividendWithout = "line15_line0",
                                             .minTaxCarryBase = "line16_1",
                                             .minTaxCarry = "line16",
                                             .creditsSum1 = "line17_1",
                                             .creditsSum = "line17",
                                             .afterCredits = "line18",
                                             .minTaxPart = "line19",
                                             .beforeShare = "line20",
                                             .share = "line21",
                                             .shared = "line22",
                                             .residenceCredits1 = "line23_1",
                                             .residenceCredits = "line23",
                                             .dividendAgain = "line24",
                                             .residenceTotal = "line25",
                                             .complement = "line26",
                                             .residenceBack1 = "line27_1",
                                             .residenceBack = "line27",
                                             .afterShare = "line28"};
// Ontario takes the credits off the tax first and shares its own line 17;
// the steps it lacks have no name.
// Its spouse schedule's couple test compares the tax on taxable income.
inline constexpr LinesMJ428 kLinesMJ428ON = {.splitIncome = "line24",
                                             .coupleTest = "line9",
                                             .taxBeforeSplit = "",
                                             .taxPlusSplit = "",
                                             .dividend = "line13",
                                             .minTaxCarryBase = "line15_1",
                                             .minTaxCarry = "line15",
                                             .creditsSum1 = "",
                                             .creditsSum = "",
                                             .afterCredits = "",
                                             .minTaxPart = "",
                                             .beforeShare = "",
                                             .share = "line18",
                                             .shared = "line19",
                                             .residenceCredits1 = "line20_1",
                                             .residenceCredits = "line20",
                                             .dividendAgain = "",
                                             .residenceTotal = "",
                                             .complement = "line21",
                                             .residenceBack1 = "line22_1",
                                             .residenceBack = "line22",
                                             .afterShare = "line23",
                                             .shareOf = "line17",
                                             .complementOf = "line20"};

// The twin of a province's form: its numbering, the credit total of its
// "T2203" section, the section's amounts it gives back to a resident in
// full, and its last tax line, which "T2203" adds into the return's
// provincial tax.
struct MJ428 {
  const LinesMJ428* lines = &kLinesMJ428;
  const char* finalLine = "";
  const char* sectionTotal = "";  // of "T2203"
  std::array<const char*, 10> residenceCredits = {};  // of "T2203", summed for a resident
  // Departures from the common run.
  bool residentSplit = false;          // the tax on split income is the residence's only
  bool creditsTestResidence = true;    // the listed amounts are 0 off residence themselves when false
  bool dividendEverywhere = false;     // the dividend tax credit without the residence test
  bool carryResidentOnly = false;      // the minimum tax carryover for the residence only
};

struct Rates428 {
  std::string_view code = {};  // "ON"
  // The bracket chart: how many columns, each column's lower bound, rate (in
  // percent) and the tax on all lower brackets, in whole dollars as printed.
  int brackets = 5;
  std::array<double, 5> bound = {};
  std::array<double, 5> rate = {};
  std::array<double, 5> base = {};
  // Credit amounts before proration.
  double basic = 0;          // line5804
  double spouseBase = 0;     // line5812_1 and line5816_1
  double spouseMax = 0;      // line5812_3 and the eligible dependant's cap
  double pensionCap = 0;     // line5836
  double disability = 0;     // line5844 without the supplement
  double disabilityMax = 0;  // line5844 with it
  double medicalCap = 0;     // line5868_1
  double creditRate = 0;     // percent: the credit rate field's start and the first donation rate
  double topDonationRate = 0;  // percent: the second donation line
  double minTaxFactor = 0;     // percent of S1.line427 the minimum tax carry-over takes
  // Lines named differently by each province.
  const char* taxableLine = "";   // taxable income on the tax page
  const char* rateField = "";     // the credit rate field
  const char* donationLow = "";   // S9.line16 × the credit rate
  const char* donationHigh = "";  // S9.line17 × the top donation rate
  // What the donation lines multiply: "S9+line16" or a copy of it on the form.
  const char* donationLowFrom = "S9+line16";
  const char* donationHighFrom = "S9+line17";
  const char* creditBase = "line5880";  // what the credit rate multiplies
  bool ownMinTax = false;  // the province computes line6154 its own way
  const char* taxLine = "";       // the chart's total: tax on taxable income
  // The tax plus the tax on split income: what the spouse schedule's couple
  // test compares.
  const char* coupleTestLine = "";
  const char* foreignLine = "";   // the provincial foreign tax credit (the jurisdiction's foreignCredit)
  const char* tuitionLine = "line13";  // of the province's tuition schedule
  const char* spouseLine = "line9";    // of the province's spouse schedule
  // The worksheet's dividend tax credit with and without dividends on S4 line 180.
  const char* dividendWith = "line6152_line6";
  const char* dividendWithout = "line6152_line0";
  int printCount = 0;  // resident and twin alike
  Chart428 chart = {};
  Closing428 closing = {};
  MJ428 mj = {};

  // The province's own forms the 428 reads, of the same variant: "ON(WS)",
  // "ON(S2)", "ON(S11)".
  std::string_view worksheetForm(Variant v = Variant::Resident) const {
    return familyForm(code, Family::Worksheet, v);
  }
  std::string_view spouseForm(Variant v = Variant::Resident) const { return familyForm(code, Family::S2, v); }
  std::string_view tuitionForm(Variant v = Variant::Resident) const { return familyForm(code, Family::S11, v); }
};

inline constexpr Rates428 kRates428[] = {
    {.code = "ON",
     .bound = {0, 42201, 84404, 150000, 220000},
     .rate = {5.05, 9.15, 11.16, 12.16, 13.16},
     .base = {0, 2131, 5993, 13313, 21825},
     .basic = 10171,
     .spouseBase = 9500,
     .spouseMax = 8636,
     .pensionCap = 1406,
     .disability = 8217,
     .disabilityMax = 13010,
     .medicalCap = 2302,
     .creditRate = 5.05,
     .topDonationRate = 11.16,
     .minTaxFactor = 33.67,
     .taxableLine = "line30",
     .rateField = "line24",
     .donationLow = "line26",
     .donationHigh = "line27",
     .donationLowFrom = "line26_1",
     .donationHighFrom = "line27_1",
     .creditBase = "line5880_1",
     .ownMinTax = true,
     .taxLine = "line38",
     .coupleTestLine = "line40",
     .foreignLine = "line69",
     .printCount = 2,
     .chart = {.amountDec = 2},
     .closing = ClosingON{.surtax1Threshold = 4556,
                          .surtax1Rate = 0.20,
                          .surtax2Threshold = 5831,
                          .surtax2Rate = 0.36,
                          .reductionBasic = 235,
                          .reductionPerUnit = 434,
                          .line6098Rate = 0.25,
                          .premium = kPremiumON,
                          .premiumTop = 900},
     .mj = {.lines = &kLinesMJ428ON, .finalLine = "line50", .sectionTotal = "line5792",
            .residenceCredits = {"ON_line5833", "ON_line5836"},
            .residentSplit = true}},
    {.code = "NB",
     .bound = {0, 41059, 82119, 133507, 152100},
     .rate = {9.68, 14.82, 16.52, 17.84, 20.3},
     .base = {0, 3975, 10060, 18549, 21866},
     .basic = 9895,
     .spouseBase = 9243,
     .spouseMax = 8402,
     .pensionCap = 1000,
     .disability = 8011,
     .disabilityMax = 12684,
     .medicalCap = 2239,
     .creditRate = 9.68,
     .topDonationRate = 17.95,
     .minTaxFactor = 57,
     .taxableLine = "line29",
     .rateField = "line23",
     .donationLow = "line25",
     .donationHigh = "line26",
     .donationLowFrom = "line25_1",
     .donationHighFrom = "line26_1",
     .taxLine = "line37",
     .coupleTestLine = "line39",
     .foreignLine = "line48",
     .tuitionLine = "line5",
     .spouseLine = "line8",
     .printCount = 2,
     .chart = {.amountDec = 2},
     .closing = ClosingNB{.reduction = 641,
                          .reductionMax = 1282,
                          .reductionThreshold = 16513,
                          .reductionRate = 3,
                          .political = {.top = 1075, .max = 500},
                          .ventureMax = 2000},
     .mj = {.finalLine = "line57", .sectionTotal = "line5694", .residenceCredits = {"NB_line5836"}}},
    {.code = "PE",
     .brackets = 3,
     .bound = {0, 31984, 63969},
     .rate = {9.8, 13.8, 16.7},
     .base = {0, 3134, 7548},
     .basic = 8160,
     .spouseBase = 7624,
     .spouseMax = 6931,
     .pensionCap = 1000,
     .disability = 6890,
     .disabilityMax = 10909,
     .medicalCap = 1678,
     .creditRate = 9.8,
     .topDonationRate = 16.7,
     .minTaxFactor = 57.5,
     .taxableLine = "line32",
     .rateField = "line26",
     .donationLow = "line28",
     .donationHigh = "line29",
     .donationLowFrom = "line28_1",
     .donationHighFrom = "line29_1",
     .taxLine = "line40",
     .coupleTestLine = "line42",
     .foreignLine = "line75",
     .closing = ClosingPE{.childMonthAmount = 100,
                          .surtaxThreshold = 12500,
                          .surtaxRate = 0.10,
                          .basicClaim = 350,
                          .ageClaim = 250,
                          .spouseClaim = 350,
                          .spouseAgeClaim = 250,
                          .dependantClaim = 350,
                          .childClaim = 300,
                          .reductionThreshold = 17000,
                          .reductionRate = 5,
                          .political = {.top = 1150, .max = 500},
                          .line82Cap = 7000,
                          .refundable = 500,
                          .line5850Max = 500},
     .mj = {.finalLine = "line69", .sectionTotal = "line5790",
            .residenceCredits = {"PE_line5823", "PE_line5836", "PE_line5850"},
            .carryResidentOnly = true}},
    {.code = "NS",
     .bound = {0, 29590, 59180, 93000, 150000},
     .rate = {8.79, 14.95, 16.67, 17.5, 21},
     .base = {0, 2601, 7025, 12662, 22637},
     .basic = 8481,
     .spouseBase = 9329,
     .spouseMax = 8481,
     .pensionCap = 1173,
     .disability = 7341,
     .disabilityMax = 10790,
     .medicalCap = 1637,
     .creditRate = 8.79,
     .topDonationRate = 21,
     .minTaxFactor = 57.5,
     .taxableLine = "line31",
     .rateField = "line25",
     .donationLow = "line27",
     .donationHigh = "line28",
     .donationLowFrom = "line27_1",
     .donationHighFrom = "line28_1",
     .taxLine = "line39",
     .coupleTestLine = "line41",
     .foreignLine = "line49",
     .closing = ClosingNS{.perChildMonth = 100,
                          .reductionPerChild = 165,
                          .basicReduction = 300,
                          .spouseReduction = 300,
                          .line6210Rate = 0.75,
                          .line6210Max = 750,
                          .line6098Rate = 0.25,
                          .line6238Rate = 0.2,
                          .line6238Max = 2000,
                          .ageReduction = 1000,
                          .ageReductionBelow = 23999.5,
                          .line6195MinAge = 14},
     .mj = {.finalLine = "line62", .sectionTotal = "line5791", .residenceCredits = {"NS_line5823", "NS_line5836"}}},
    {.code = "NL",
     .bound = {0, 35851, 71701, 128010, 179214},
     .rate = {8.7, 14.5, 15.8, 17.3, 18.3},
     .base = {0, 3119, 8317, 17214, 26072},
     .basic = 8978,
     .spouseBase = 8070,
     .spouseMax = 7336,
     .pensionCap = 1000,
     .disability = 6058,
     .disabilityMax = 8909,
     .medicalCap = 1955,
     .creditRate = 8.7,
     .topDonationRate = 18.3,
     .minTaxFactor = 58,
     .taxableLine = "line33",
     .rateField = "line27",
     .donationLow = "line29",
     .donationHigh = "line30",
     .donationLowFrom = "line29_1",
     .donationHighFrom = "line30_1",
     .taxLine = "line41",
     .coupleTestLine = "line43",
     .foreignLine = "line51",
     .dividendWith = "line6152_2_line6",
     .dividendWithout = "line6152_1_line2",
     .printCount = 0,
     .chart = {.amountDec = 2, .workDec = 2},
     .closing = ClosingNL{.reductionBasic = 812,
                          .reductionExtra = 452,
                          .thresholdSingle = 19411,
                          .thresholdFamily = 32824,
                          .reductionRate = 16,
                          .politicalMax = 75000,
                          .levy = kLevyNL,
                          .levyRate = 0.1,
                          .levyBandMax = 100,
                          .political = {.top = 1150, .max = 500}},
     .mj = {.lines = &kLinesMJ428NL,
            .finalLine = "line62",
            .sectionTotal = "line5789",
            .residenceCredits = {"NL_line5833", "NL_line5836"}}},
    {.code = "AB",
     .bound = {0, 126625, 151950, 202600, 303900},
     .rate = {10, 12, 13, 14, 15},
     .base = {0, 12663, 15702, 22286, 36468},
     .basic = 18690,
     .spouseBase = 18690,
     .spouseMax = 18690,  // no cap of its own: the base already bounds both amounts
     .pensionCap = 1439,
     .disability = 14417,
     .disabilityMax = 25236,
     .medicalCap = 2415,
     .creditRate = 10,
     .topDonationRate = 21,
     .minTaxFactor = 35,
     .taxableLine = "line31",
     .rateField = "line25",
     .donationLow = "line27",
     .donationHigh = "line28",
     .donationLowFrom = "line27_1",
     .donationHighFrom = "line28_1",
     .taxLine = "line39",
     .coupleTestLine = "line41",
     .foreignLine = "line49",
     .closing = ClosingAB{.political = {.top = 2300, .max = 1000}, .royaltyMax = 60000},
     .mj = {.finalLine = "line39", .sectionTotal = "line5794",
            .residenceCredits = {"AB_line5833", "AB_line5836"},
            .residentSplit = true,
            .creditsTestResidence = false}},
    {.code = "BC",
     .bound = {0, 38898, 77797, 89320, 108460},
     .rate = {5.06, 7.7, 10.5, 12.29, 14.7},
     .base = {0, 1968, 4963, 6173, 8525},
     .basic = 10208,
     .spouseBase = 9614,
     .spouseMax = 8740,
     .pensionCap = 1000,
     .disability = 7656,
     .disabilityMax = 12123,
     .medicalCap = 2122,
     .creditRate = 5.06,
     .topDonationRate = 14.7,
     .minTaxFactor = 33.7,
     .taxableLine = "line39",
     .rateField = "line31",
     .donationLow = "line33",
     .donationHigh = "line34",
     .donationLowFrom = "line33_1",
     .donationHighFrom = "line34_1",
     .creditBase = "line5880_1",
     .taxLine = "line47",
     .coupleTestLine = "line49",
     .foreignLine = "line57",
     .printCount = 0,
     .closing = ClosingBC{.coachingMax = 500,
                          .line5842Share = 0.5,
                          .trainingShare = 0.25,
                          .reductionBasic = 444,
                          .reductionIncomeTop = 32221,
                          .reductionThreshold = 19749,
                          .reductionRate = 3.56,
                          .loggingTaxShare = 3,
                          .loggingFederalShare = 2,
                          .political = {.top = 1150, .max = 500},
                          .investmentMax = 2000},
     .mj = {.finalLine = "line52", .sectionTotal = "line5795",
            .residenceCredits = {"BC_line5830", "BC_line5845", "BC_line5833", "BC_line5838", "BC_line5842",
                                 "BC_line5841", "BC_line5843", "BC_line5836"}}},
    {.code = "MB",
     .brackets = 3,
     .bound = {0, 31465, 68005},
     .rate = {10.8, 12.75, 17.4},
     .base = {0, 3398, 8057},
     .basic = 9271,
     .spouseBase = 9134,
     .spouseMax = 9134,  // no cap of its own: the base never bites
     .pensionCap = 1000,
     .disability = 6180,
     .disabilityMax = 9785,
     .medicalCap = 1728,
     .creditRate = 10.8,
     .topDonationRate = 17.4,
     .minTaxFactor = 50,
     .taxableLine = "line36",
     .rateField = "line30",
     .donationLow = "line32",
     .donationHigh = "line33",
     .donationLowFrom = "line32_1",
     .donationHighFrom = "line33_1",
     .taxLine = "line44",
     .coupleTestLine = "line46",
     .foreignLine = "line59",
     .closing = ClosingMB{.political = {.top = 1275, .max = 650},
                          .line6080Max = 1800,
                          .benefitUnit = 2065,
                          .countedUnit = 2752,
                          .benefitIncomeRate = 0.09,
                          .spouseClaimFloor = 0.5},
     .mj = {.finalLine = "line44",
            .sectionTotal = "line5693",
            .residenceCredits = {"MB_line5830", "MB_line5845", "MB_line5839", "MB_line5841", "MB_line5833",
                                 "MB_line5836"}}},
    {.code = "SK",
     .brackets = 3,
     .bound = {0, 45225, 129214},
     .rate = {10.75, 12.75, 14.75},
     .base = {0, 4862, 15570},
     .basic = 16065,
     .spouseBase = 17672,
     .spouseMax = 16065,
     .pensionCap = 1000,
     .disability = 9464,
     .disabilityMax = 18928,
     .medicalCap = 2268,
     .creditRate = 10.75,
     .topDonationRate = 14.75,
     .minTaxFactor = 50,
     .taxableLine = "line33",
     .rateField = "line27",
     .donationLow = "line29",
     .donationHigh = "line30",
     .donationLowFrom = "line29_1",
     .donationHighFrom = "line30_1",
     .creditBase = "line5880_1",
     .taxLine = "line41",
     .coupleTestLine = "line45",
     .foreignLine = "line53",
     .spouseLine = "line11",
     .chart = {.amountDec = 2},
     .closing = ClosingSK{.childAmount = 6094,
                          .seniorAmount = 1292,
                          .homeBuyersMax = 10000,
                          .political = {.top = 1275, .max = 650},
                          .ventureMax = 1000},
     .mj = {.lines = &kLinesMJ428SK, .finalLine = "line48", .sectionTotal = "line5793",
            .residenceCredits = {"SK_line5836"}}},
    {.code = "NT",
     .brackets = 4,
     .bound = {0, 41585, 83172, 135219},
     .rate = {5.9, 8.6, 12.2, 14.05},
     .base = {0, 2454, 6030, 12380},
     .basic = 14278,
     .spouseBase = 14278,
     .spouseMax = 14278,  // no cap of its own: the base already bounds both amounts
     .pensionCap = 1000,
     .disability = 11579,
     .disabilityMax = 16312,
     .medicalCap = 2268,
     .creditRate = 5.9,
     .topDonationRate = 14.05,
     .minTaxFactor = 45,
     .taxableLine = "line30",
     .rateField = "line24",
     .donationLow = "line26",
     .donationHigh = "line27",
     .donationLowFrom = "line26_1",
     .donationHighFrom = "line27_1",
     .taxLine = "line38",
     .coupleTestLine = "line40",
     .foreignLine = "line48",
     .closing = ClosingNT{.political = {.top = 900, .max = 500, .whole = 100}},
     .mj = {.finalLine = "line31", .sectionTotal = "line5798", .residenceCredits = {"NT_line5836"}}},
    {.code = "NU",
     .brackets = 4,
     .bound = {0, 43780, 87560, 142353},
     .rate = {4, 7, 9, 11.5},
     .base = {0, 1751, 4816, 9747},
     .basic = 13128,
     .spouseBase = 13128,
     // As high as the base: neither the spouse nor the dependant amount has a cap.
     .spouseMax = 13128,
     .disability = 13128,
     .disabilityMax = 17861,
     .medicalCap = 2268,
     .creditRate = 4,
     .topDonationRate = 11.5,
     .minTaxFactor = 45,
     .taxableLine = "line31",
     .rateField = "line25",
     .donationLow = "line27",
     .donationHigh = "line28",
     .donationLowFrom = "line27_1",
     .donationHighFrom = "line28_1",
     .taxLine = "line39",
     .coupleTestLine = "line41",
     .foreignLine = "line49",
     .tuitionLine = "line17",
     .spouseLine = "line10",
     .printCount = 0,
     .closing = ClosingNU{.youngChildAmount = 1200, .youngChildAge = 6},
     .mj = {.finalLine = "line30", .sectionTotal = "line5799", .residenceCredits = {"NU_line5823", "NU_line5836"},
            .dividendEverywhere = true}},
    // Yukon takes most credit amounts from Schedule 1 as they are: no spouse,
    // dependant, pension or disability figures of its own.
    {.code = "YT",
     .bound = {0, 45916, 91831, 142353, 500000},
     .rate = {6.4, 9, 10.9, 12.8, 15},
     .base = {0, 2939, 7071, 12578, 58357},
     .basic = 11635,
     .medicalCap = 2268,
     .creditRate = 6.4,
     .topDonationRate = 12.8,
     .minTaxFactor = 42.67,
     .taxableLine = "line35",
     .rateField = "line29",
     .donationLow = "line31",
     .donationHigh = "line32",
     .donationLowFrom = "line31_1",
     .donationHighFrom = "line32_1",
     .creditBase = "line5880_1",
     .taxLine = "line43",
     .coupleTestLine = "line45",
     .foreignLine = "line53",
     .tuitionLine = "line10",
     .spouseLine = "line10",
     .closing = ClosingYT{.political = {.top = 1275, .max = 650}},
     .mj = {.finalLine = "line32", .sectionTotal = "line5695",
            .residenceCredits = {"YT_line5825", "YT_line5834", "YT_line5835", "YT_line5841", "YT_line5833",
                                 "YT_line5836"}}},
};

// The index of a code's row, for templates that generate from the row.
constexpr std::size_t rowIndex428(std::string_view code) {
  for (std::size_t i = 0; i < std::size(kRates428); ++i)
    if (kRates428[i].code == code) return i;
  return std::size(kRates428);
}

// The row of a code, none while that province's 428 is still a stub.
constexpr const Rates428* rates428(std::string_view code) {
  for (const Rates428& r : kRates428)
    if (r.code == code) return &r;
  return nullptr;
}

}  // namespace qbl
