// The Northwest Territories' political contribution credit, as its 428 and
// its multiple-jurisdiction twin work it: contributions credited whole up to
// a first amount, the worksheet's figure up to the top, the most above it.
#pragma once

#include <string_view>

#include "forms/provincial/form428.h"

namespace qbl::nt428 {

inline constexpr const Rates428& kNT = *rates428("NT");
inline constexpr const ClosingNT& kClose = std::get<ClosingNT>(kNT.closing);

// given: the contributions on the form; chart: the worksheet's result line.
inline void politicalCredit(const Form428& c, std::string_view given, std::string_view chart) {
  const double v = c.fv(given);
  if (v <= kClose.political.whole) return c.result(v);
  if (v > kClose.political.top) return c.result(kClose.political.max);
  c.result(c.fv(chart, c.roles().worksheet));
}

}  // namespace qbl::nt428
