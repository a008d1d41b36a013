// Nova Scotia's own lines that its 428 and its multiple-jurisdiction twin
// compute alike: the low-income tax reduction's claims, the capped credits
// and the age-related reduction. Constants are those of Nova Scotia's row.
#pragma once

#include <algorithm>

#include "forms/provincial/familyincome.h"
#include "forms/provincial/form428.h"

namespace qbl::ns428 {

inline constexpr const Rates428& kNS = *rates428("NS");
inline constexpr const ClosingNS& kClose = std::get<ClosingNS>(kNS.closing);

// A young child's rows on page 3: the months claimed for the child last.
template <int K>
constexpr std::array<FieldDef, 6> childRows() {
  return {{{numberedName<"child#_name", K>, FT_TEXT, "Child's name", "", 3},
           {numberedName<"child#_relationship", K>, FT_TEXT, "Relationship to you", "", 3},
           {numberedName<"child#_year", K>, FT_TEXT, "Year of birth", "", 3},
           {numberedName<"child#_month", K>, FT_TEXT, "Month of birth", "", 3},
           {numberedName<"child#_day", K>, FT_TEXT, "Day of birth", "", 3},
           {numberedName<"child#_month1", K>, FT_MONTH, "Number of months", "", 3}}};
}
inline constexpr FieldDef kChildTotal[] = {
    noRow({"total_month", FT_NUMBER, "Total number of months", "", 3}),
};
// The reduction's claims as both forms print them, on their page.
constexpr std::array<FieldDef, 4> claimRows(int page) {
  return {{{"spouse_in_prison", FT_TEXT, "Spouse confined to a prison or similar institution", "", page},
           innerColumn(money("line6195", "Basic reduction", "6195", page, 0)),
           innerColumn(money("line6197", "Reduction for your spouse", "6197", page, 0)),
           innerColumn(money("line6199", "Reduction for an eligible dependant", "6199", page, 0))}};
}
inline constexpr Term kChildMonths[] = {
    {"", "child1_month1"}, {"", "child2_month1"}, {"", "child3_month1"}, {"", "child4_month1"}, {"", "child5_month1"},
};

// The reduction's claims, the political contribution credit and the 20 %
// credit: named alike on both forms.
inline constexpr Line428 kReductionRows[] = {
    {"line6197",
     [](const Form428& c) {
       const bool ok = !c.filled("spouse_in_prison") && c.fv("line6195") != 0 && spousePartClaimed(c);
       c.result(ok ? kClose.spouseReduction : 0);
     },
     {"spouse_in_prison", "line6195", "ID+married", "ID+common_law", "ID+widowed", "APPENDIX+marriedThisYear",
      "APPENDIX+commonLawThisYear", "S1+claim303", "S1+spouse_claim303", "APPENDIX+spouseNonResident",
      "ID+spouse_net_income"}},
    {"line6199",
     [](const Form428& c) {
       c.result(c.fv("line6195") != 0 && c.fv("line305", "S1") != 0 ? kClose.spouseReduction : 0);
     },
     {"line6195", "S1+line305"}},
    {"line6210_1",
     [](const Form428& c) { c.result(std::min(kClose.line6210Rate * c.fv("line6210"), kClose.line6210Max)); },
     {"line6210"}},
    {"line6238",
     [](const Form428& c) { c.result(std::min(kClose.line6238Rate * c.fv("line6238_1"), kClose.line6238Max)); },
     {"line6238_1"}},
};

// The age-related reduction: a person of 65 or more whose taxable income is
// under the bound.
inline void ageReduction(const Form428& c) {
  const bool eligible =
      c.fv("line301_line1", "WS") != 0 && c.fv(c.roles().taxable) < kClose.ageReductionBelow;
  c.result(eligible ? kClose.ageReduction : 0);
}
inline constexpr Line428 ageReductionRow(const char* field) {
  return {field, &ageReduction, {"WS+line301_line1", &Roles428::taxable}};
}

// Line 6195 of a person younger than 14 at the end of the year is refused.
inline bool refuseYoungClaim(FormData& c, const FieldData& f) {
  Engine& e = c.eng();
  if (f.fieldName != "line6195") return false;
  if (e.getNum("DOB_year", "ID", 0, c.taxpayer().index) <= Engine::currTaxYear - kClose.line6195MinAge) return false;
  e.setMsgBox("You must be 14 or older to claim line 6195.");
  return true;
}

}  // namespace qbl::ns428
