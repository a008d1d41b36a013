// What T1 takes from each jurisdiction's forms: the 428's final tax (line
// 428), the refundable credits (line 479) and the First Nations lines (432
// and 441). Quebec files its own return: it has no row.
#pragma once

#include <string_view>

#include "forms/provincial/jurisdictionrows.h"

namespace qbl {

struct T1Feeds {
  std::string_view code = {};
  std::string_view tax = {};        // the 428's final tax line
  FormField credits = {};           // refundable credits line 479 takes for a resident
  FormField creditsAddOn = {};      // one more amount line 479 adds for a resident
  bool creditsIfAllocated = false;  // under "MJ", line 479 also takes them when income is allocated here
  FormField firstNationsTax = {};        // T1 line 432
  FormField firstNationsAbatement = {};  // T1 line 441
};

inline constexpr T1Feeds kT1Feeds[] = {
    {.code = "NL", .tax = "line86", .credits = {"T1129", "line6"}, .creditsIfAllocated = true},
    {.code = "PE", .tax = "line83", .credits = {.field = "line6351"}},
    {.code = "NS", .tax = "line80", .credits = {.field = "line6228"}},
    {.code = "NB",
     .tax = "line76",
     .credits = {"NB(S12)", "line7", "New Brunswick seniors' home renovation tax credit"}},
    {.code = "ON", .tax = "line74", .credits = {"ON479", "line8"}, .creditsIfAllocated = true},
    {.code = "MB", .tax = "line70", .credits = {"MB479", "line85"}, .creditsIfAllocated = true},
    {.code = "SK", .tax = "line70"},
    {.code = "AB",
     .tax = "line56",
     .credits = {.field = "line59"},
     .creditsAddOn = {"T89", "line3"},
     .creditsIfAllocated = true},
    {.code = "BC", .tax = "line78", .credits = {"BC479", "line27"}, .creditsIfAllocated = true},
    {.code = "NT", .tax = "line52", .credits = {"NT479", "line6251"}},
    {.code = "YT",
     .tax = "line57",
     .credits = {"YT479", "line23"},
     .creditsIfAllocated = true,
     .firstNationsTax = {"YT432", "line9", "Yukon First Nations tax"},
     .firstNationsAbatement = {"YT432", "line3", "Refundable First Nations abatement"}},
    {.code = "NU", .tax = "line52", .credits = {"NU479", "line21"}, .creditsIfAllocated = true},
};

constexpr const T1Feeds* t1FeedsOf(std::string_view code) { return rowOf(kT1Feeds, code); }

// The jurisdiction's 428 ("ON428"); empty for one without (Quebec, "").
std::string_view form428(std::string_view code);
// Its 428's final tax line, on the 428; none without a 428.
FormField taxOf(std::string_view code);
// The refundable credits line 479 takes from a jurisdiction, for a resident
// or under "MJ" (its 428MJ's line when that form holds them); placed.
FormField creditsOf(std::string_view code, Variant variant);
// The jurisdiction's own credits form that an allocation of income to it
// under "MJ" switches on ("ON479"), or "".
std::string_view allocatedCreditsForm(std::string_view code);

}  // namespace qbl
