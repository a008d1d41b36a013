// The line of each jurisdiction's 428 that takes the year's minimum tax from
// "T691", and how it takes it. The 428MJ takes it the same way on its own
// line (facts428mj.h).
#pragma once

#include <span>
#include <string_view>

#include "forms/provincial/jurisdictionrows.h"

namespace qbl {

enum class MinTaxFrom {
  None,          // it takes none (Ontario: its worksheet reads line 95; Quebec)
  NetOfSplit,    // line 108 less line 111, not below 0
  AfterCredits,  // line 117
};

// The "T691" lines a 428 takes minimum tax from, signed: their total, not
// below 0, is the amount. None for MinTaxFrom::None.
struct MinTaxTerm {
  std::string_view field;
  double sign;
};
std::span<const MinTaxTerm> minTaxTerms(MinTaxFrom from);

struct MinTax {
  std::string_view code = {};
  std::string_view line = {};  // of the 428
  MinTaxFrom from = MinTaxFrom::None;
};

inline constexpr MinTax kMinTax[] = {
    {.code = "NL", .line = "line49_1", .from = MinTaxFrom::AfterCredits},
    {.code = "PE", .line = "line48_1", .from = MinTaxFrom::AfterCredits},
    {.code = "NS", .line = "line47_1", .from = MinTaxFrom::AfterCredits},
    {.code = "NB", .line = "line46_1", .from = MinTaxFrom::NetOfSplit},
    {.code = "MB", .line = "line52_1", .from = MinTaxFrom::NetOfSplit},
    {.code = "SK", .line = "line51_1", .from = MinTaxFrom::NetOfSplit},
    {.code = "AB", .line = "line47_1", .from = MinTaxFrom::NetOfSplit},
    {.code = "BC", .line = "line55_1", .from = MinTaxFrom::AfterCredits},
    {.code = "NT", .line = "line46_1", .from = MinTaxFrom::AfterCredits},
    {.code = "YT", .line = "line51_1", .from = MinTaxFrom::AfterCredits},
    {.code = "NU", .line = "line47_1", .from = MinTaxFrom::AfterCredits},
};

constexpr const MinTax* minTaxOf(std::string_view code) { return rowOf(kMinTax, code); }
// How a jurisdiction's forms take minimum tax; None for one without a row.
constexpr MinTaxFrom minTaxFrom(std::string_view code) {
  const MinTax* r = minTaxOf(code);
  return r ? r->from : MinTaxFrom::None;
}

}  // namespace qbl
