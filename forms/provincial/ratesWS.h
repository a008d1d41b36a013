// The figures of each jurisdiction's worksheet for 2017, one row per
// jurisdiction code: the age amount, the supplement for a disabled person under
// 18, the dividend tax credit rates and the band charts (political
// contributions, the Northwest Territories cost of living). The shared engine
// (worksheet.h) builds every worksheet's fields, calculations and links from
// its row; a worksheet with lines of its own adds them in its own file. The
// form name follows from the code, and the lines the 428 reads (the dividend
// credit's results) and the 428 a chart reads are the 428 row's.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace qbl {

// No bound on that side of a band.
inline constexpr double kWsNoBound = -1;

// One column of a band chart: the amounts it takes (above `above`, up to
// `upTo`), the band's start (line 2), its rate in percent (line 4, declared
// with `rateDec` decimals) and the credit of the lower bands (line 6).
struct WsColumn {
  double above = kWsNoBound;
  double upTo = kWsNoBound;
  double start = 0;
  double rate = 0;
  int rateDec = -1;  // -1: the type's default
  double lower = 0;
};

// A chart of one, two or three columns, its fields named after the line of the
// form that reads it: "line3_col2_line5", or "line51_line5" for a single band.
struct WsChart {
  const char* prefix = "";
  // The amount charted: "FORM+field", or a line of the jurisdiction's 428.
  const char* source = "";
  const char* heading = "";
  const char* amount = "";   // what the amount is, for the line 1 wording
  int page = 1;
  int columns = 3;
  std::array<WsColumn, 3> col = {};
  // Line 7 is filled when line 1 is; elsewhere when line 5 is.
  bool line7TestsLine1 = false;
  // The twin's name for the same chart ("line29"), read off the twin's 428;
  // none: the twin has no such chart.
  const char* mjPrefix = nullptr;
};

// A levy charted by rows of taxable-income bands (the Newfoundland and
// Labrador temporary deficit reduction levy), one row per band of the 428
// row's levy (its closing's bands, rate and most a band adds): the row
// holding the income takes the rate of the part above its floor on top of
// its base. Cells "NLTDRI_col4_line3": column, then row from 1.
struct WsLevy {
  const char* prefix = "";
  const char* source = "";  // "FORM+field"
  const char* heading = "";
  int page = 4;
};

// A line with no formula and no starting value: it keeps what it is given.
struct WsSpare {
  const char* name;
  const char* label;
  const char* line;
  int page;
  bool always = false;  // built with the result lines
  const char* heading = nullptr;
};

// The working lines of the dividend tax credit: the simple result's first
// line, then the split result's first five. The two results are named by the
// 428 that reads them (its dividendWithout and dividendWith).
using WsDividendNames = std::array<const char*, 6>;
inline constexpr WsDividendNames kWsDividendNames = {
    "line6152_line0_1", "line6152_line1", "line6152_line2", "line6152_line3", "line6152_line4", "line6152_line5",
};
inline constexpr WsDividendNames kWsDividendBlocks = {
    "line6152_1_line1", "line6152_2_line1", "line6152_2_line2",
    "line6152_2_line3", "line6152_2_line4", "line6152_2_line5",
};
// The twin's working lines; its two results are named by the twin's 428 row
// (rates428.h, LinesMJ428), which reads them.
inline constexpr WsDividendNames kWsDividendNamesMJ = {
    "line13_line0_1", "line13_line1", "line13_line2", "line13_line3", "line13_line4", "line13_line5",
};
inline constexpr WsDividendNames kWsDividendNamesMJSK = {
    "line15_line0_1", "line15_line1", "line15_line2", "line15_line3", "line15_line4", "line15_line5",
};
inline constexpr WsDividendNames kWsDividendBlocksMJ = {
    "line13_1_line1", "line13_2_line1", "line13_2_line2", "line13_2_line3", "line13_2_line4", "line13_2_line5",
};

