// The by-name calculation methods of a copy class and their registration lines.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>
#include <unordered_map>

#include "engine/fielddata.h"

namespace qbl {

// The by-name calculation methods of a copy class, resolved once per field.
struct CalcEntry {
  const char* name;  // "line236_cal" or the row prefix "chart1_col3A_line_cal"
  CalcFn fn = nullptr;
  RowCalcFn row = nullptr;
};

class CalcTable {
 public:
  CalcTable() = default;
  CalcTable(std::initializer_list<CalcEntry> entries);
  // Tables put together at run time (generated rows, joined parts).
  explicit CalcTable(std::span<const CalcEntry> entries);
  const CalcEntry* find(std::string_view name) const;
  std::size_t size() const { return byName_.size(); }

 private:
  std::unordered_map<std::string_view, CalcEntry> byName_;
};

// Registration lines: CALC(FormT1, line236) finds FormT1::line236_cal under
// "line236_cal"; ROWCALC(FormGST370, chart1_col3A_line) finds
// chart1_col3A_line_cal(int) under "chart1_col3A_line_cal".
#define CALC(Cls, field) \
  ::qbl::CalcEntry { #field "_cal", [](::qbl::FormData& f) { static_cast<Cls&>(f).field##_cal(); }, nullptr }
#define ROWCALC(Cls, prefix) \
  ::qbl::CalcEntry { #prefix "_cal", nullptr, [](::qbl::FormData& f, int r) { static_cast<Cls&>(f).prefix##_cal(r); } }

}  // namespace qbl
