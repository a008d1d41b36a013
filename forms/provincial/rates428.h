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
};

// The row of a code, none while that province's 428 is still a stub.
constexpr const Rates428* rates428(std::string_view code) {
  for (const Rates428& r : kRates428)
    if (r.code == code) return &r;
  return nullptr;
}

}  // namespace qbl