struct RatesWS {
  std::string_view code = {};  // "ON"
  bool ownFile = false;        // a file of its own registers the form
  // The age amount (none when the maximum is 0): the maximum, the income
  // above which it shrinks at 15 %.
  double ageMax = 0;
  double ageThreshold = 0;
  int agePage = 1;
  // The supplement for a disabled person under 18: its base is what the
  // 428's disability maximum adds to its disability amount (none when
  // nothing); here the care expenses above which it shrinks.
  double suppThreshold = 0;
  int suppPage = 1;
  int suppResultPage = 1;  // the page of line5844_line5
  // The dividend tax credit rates, as fractions: all dividends taken as
  // eligible, then dividends other than eligible and eligible dividends.
  double divSimple = 0;
  double divOther = 0;
  double divEligible = 0;
  int divPage = 1;
  WsDividendNames divNames = kWsDividendNames;
  std::span<const WsChart> charts = {};
  std::span<const WsSpare> spares = {};
  // The multiple-jurisdiction twin "NS(WS)MJ": the same amounts, rates and
  // charts, with its own names, its lines without formula and its levy.
  WsDividendNames mjDivNames = kWsDividendNamesMJ;
  std::span<const WsSpare> mjSpares = {};
  const WsLevy* mjLevy = nullptr;
  // Working lines of the shared blocks the twin builds with its result lines,
  // for a reader that links them before the twin is first used.
  std::span<const char* const> mjAlways = {};
  bool mjWhole = false;    // built whole with the return, not on first use
  bool mjOwnFile = false;  // a file of its own registers the twin
};

inline constexpr int kWsMaxCharts = 2;

// ---- the charts

// The political contribution bands of most jurisdictions: 75 % up to the
// first bound, 50 % up to the second, 33.33 % up to the top.
constexpr WsChart politicalChart(const char* prefix, const char* source, const char* heading, int page,
                                 double band1, double band2, double top, const char* mjPrefix = nullptr) {
  const double credit1 = band1 * 0.75;
  const double credit2 = credit1 + (band2 - band1) * 0.5;
  return {prefix, source, heading, "Political contributions", page, 3,
          {{{kWsNoBound, band1, 0, 75, -1, 0},
            {band1, band2, band1, 50, -1, credit1},
            {band2, top, band2, 33.33, 2, credit2}}},
          false, mjPrefix};
}

// The middle band of the territories' political contribution credit: the
// form itself takes the first 100 and the maximum.
constexpr WsChart middleBand(const char* prefix, const char* source, const char* heading, int page,
                             const char* mjPrefix = nullptr) {
  return {prefix, source, heading, "Political contributions", page, 1, {{{100, 900, 100, 50, -1, 100}}}, false,
          mjPrefix};
}

inline constexpr WsChart kChartsON[] = {
    {"line3", "ON479+line6310", "Ontario political contribution tax credit", "Political contributions", 3, 3,
     {{{kWsNoBound, 399, 0, 75, -1, 0}, {399, 1330, 399, 50, -1, 299.25}, {1330, 3026, 1330, 33.33, 2, 764.75}}},
     true},
};
inline constexpr WsChart kChartsNB[] = {
    politicalChart("line71", "line6155", "New Brunswick political contribution tax credit", 2, 200, 550, 1075,
                   "line52"),
};
inline constexpr WsChart kChartsNL[] = {
    politicalChart("line54", "line6175", "Newfoundland and Labrador political contribution tax credit", 3, 100,
                   550, 1150, "line31"),
};
inline constexpr WsChart kChartsPE[] = {
    politicalChart("line78", "line6338", "Prince Edward Island political contribution tax credit", 2, 100, 550,
                   1150, "line64"),
};
inline constexpr WsChart kChartsAB[] = {
    politicalChart("line52_chart1", "line6003", "Alberta political contribution tax credit: line 6003", 3, 200,
                   1100, 2300, "line35_chart1"),
    politicalChart("line54_chart2", "line6004", "Alberta political contribution tax credit: line 6004", 3, 200,
                   1100, 2300, "line37_chart2"),
};
inline constexpr WsChart kChartsBC[] = {
    politicalChart("line71", "line6040", "British Columbia political contribution tax credit", 3, 100, 550,
                   1150, "line43"),
};
inline constexpr WsChart kChartsMB[] = {
    politicalChart("line55", "line6140", "Manitoba political contribution tax credit", 2, 400, 750, 1275, "line29"),
};
inline constexpr WsChart kChartsSK[] = {
    politicalChart("line56", "line6368", "Saskatchewan political contribution tax credit", 2, 400, 750, 1275,
                   "line33"),
};
inline constexpr WsChart kChartsNT[] = {
    {"line6250", "NT479+line5", "Northwest Territories cost of living tax credit", "Adjusted net income", 3, 3,
     {{{kWsNoBound, 12000, 0, 2.6, 1, 0},
       {12000, 48000, 12000, 1.25, 2, 312},
       {48000, kWsNoBound, 48000, 1, -1, 762}}}},
    middleBand("line51", "line6255", "Northwest Territories political contribution tax credit", 3, "line30"),
};
inline constexpr WsChart kChartsNU[] = {
    middleBand("line16", "NU479+line6391", "Nunavut political contribution tax credit", 2),
};
inline constexpr WsChart kChartsYT[] = {
    politicalChart("line56", "line6385", "Yukon political contribution tax credit", 1, 400, 750, 1275, "line31"),
};

