// Locale-free number reading, rounding and formatting.
// Nothing here consults the process locale: from_chars / to_chars only.
#include "engine/numtext.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

namespace qbl {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Exact powers of ten: every 10^k with k <= 22 is representable in a double.
constexpr std::array<double, 23> kPow10 = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A zero of either sign becomes +0: calculated results never carry -0.
double noNegZero(double v) { return v == 0.0 ? 0.0 : v; }

// Fixed notation with `decimals` decimals, exactly as glibc "%.*f" in the C locale
// (to_chars rounds the exact binary value; ties of exact values go to even).
std::string toFixed(double v, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 100) decimals = 100;
  v = noNegZero(v);
  // Largest double has 309 integer digits; plus sign, point and 100 decimals.
  char buf[512];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (res.ec != std::errc()) return std::string();
  std::string out(buf, res.ptr);
  // A tiny negative number that prints as zero loses its sign too ("-0.000000").
  if (out.size() > 1 && out[0] == '-' && out.find_first_not_of("0.", 1) == std::string::npos)
    out.erase(0, 1);
  return out;
}

}  // namespace

double leadingNumber(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && isBlank(text[i])) ++i;

  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }

  const std::size_t start = i;
  std::size_t intDigits = 0;
  std::size_t firstSignificantInt = SIZE_MAX;  // index among the integer digits
  while (i < n && isDigit(text[i])) {
    if (firstSignificantInt == SIZE_MAX && text[i] != '0') firstSignificantInt = intDigits;
    ++intDigits;
    ++i;
  }
  std::size_t fracDigits = 0;
  std::size_t fracLeadingZeros = 0;
  bool fracSignificant = false;
  if (i < n && text[i] == '.') {
    std::size_t j = i + 1;
    while (j < n && isDigit(text[j])) {
      if (!fracSignificant) {
        if (text[j] == '0')
          ++fracLeadingZeros;
        else
          fracSignificant = true;
      }
      ++fracDigits;
      ++j;
    }
    // "5." and ".5" are numbers; "." alone is not.
    if (intDigits + fracDigits > 0) i = j;
  }
  if (intDigits + fracDigits == 0) return 0.0;

  // Optional exponent: only taken when at least one digit follows.
  long long exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    bool expNegative = false;
    if (j < n && (text[j] == '+' || text[j] == '-')) {
      expNegative = text[j] == '-';
      ++j;
    }
    if (j < n && isDigit(text[j])) {
      while (j < n && isDigit(text[j])) {
        if (exponent < 100000000) exponent = exponent * 10 + (text[j] - '0');
        ++j;
      }
      if (expNegative) exponent = -exponent;
      i = j;
    }
  }

  double v = 0.0;
  const char* first = text.data() + start;
  const char* last = text.data() + i;
  auto res = std::from_chars(first, last, v, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    // Decide between overflow and underflow by the decimal magnitude.
    long long magnitude = exponent;
    if (firstSignificantInt != SIZE_MAX)
      magnitude += static_cast<long long>(intDigits - firstSignificantInt);
    else
      magnitude -= static_cast<long long>(fracLeadingZeros);
    v = magnitude > 0 ? DBL_MAX : 0.0;
  } else if (res.ec != std::errc()) {
    return 0.0;
  }
  if (negative) v = -v;
  return noNegZero(v);
}

int leadingInt(std::string_view text) {
  const double v = std::trunc(leadingNumber(text));
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

double roundHalfAway(double v, int decimals) {
  // Defensive: negative decimals round to a whole number, and beyond 10^22 no
  // power of ten is exact (a double has no more significant decimals anyway).
  if (decimals < 0) decimals = 0;
  if (decimals > 22) decimals = 22;
  if (!std::isfinite(v)) return v;
  const double p = kPow10[static_cast<std::size_t>(decimals)];
  const double scaled = v * p;
  if (!std::isfinite(scaled)) return v;
  return noNegZero(std::round(scaled) / p);
}

std::string formatF(double v) { return toFixed(v, 6); }

std::string formatFixed(double v, int decimals) { return toFixed(v, decimals); }

std::string formatPadded(double v, int width) {
  const double r = roundHalfAway(v, 0);
  std::string digits = toFixed(r, 0);
  bool negative = false;
  if (!digits.empty() && digits[0] == '-') {
    negative = true;
    digits.erase(0, 1);
  }
  if (width > 0 && digits.size() < static_cast<std::size_t>(width))
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

std::string NumberFormatter::format(double v, int decimals) const {
  if (decimals < 0) decimals = 0;
  std::string fixed = toFixed(roundHalfAway(v, decimals), decimals);
  const bool negative = !fixed.empty() && fixed[0] == '-';
  if (negative) fixed.erase(0, 1);
  const std::size_t point = fixed.find('.');
  const std::string intPart = fixed.substr(0, point);
  const std::string fracPart = point == std::string::npos ? std::string() : fixed.substr(point + 1);
  // inf / nan have no digits to group.
  std::string out;
  if (negative) out.push_back('-');
  if (intPart.empty() || !isDigit(intPart[0])) return out + fixed;

  const std::size_t len = intPart.size();
  for (std::size_t k = 0; k < len; ++k) {
    if (k > 0 && (len - k) % 3 == 0) out += groupSep_;
    out += intPart[k];
  }
  if (decimals > 0) {
    out += decimalSep_;
    out += fracPart;
  }
  return out;
}

std::string replaceAll(std::string_view s, std::string_view what, std::string_view with) {
  if (what.empty()) return std::string(s);
  std::string out;
  out.reserve(s.size());
  std::size_t pos = 0;
  while (true) {
    const std::size_t hit = s.find(what, pos);
    if (hit == std::string_view::npos) break;
    out.append(s.substr(pos, hit - pos));
    out.append(with);
    pos = hit + what.size();
  }
  out.append(s.substr(pos));
  return out;
}

std::string removeAll(std::string_view s, std::string_view what) { return replaceAll(s, what, {}); }

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace qbl
