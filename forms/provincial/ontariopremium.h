// The Ontario health premium chart, on ON428 and on the multiple-jurisdiction
// worksheet ON(WS)MJ: one row per phase-in band of taxable income
// ("OHP_line1"), each taking the income in its band (column 1), the part
// above the band's floor (2), that part at the band's rate (3) and, from the
// second band on, the premium of the bands below added (4). Between the bands
// the premium is flat; the reader picks a row or the flat amount
// (pickPremium).
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "forms/provincial/form428.h"

namespace qbl {

// The bands of Ontario's row.
inline constexpr std::span<const Band428> kPremiumBands = std::get<ClosingON>(rates428("ON")->closing).premium;
inline constexpr int kPremiumRows = static_cast<int>(kPremiumBands.size());

// "OHP_line2_col4".
inline std::string premiumField(int row, int col) {
  return "OHP_line" + std::to_string(row) + "_col" + std::to_string(col);
}
// A band's premium: column 3 of the first band, column 4 of the others.
inline std::string premiumResult(int row) { return premiumField(row, row == 1 ? 3 : 4); }

// A link of the chart: the cell (row, col) reads src.
struct PremiumLink {
  std::string dest, src;
  int row, col;
};
// The chart's links: column 1 of every band on taxable income, then band by
// band each column on the one before it, and column 4 on column 1 too (no
// premium outside the band).
inline std::vector<PremiumLink> premiumLinks() {
  std::vector<PremiumLink> links;
  auto link = [&links](int row, int col, std::string src) {
    links.push_back({premiumField(row, col), std::move(src), row, col});
  };
  for (int row = 1; row <= kPremiumRows; ++row) link(row, 1, "OHP_line1");
  for (int row = 1; row <= kPremiumRows; ++row) {
    link(row, 2, premiumField(row, 1));
    link(row, 3, premiumField(row, 2));
    if (row == 1) continue;
    link(row, 4, premiumField(row, 3));
    link(row, 4, premiumField(row, 1));
  }
  return links;
}

// Computes cell (row, col) of the chart on the copy f, into the field being
// computed: income outside the band gives "0" in column 1 and column 4.
inline void premiumCell(const FormData& f, int row, int col) {
  const Band428& b = kPremiumBands[static_cast<std::size_t>(row - 1)];
  switch (col) {
    case 1: {
      const double x = f.fv("OHP_line1");
      return x > b.low && x <= b.high ? f.result(x) : f.resultText("0");
    }
    case 2:
      return f.result(std::max(0.0, f.fv(premiumField(row, 1)) - b.low));
    case 3:
      return f.result(f.fv(premiumField(row, 2)) * b.rate);
    default:
      if (f.fv(premiumField(row, 1)) == 0) return f.resultText("0");
      return f.result(f.fv(premiumField(row, 3)) + b.base);
  }
}

// The chart's cells on page 4, band by band; the first band has no column 4.
template <int Row>
constexpr auto premiumRowFields() {
  std::array<FieldDef, 4> rows = {{
      {numberedName<"OHP_line#_col1", Row>, FT_MONEY, "Taxable income in the band", "", 4},
      {numberedName<"OHP_line#_col2", Row>, FT_MONEY, "Minus the band's lower amount", "", 4},
      {numberedName<"OHP_line#_col3", Row>, FT_MONEY, "Multiply by the band's rate", "", 4},
      {numberedName<"OHP_line#_col4", Row>, FT_MONEY, "Add the band's base premium", "", 4},
  }};
  return rows;
}
inline constexpr auto kPremiumFields = [] {
  const auto first = premiumRowFields<1>();
  std::array<FieldDef, 3> head = {first[0], first[1], first[2]};
  return joinFields(head, premiumRowFields<2>(), premiumRowFields<3>(), premiumRowFields<4>(),
                    premiumRowFields<5>());
}();
static_assert(kPremiumRows == 5, "the premium chart's fields are declared for five bands");

}  // namespace qbl