// ---- lines without a formula

inline constexpr WsSpare kSparesNB[] = {
    {"line57_line1", "Working amount for line 57", "1", 2, false, "Line 57 working lines"},
    {"line57_line2", "Working amount for line 57", "2", 2},
    {"line57_line3", "Working amount for line 57", "3", 2},
    {"line57_line4", "Working amount for line 57", "4", 2},
    {"line6156_line1", "Working amount for line 6156", "1", 2, false, "Line 6156 working lines"},
    {"line6156_line2", "Working amount for line 6156", "2", 2},
};
inline constexpr WsSpare kSparesNL[] = {
    {"line6152_1_line3", "Working amount for the dividend tax credit", "3", 3, false,
     "Dividend tax credit working lines"},
    {"line6152_1_line4", "Working amount for the dividend tax credit", "4", 3},
    {"line6152_1_line5", "Working amount for the dividend tax credit", "5", 3},
    {"line6186_line1", "Working amount for line 6186", "1", 3, false, "Line 6186 working lines"},
    {"line6186_line2", "Working amount for line 6186", "2", 3},
    {"line6186_line3", "Working amount for line 6186", "3", 3, true},
};
inline constexpr WsSpare kSparesAB[] = {
    {"line5836_line7", "Working amount for line 5836", "7", 1, true, "Line 5836 working line"},
    {"line5896_line11", "Working amount for line 5896", "11", 2, true, "Line 5896 working line"},
};
inline constexpr WsSpare kSparesBC[] = {
    {"line5816_line1", "Working amount for line 5816", "1", 1, false, "Line 5816 working lines"},
    {"line5816_line2", "Working amount for line 5816", "2", 1},
};

// The twins' lines without a formula: Newfoundland and Labrador's further
// lines of the first dividend block, and the Northwest Territories' cost of
// living columns, which the twin only declares.
inline constexpr WsSpare kSparesMJNL[] = {
    {"line13_1_line3", "Working amount for the dividend tax credit", "3", 3, false,
     "Dividend tax credit working lines"},
    {"line13_1_line4", "Working amount for the dividend tax credit", "4", 3},
    {"line13_1_line5", "Working amount for the dividend tax credit", "5", 3},
};
inline constexpr WsSpare kSparesMJNT[] = {
    {"line6250_col1_line7", "Cost of living tax credit, column 1", "7", 3, true,
     "Northwest Territories cost of living tax credit"},
    {"line6250_col2_line7", "Cost of living tax credit, column 2", "7", 3, true},
    {"line6250_col3_line7", "Cost of living tax credit, column 3", "7", 3, true},
};

// The twin's working lines a reader links before the twin is built: Ontario's
// medical expenses, which its section of "T2203" shows again.
inline constexpr const char* kAlwaysMJON[] = {"lineME_line1", "lineME_line2"};

// ---- the levy

inline constexpr WsLevy kWsLevyNL = {"NLTDRI", "T1+line260",
                                   "Newfoundland and Labrador temporary deficit reduction levy", 4};

// ---- the rows

