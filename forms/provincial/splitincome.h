// The jurisdictions' rates of the tax on split income ("T1206") and of the
// tax on excess profit-sharing amounts ("RC359").
#pragma once

#include <string_view>

#include "forms/provincial/jurisdictionrows.h"

namespace qbl {

// "T1206" for a resident of a jurisdiction with a 428. Its rates (percent):
// the top rate is the 428's top bracket rate (rates428.h), the dividend tax
// credit rates on eligible and other dividends the worksheet's (ratesWS.h).
// A row here holds only what differs: a top rate of its own, and the 428's
// line that already holds the larger of its tax and the tax on split income,
// which line 33 copies instead of the final tax (line 34 then takes the final
// tax as it is).
struct SplitIncome {
  std::string_view code = {};
  double topRate = 0;
  std::string_view withSplitTax = {};  // of the 428
};

inline constexpr SplitIncome kSplitIncome[] = {
    // Ontario's top rate includes its surtax.
    {.code = "ON", .topRate = 20.53, .withSplitTax = "line70"},
};

constexpr const SplitIncome* splitIncomeOf(std::string_view code) { return rowOf(kSplitIncome, code); }

struct SplitRates {
  double top = 0, eligible = 0, other = 0;
};
// A jurisdiction's rates; all 0 without a 428.
SplitRates splitRates(std::string_view code);
// The 428 lines "T1206" copies: the final tax (or the line holding the larger
// of it and the tax on split income) into line 33; none without a 428.
FormField splitFinalLine(std::string_view code);

// The rate (percent) of the tax on excess profit-sharing amounts.
struct ProfitSharing {
  std::string_view code = {};
  double rate = 0;
};

inline constexpr ProfitSharing kProfitSharing[] = {
    {.code = "NL", .rate = 51.3},  {.code = "PE", .rate = 51.37}, {.code = "NS", .rate = 54},
    {.code = "NB", .rate = 53.3},  {.code = "QC", .rate = 33},    {.code = "ON", .rate = 53.53},
    {.code = "MB", .rate = 50.4},  {.code = "SK", .rate = 47.75}, {.code = "AB", .rate = 48},
    {.code = "BC", .rate = 47.7},  {.code = "NT", .rate = 47.05}, {.code = "YT", .rate = 48},
    {.code = "NU", .rate = 44.5},
};

// For a code outside the table (income outside every province, none).
inline constexpr double kDefaultProfitSharingRate = 47;
constexpr double profitSharingRate(std::string_view code) {
  const ProfitSharing* r = rowOf(kProfitSharing, code);
  return r ? r->rate : kDefaultProfitSharingRate;
}

}  // namespace qbl
