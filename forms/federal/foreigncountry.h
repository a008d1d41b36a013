// The foreign country number of a copy of the forms kept one per foreign
// country ("T2209", "T2036"): 1 to 4 for the further countries, 0 for the
// first, and 0 for anything else entered (empty, 0, 5, -1, a word), so that
// every copy credits a country slot that exists.
#pragma once

#include <string>
#include <string_view>

#include "engine/numtext.h"

namespace qbl {

inline constexpr int kForeignCountries = 5;

inline int foreignCountryNumber(std::string_view text) {
  const int n = leadingInt(text);
  return n >= 1 && n < kForeignCountries ? n : 0;
}

// "line1_country" and 2 give "line1_country2".
inline std::string countrySlot(std::string_view stem, int k) { return std::string(stem) + std::to_string(k); }

}  // namespace qbl