inline constexpr RatesWS kRatesWS[] = {
    {.code = "ON",
     .ownFile = true,
     .ageMax = 4966,
     .ageThreshold = 36969,
     .suppThreshold = 2807,
     .suppPage = 2,
     .suppResultPage = 2,
     .divSimple = 0.1,
     .divOther = 0.042863,
     .divEligible = 0.1,
     .divPage = 3,
     .charts = kChartsON,
     .mjAlways = kAlwaysMJON},
    {.code = "NB",
     .ageMax = 4831,
     .ageThreshold = 35968,
     .suppThreshold = 2737,
     .divSimple = 0.14,
     .divOther = 0.03245,
     .divEligible = 0.14,
     .divPage = 2,
     .charts = kChartsNB,
     .spares = kSparesNB},
    {.code = "NS",
     .ageMax = 4141,
     .ageThreshold = 30828,
     .suppThreshold = 2346,
     .divSimple = 0.0885,
     .divOther = 0.0333,
     .divEligible = 0.0885,
     .divPage = 2},
    {.code = "NL",
     .ageMax = 5731,
     .ageThreshold = 31405,
     .suppThreshold = 2423,
     .suppPage = 2,
     .suppResultPage = 2,
     .divSimple = 0.054,
     .divOther = 0.035,
     .divEligible = 0.054,
     .divPage = 3,
     .divNames = kWsDividendBlocks,
     .charts = kChartsNL,
     .spares = kSparesNL,
     .mjDivNames = kWsDividendBlocksMJ,
     .mjSpares = kSparesMJNL,
     .mjLevy = &kWsLevyNL},
    {.code = "PE",
     .ageMax = 3764,
     .ageThreshold = 28019,
     .suppThreshold = 2354,
     .divSimple = 0.105,
     .divOther = 0.0305,
     .divEligible = 0.105,
     .divPage = 2,
     .charts = kChartsPE},
    {.code = "AB",
     .ageMax = 5208,
     .ageThreshold = 38772,
     .suppThreshold = 2950,
     .divSimple = 0.1,
     .divOther = 0.0219,
     .divEligible = 0.1,
     .divPage = 3,
     .charts = kChartsAB,
     .spares = kSparesAB},
    {.code = "BC",
     .ownFile = true,
     .ageMax = 4578,
     .ageThreshold = 34075,
     .suppThreshold = 2593,
     .divSimple = 0.1,
     .divOther = 0.0218,
     .divEligible = 0.1,
     .divPage = 2,
     .charts = kChartsBC,
     .spares = kSparesBC},
    {.code = "MB",
     .ageMax = 3728,
     .ageThreshold = 27749,
     .suppThreshold = 2112,
     .divSimple = 0.08,
     .divOther = 0.007835,
     .divEligible = 0.08,
     .divPage = 2,
     .charts = kChartsMB},
    {.code = "SK",
     .ageMax = 4894,
     .ageThreshold = 36430,
     .suppThreshold = 2772,
     .divSimple = 0.1075,
     .divOther = 0.03367,
     .divEligible = 0.1075,
     .divPage = 2,
     .charts = kChartsSK,
     .mjDivNames = kWsDividendNamesMJSK,
     .mjWhole = true},
    {.code = "NT",
     .ageMax = 6984,
     .ageThreshold = 36430,
     .suppThreshold = 2772,
     .suppPage = 2,
     .suppResultPage = 1,
     .divSimple = 0.115,
     .divOther = 0.06,
     .divEligible = 0.115,
     .divPage = 2,
     .charts = kChartsNT,
     .mjSpares = kSparesMJNT},
    {.code = "NU",
     .ageMax = 9846,
     .ageThreshold = 36430,
     .suppThreshold = 2772,
     .divSimple = 0.0551,
     .divOther = 0.0291,
     .divEligible = 0.0551,
     .divPage = 2,
     .charts = kChartsNU},
    {.code = "YT",
     .ownFile = true,
     .divSimple = 0.15,
     .divOther = 0.0314,
     .divEligible = 0.15,
     .divPage = 1,
     .charts = kChartsYT},
};

// The row of a code; none for any other text.
constexpr const RatesWS* ratesWS(std::string_view code) {
  for (const RatesWS& r : kRatesWS)
    if (r.code == code) return &r;
  return nullptr;
}

}  // namespace qbl
