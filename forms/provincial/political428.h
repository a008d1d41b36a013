// The political contribution tax credit as the 428s of several provinces and
// their twins work it: the contributions credited in full up to a first
// amount, then the figure of the province's worksheet chart up to a top, and
// a flat most above it.
#pragma once

#include <initializer_list>
#include <string_view>

#include "forms/provincial/form428.h"

namespace qbl {

// given: the contributions on the form; chart: the worksheet's result lines
// that the chart's bands leave (only the band holding the contributions is
// not 0).
inline void politicalCredit(const Form428& c, const Political428& p, std::string_view given,
                            std::initializer_list<std::string_view> chart) {
  const double v = c.fv(given);
  if (v <= p.whole) return c.result(v);
  if (v > p.top) return c.result(p.max);
  double sum = 0;
  for (std::string_view line : chart) sum += c.fv(line, c.roles().worksheet);
  c.result(sum);
}

}  // namespace qbl
