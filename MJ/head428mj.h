// The head of a multiple-jurisdiction 428 in the standard numbering, as its
// member's field table begins: taxable income, the bracket chart column by
// column, the tax on taxable income, then the common run to the tax after
// the share. Some forms carry an entered "line13_1" that no rule reads, right
// after the dividend tax credit.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <tuple>

#include "MJ/form428mj.h"

namespace qbl {

template <std::size_t Row, bool Line13_1>
constexpr auto headRows428MJ() {
  constexpr FieldDef taxable[] = {{"line1", FT_MONEY, "Taxable income (line 260 of your return)", "1", 1}};
  constexpr FieldDef tax[] = {{"line9", FT_MONEY, "Tax on taxable income", "9", 1}};
  const auto run = runRowsMJ428<Row>();
  // The dividend tax credit is the run's fourth line.
  constexpr std::size_t dividendAt = 4;
  std::array<FieldDef, std::tuple_size_v<decltype(run)> + (Line13_1 ? 1 : 0)> withEntered{};
  std::copy(run.begin(), run.begin() + dividendAt, withEntered.begin());
  if constexpr (Line13_1) withEntered[dividendAt] = {"line13_1", FT_MONEY, "Other amount, line 13", "", 1};
  std::copy(run.begin() + dividendAt, run.end(), withEntered.begin() + dividendAt + (Line13_1 ? 1 : 0));
  return joinFields(taxable, chartColumnsMJ428<Row>(), tax, withEntered);
}

}  // namespace qbl
