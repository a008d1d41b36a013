// What other files read of form "T2203": the rows of its Part 1 and of its
// part 5, the share of line 1 among the rows, and its own links.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/jurisdiction.h"

namespace qbl {

class FormBase;

// A row of Part 1: the code its cells are named after ("column2_ON",
// "column5_other"), its name and its column-4 line.
struct T2203Row {
  std::string_view code, name, line;
};

// The rows in the order of their column-4 lines: the jurisdictions, with
// income earned outside every province ("other", line 5222) before Nunavut.
inline constexpr std::array<T2203Row, kJurisdictionIds.size() + 1> kT2203Rows = [] {
  std::array<T2203Row, kJurisdictionIds.size() + 1> rows{};
  std::size_t k = 0;
  for (const JurisdictionId& j : kJurisdictionIds) {
    if (j.t2203Line > kOutsideCanadaLine && (k == 0 || rows[k - 1].line < kOutsideCanadaLine))
      rows[k++] = {"other", "Outside a province or territory", kOutsideCanadaLine};
    rows[k++] = {j.code, j.name, j.t2203Line};
  }
  return rows;
}();
static_assert(kT2203Rows.back().line == "line5223" && kT2203Rows[12].code == "other");

// The jurisdictions of part 5's lines 1 to 12, in the form's order (Yukon
// before the Northwest Territories).
inline constexpr std::array<std::string_view, 12> kPart5 = {"NL", "PE", "NS", "NB", "ON", "MB",
                                                           "SK", "AB", "BC", "YT", "NT", "NU"};

// The final tax line of a jurisdiction's multiple-jurisdiction tax form,
// which its part 5 line takes.
std::string_view part5TaxLine(std::string_view code);

// Line 1 shared among the rows in proportion to their column-2 amounts, in
// cents: each row's share rounded down, and the cents this leaves given to
// the largest remainders, so the rows add up to the shared total. A line 2
// of 0 shares nothing.
std::array<double, kT2203Rows.size()> shareOutInCents(double line1, double line2,
                                                      const std::array<double, kT2203Rows.size()>& column2);

// Declares the links of Part 1, lines 4 to 15, the lines at the head of the
// sections' pages and part 5, for the copy being declared (the sections
// declare theirs).
void declareT2203Links(FormBase& type);

}  // namespace qbl
