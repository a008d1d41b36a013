// The common run's rows of a twin as some members print them apart from the
// standard order: a line nothing computes after the dividend tax credit
// ("line13_1"), and the residence's credit line before its amount.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "MJ/form428mj.h"

namespace qbl::mj428 {

constexpr std::size_t rowAt(std::span<const FieldDef> rows, std::string_view name) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].name && rows[i].name == name) return i;
  return rows.size();
}

// The rows with "line13_1" after the dividend tax credit "line13".
template <std::size_t N>
constexpr std::array<FieldDef, N + 1> withLine13_1(const std::array<FieldDef, N>& run) {
  const std::size_t at = rowAt(run, "line13") + 1;
  std::array<FieldDef, N + 1> out{};
  for (std::size_t i = 0, k = 0; i < N; ++i) {
    if (i == at) out[k++] = noRow(FieldDef{"line13_1", FT_MONEY, "Dividend tax credit", "", run[i].page});
    out[k++] = run[i];
  }
  return out;
}

// The rows with the residence's credit "line21" before its amount "line21_1".
template <std::size_t N>
constexpr std::array<FieldDef, N> creditLineFirst(std::array<FieldDef, N> run) {
  const std::size_t amount = rowAt(run, "line21_1");
  const std::size_t credit = rowAt(run, "line21");
  const FieldDef a = run[amount];
  run[amount] = run[credit];
  run[credit] = a;
  return run;
}

}  // namespace qbl::mj428
