// The provincial tax a foreign tax credit ("T2036" line 4) is measured on,
// for each jurisdiction with a 428. The credit itself is the 428's line named
// in its rates row (rates428.h); the 428MJ's own base and line are in
// facts428mj.h.
#pragma once

#include <string_view>

#include "forms/provincial/jurisdictionrows.h"

namespace qbl {

// `base`, with `other` added (sign +1) or taken off (sign -1), `other` first
// multiplied by the percent field `share` when one is named; not below 0 when
// `notBelow0`. All lines of one form.
struct ForeignCreditBase {
  std::string_view base = {};
  std::string_view other = {};
  int sign = 0;
  std::string_view share = {};
  bool notBelow0 = false;
  constexpr bool empty() const { return base.empty(); }
};

struct ForeignCredit {
  std::string_view code = {};
  ForeignCreditBase base = {};  // on the 428
};

inline constexpr ForeignCredit kForeignCredit[] = {
    {.code = "NL", .base = {"line50"}},
    {.code = "PE", .base = {"line74"}},
    {.code = "NS", .base = {"line48"}},
    {.code = "NB", .base = {"line47"}},
    {.code = "ON", .base = {"line55", "line67", -1, {}, true}},
    {.code = "MB", .base = {"line58"}},
    {.code = "SK", .base = {"line52"}},
    {.code = "AB", .base = {"line48", "line6152", 1}},
    {.code = "BC", .base = {"line56", "line55", -1}},
    {.code = "NT", .base = {"line47"}},
    {.code = "YT", .base = {"line52"}},
    {.code = "NU", .base = {"line48"}},
};

// The base of a jurisdiction's form of a variant, and the form it is on.
struct PlacedCreditBase {
  std::string_view form;
  ForeignCreditBase base;
};
PlacedCreditBase foreignCreditBase(std::string_view code, Variant variant);
// The 428's foreign tax credit line ("ON428" "line69"), from its rates row;
// none without a 428.
FormField foreignCreditOf(std::string_view code);

}  // namespace qbl
