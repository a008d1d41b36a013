// Locale-free number reading, rounding and formatting shared by the whole core.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qbl {

// The number at the start of a text: blanks skipped, optional sign, digits with
// at most one ".", optional exponent. Anything after it is ignored; a text that
// does not begin with a number reads 0. Never inf or nan.
double leadingNumber(std::string_view text);

// The integer part of leadingNumber ("12.9" reads 12), saturated to int.
int leadingInt(std::string_view text);

namespace numtext_detail {
// Exact powers of ten: every 10^k with k <= 22 is representable in a double.
inline constexpr std::array<double, 23> kPow10 = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A zero of either sign becomes +0: calculated results never carry -0.
inline double noNegZero(double v) { return v == 0.0 ? 0.0 : v; }
}  // namespace numtext_detail

// Round half away from zero to d decimals: the product with 10^d is taken as the
// double gives it, so 1.005 at 2 decimals is 1.00. Inline, with the rounding
// spelled out rather than a call to the library's round: every store rounds.
inline double roundHalfAway(double v, int decimals) {
  // Defensive: negative decimals round to a whole number, and beyond 10^22 no
  // power of ten is exact (a double has no more significant decimals anyway).
  if (decimals < 0) decimals = 0;
  if (decimals > 22) decimals = 22;
  if (!std::isfinite(v)) return v;
  const double p = numtext_detail::kPow10[static_cast<std::size_t>(decimals)];
  const double scaled = v * p;
  if (!std::isfinite(scaled)) return v;
  double whole = scaled;  // from 2^52 on every double is whole
  if (std::fabs(scaled) < 4503599627370496.0) {
    // Toward zero, then away from it when the rest (exact) is half or more.
    const double t = static_cast<double>(static_cast<std::int64_t>(scaled));
    const double rest = scaled - t;
    whole = rest >= 0.5 ? t + 1 : rest <= -0.5 ? t - 1 : t;
  }
  return numtext_detail::noNegZero(whole / p);
}

// The leading number of a text times 10^shift, rounded half away from zero to
// d decimals on its decimal digits rather than on the nearest double: "1.005"
// at 2 decimals is 1.01, "2.675" is 2.68. For amounts a person typed; results
// of calculations keep roundHalfAway.
double roundTextHalfAway(std::string_view text, int decimals, int shift = 0);

// "%f": six decimals, "." as the decimal point, whatever the process locale.
std::string formatF(double v);
// The same, with the number leadingNumber would read back from the text.
std::string formatF(double v, double& readBack);

// A "%f" text held inline: a result's text costs no allocation. Small, as
// stores nest deep: only amounts of 2^63 and more take a string.
class NumberText {
 public:
  std::string_view view() const { return large_.empty() ? std::string_view(small_, size_) : std::string_view(large_); }

 private:
  friend NumberText formatFText(double v, double& readBack);
  char small_[32];  // sign, 19 digits, point and 6 decimals
  std::size_t size_ = 0;
  std::string large_;
};
NumberText formatFText(double v, double& readBack);

// A result's "%f" text kept as its millionths, made when read.
struct FixedUnits {
  std::uint64_t units = 0;
  bool negative = false;  // never with 0 units: a zero shows no sign
};
// The millionths v's "%f" text shows, with the number that text reads back
// as (formatFText's readBack); false from 2^53 millionths on, or for a v
// that is not finite, where formatFText is the road.
bool fixedUnitsOf(double v, FixedUnits& out, double& readBack);
// The "%f" text of those millionths, as formatFText writes it: its
// characters at buf (room for 32) and their count, or written over out.
std::size_t fixedTextChars(const FixedUnits& f, char* buf);
void assignFixedText(std::string& out, const FixedUnits& f);

// Fixed decimals, no grouping, "." as the decimal point.
std::string formatFixed(double v, int decimals);

// Digits with zero padding to a width ("0000", "00", "%010.0f"); v is rounded first.
std::string formatPadded(double v, int width);

// Replace every occurrence of `what` in `s` by `with`.
std::string replaceAll(std::string_view s, std::string_view what, std::string_view with);
// Appends a code point as UTF-8.
void appendUtf8(std::string& out, char32_t c);
// Remove every occurrence of `what` (no-op for an empty `what`).
std::string removeAll(std::string_view s, std::string_view what);
// A text to quote in a message: control characters are written as escapes,
// "\n", "\r", "\t" and "\xNN" for the others (C1 controls included).
std::string escapeControls(std::string_view s);
// A text put into HTML: & < > " and ' as entities.
std::string htmlEscape(std::string_view text);

// A JSON string literal of the text that may also sit inside a script or a
// page: markup characters, the apostrophe and U+2028/U+2029 escaped.
std::string jsonQuote(std::string_view text);

}  // namespace qbl

// The number display and the readers' value, which rest on the helpers above.
#include "engine/numberformatter.h"  // IWYU pragma: export
#include "engine/value.h"            // IWYU pragma: export
