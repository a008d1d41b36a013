// The figures of each province's tax form 428 for 2017, one row per
// jurisdiction code: its brackets, credit amounts and rates, and the names of
// the lines whose number differs from one province's form to another's. The
// shared engine (form428.h) computes every province's common lines from its
// row; a province with a row here has its 428 built on that engine, the others
// keep the stub of provincialforms.cpp.
#pragma once

#include <array>
#include <string_view>

namespace qbl {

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
  const char* finalLine = "";     // the line the return takes through "T1206"
  const char* foreignLine = "";   // the provincial foreign tax credit
  // A line already raised to the tax on split income after credits: "T1206"
  // takes it into its line 33 and the final line whole. None: it takes the
  // larger of the final line and that tax.
  const char* splitFloorLine = "";
  const char* tuitionLine = "line13";  // of the province's tuition schedule
  const char* spouseLine = "line9";    // of the province's spouse schedule
  // The province's own forms the 428 reads.
  const char* worksheet = "";  // "ON(WS)"
  const char* spouseForm = "";  // "ON(S2)"
  const char* tuitionForm = "";  // "ON(S11)"
  int printCount = 0;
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
     .finalLine = "line74",
     .foreignLine = "line69",
     .splitFloorLine = "line70",
     .worksheet = "ON(WS)",
     .spouseForm = "ON(S2)",
     .tuitionForm = "ON(S11)",
     .printCount = 2},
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
     .finalLine = "line76",
     .foreignLine = "line48",
     .tuitionLine = "line5",
     .spouseLine = "line8",
     .worksheet = "NB(WS)",
     .spouseForm = "NB(S2)",
     .tuitionForm = "NB(S11)",
     .printCount = 2},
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
     .finalLine = "line83",
     .foreignLine = "line75",
     .worksheet = "PE(WS)",
     .spouseForm = "PE(S2)",
     .tuitionForm = "PE(S11)"},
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
     .finalLine = "line80",
     .foreignLine = "line49",
     .worksheet = "NS(WS)",
     .spouseForm = "NS(S2)",
     .tuitionForm = "NS(S11)"},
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
     .finalLine = "line86",
     .foreignLine = "line51",
     .worksheet = "NL(WS)",
     .spouseForm = "NL(S2)",
     .tuitionForm = "NL(S11)",
     .printCount = 0},
};

// The row of a code, none while that province's 428 is still a stub.
constexpr const Rates428* rates428(std::string_view code) {
  for (const Rates428& r : kRates428)
    if (r.code == code) return &r;
  return nullptr;
}

}  // namespace qbl
