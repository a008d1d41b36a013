// The jurisdictions' rates of the tax on split income ("T1206") and of the
// tax on excess profit-sharing amounts ("RC359").
#pragma once

#include <string_view>

#include "forms/provincial/jurisdictionrows.h"

namespace qbl {

// "T1206" for a resident: the top rate and the dividend tax credit rates
// (percent) on eligible and other dividends. Line 33 copies the 428's final
// tax line, or `withSplitTax` where the 428 has a line holding the larger of
// its tax and the tax on split income (line 34 then takes the final tax as
// it is).
struct SplitIncome {
  std::string_view code = {};
  double topRate = 0;
  double eligibleRate = 0;
  double otherRate = 0;
  std::string_view withSplitTax = {};  // of the 428
};

inline constexpr SplitIncome kSplitIncome[] = {
    {.code = "NL", .topRate = 18.3, .eligibleRate = 5.4, .otherRate = 3.5},
    {.code = "PE", .topRate = 16.7, .eligibleRate = 10.5, .otherRate = 3.05},
    {.code = "NS", .topRate = 21, .eligibleRate = 8.85, .otherRate = 3.33},
    {.code = "NB", .topRate = 20.3, .eligibleRate = 14, .otherRate = 3.245},
    {.code = "ON", .topRate = 20.53, .eligibleRate = 10, .otherRate = 4.2863, .withSplitTax = "line70"},
    {.code = "MB", .topRate = 17.4, .eligibleRate = 8, .otherRate = 0.7835},
    {.code = "SK", .topRate = 14.75, .eligibleRate = 10.75, .otherRate = 3.367},
    {.code = "AB", .topRate = 15, .eligibleRate = 10, .otherRate = 2.19},
    {.code = "BC", .topRate = 14.7, .eligibleRate = 10, .otherRate = 2.18},
    {.code = "NT", .topRate = 14.05, .eligibleRate = 11.5, .otherRate = 6},
    {.code = "YT", .topRate = 15, .eligibleRate = 15, .otherRate = 3.14},
    {.code = "NU", .topRate = 11.5, .eligibleRate = 5.51, .otherRate = 2.91},
};

constexpr const SplitIncome* splitIncomeOf(std::string_view code) { return rowOf(kSplitIncome, code); }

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
