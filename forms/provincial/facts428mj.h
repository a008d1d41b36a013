// The lines of each jurisdiction's multiple-jurisdiction 428 ("ON428MJ")
// that other forms read or that the form holds beyond what it shares with
// the 428: its foreign tax credit and the tax "T2036" measures it on, the
// line that takes minimum tax (as the jurisdiction's 428 does, mintax.h),
// and the refundable credits T1 line 479 takes from it under "MJ".
#pragma once

#include <string_view>

#include "forms/provincial/foreigncredit.h"
#include "forms/provincial/jurisdictionrows.h"
#include "forms/provincial/mintax.h"

namespace qbl {

struct Facts428MJ {
  std::string_view code = {};
  std::string_view foreignCredit = {};  // takes the "T2036" credits
  ForeignCreditBase foreignBase = {};
  std::string_view minTax = "line17_1";  // where the jurisdiction takes minimum tax at all
  FormField credits = {};                // on this form; none: line 479 takes the resident's
};

inline constexpr Facts428MJ kFacts428MJ[] = {
    {.code = "NL", .foreignCredit = "line28", .foreignBase = {"line27"}},
    {.code = "PE",
     .foreignCredit = "line61",
     .foreignBase = {"line60"},
     .credits = {.field = "line6351", .label = "Prince Edward Island refundable credit"}},
    {.code = "NS", .foreignCredit = "line28", .foreignBase = {"line27"}, .credits = {.field = "line6228"}},
    {.code = "NB", .foreignCredit = "line27", .foreignBase = {"line26"}},
    {.code = "ON", .foreignCredit = "line45", .foreignBase = {"line33", "line44", -1, {}, true}},
    {.code = "MB", .foreignCredit = "line33", .foreignBase = {"line32"}},
    {.code = "SK", .foreignCredit = "line29", .foreignBase = {"line28"}, .minTax = "line19_1"},
    {.code = "AB",
     .foreignCredit = "line31",
     .foreignBase = {"line30", "line13", 1, "line19"},
     .credits = {.field = "line42"}},
    {.code = "BC", .foreignCredit = "line27", .foreignBase = {"line26", "line17", -1, "line19"}},
    {.code = "NT", .foreignCredit = "line27", .foreignBase = {"line20"}},
    {.code = "YT", .foreignCredit = "line28", .foreignBase = {"line25"}},
    {.code = "NU", .foreignCredit = "line27", .foreignBase = {"line20"}},
};

constexpr const Facts428MJ* facts428MJOf(std::string_view code) { return rowOf(kFacts428MJ, code); }
// The line of a jurisdiction's 428MJ that takes minimum tax; none where the
// jurisdiction takes none.
constexpr std::string_view minTaxLineMJ(std::string_view code) {
  const Facts428MJ* r = facts428MJOf(code);
  return r && minTaxFrom(code) != MinTaxFrom::None ? r->minTax : std::string_view();
}

}  // namespace qbl
