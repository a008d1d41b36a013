// Small text helpers shared by everything that writes print pages.
#pragma once

#include <string>
#include <string_view>

namespace qbl::print {

// An amount already formatted "#,##0.00" with every "." replaced by the
// box-drawing vertical line's character reference, printed between dollars
// and cents.
std::string replaceDecimal(std::string_view text);

inline constexpr std::string_view kDecimalBar = "&#9474;";

}  // namespace qbl::print
