// Locale-free number reading, rounding and formatting.
// Nothing here consults the process locale: from_chars / to_chars only.
#include "engine/numtext.h"

#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

namespace qbl {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

using numtext_detail::kPow10;
using numtext_detail::noNegZero;

// Fixed notation with `decimals` decimals, exactly as glibc "%.*f" in the C locale
// (to_chars rounds the exact binary value; ties of exact values go to even),
// written into buf; returns the length (0 when it does not fit).
// Largest double has 309 integer digits; plus sign, point and 100 decimals.
constexpr std::size_t kFixedBuf = 512;

// "00" to "99": digits are written two at a time.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> t{};
  for (int i = 0; i < 100; ++i) {
    t[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    t[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

constexpr std::uint64_t kPow10U64[20] = {1ULL,
                                         10ULL,
                                         100ULL,
                                         1000ULL,
                                         10000ULL,
                                         100000ULL,
                                         1000000ULL,
                                         10000000ULL,
                                         100000000ULL,
                                         1000000000ULL,
                                         10000000000ULL,
                                         100000000000ULL,
                                         1000000000000ULL,
                                         10000000000000ULL,
                                         100000000000000ULL,
                                         1000000000000000ULL,
                                         10000000000000000ULL,
                                         100000000000000000ULL,
                                         1000000000000000000ULL,
                                         10000000000000000000ULL};

// Number of decimal digits of n (1 for 0).
int digitCount(std::uint64_t n) {
  n |= 1;
  const int guess = (static_cast<int>(std::bit_width(n)) * 1233) >> 12;
  return guess + (n >= kPow10U64[guess] ? 1 : 0);
}

// Two digits of n < 100 at `at`.
[[gnu::always_inline]] inline void putPair(char* at, std::uint64_t n) {
  std::memcpy(at, &kDigitPairs[static_cast<std::size_t>(n) * 2], 2);
}

// Exactly `count` digits of n (its last ones, zero padded) ending at `end`.
// Four at a time, their two pairs apart: a shorter chain of divisions.
[[gnu::always_inline]] inline void putDigits(char* end, std::uint64_t n, int count) {
  for (; count >= 4; count -= 4) {
    const std::uint64_t four = n % 10000;
    n /= 10000;
    end -= 4;
    putPair(end, four / 100);
    putPair(end + 2, four % 100);
  }
  if (count >= 2) {
    end -= 2;
    putPair(end, n % 100);
    n /= 100;
    count -= 2;
  }
  if (count) *--end = static_cast<char>('0' + n % 10);
}

// The digits of n at `at`; returns their end.
[[gnu::always_inline]] inline char* putUnsigned(char* at, std::uint64_t n) {
  char* end = at + digitCount(n);
  putDigits(end, n, static_cast<int>(end - at));
  return end;
}

// `units` in units of 10^-decimals as fixed decimals with "." ("-" first
// when negative); returns the end.
char* putFixed(char* at, bool negative, std::uint64_t units, int decimals) {
  if (negative) *at++ = '-';
  if (decimals == 0) return putUnsigned(at, units);
  // Constant divisors and digit counts for the two decimals every store formats.
  if (decimals == 6) {
    const std::uint64_t whole = units / 1000000;
    const std::uint64_t part = units - whole * 1000000;
    at = putUnsigned(at, whole);
    *at = '.';
    putPair(at + 1, part / 10000);
    putPair(at + 3, part / 100 % 100);
    putPair(at + 5, part % 100);
    return at + 7;
  }
  if (decimals == 2) {
    const std::uint64_t whole = units / 100;
    at = putUnsigned(at, whole);
    *at = '.';
    putPair(at + 1, units - whole * 100);
    return at + 3;
  }
  const std::uint64_t scale = kPow10U64[decimals];
  const std::uint64_t whole = units / scale;
  at = putUnsigned(at, whole);
  *at++ = '.';
  putDigits(at + decimals, units - whole * scale, decimals);
  return at + decimals;
}

__extension__ typedef unsigned __int128 Wide;
// The exact binary value of v times 10^decimals in integers, rounded half to
// even; false from 2^63 on.
[[gnu::always_inline]] inline bool scaledUnits(double v, int decimals, Wide& scaled) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint64_t mantissa = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int exponent = (biased == 0 ? 1 : biased) - 1075;  // v = mantissa * 2^exponent
  if (exponent > 10) return false;                          // 2^63 and more: to_chars
  const std::uint64_t scale = kPow10U64[decimals];
  if (exponent >= 0) {
    scaled = (static_cast<Wide>(mantissa) * scale) << exponent;
  } else if (exponent < -100) {
    scaled = 0;  // below a billionth of the last place
  } else if (const int shift = -exponent; shift < 64 && (mantissa & ((std::uint64_t{1} << shift) - 1)) == 0) {
    // A whole number (zero too): nothing to round.
    scaled = static_cast<Wide>(mantissa >> shift) * scale;
  } else {
    const Wide product = static_cast<Wide>(mantissa) * scale;
    const Wide quotient = product >> shift;
    const Wide rest = product - (quotient << shift);
    const Wide half = static_cast<Wide>(1) << (shift - 1);
    scaled = quotient + ((rest > half || (rest == half && (quotient & 1))) ? 1 : 0);
  }
  return true;
}

// The same as putFixed for amounts below 2^63 with at most 6 decimals, in
// integers. Every stored amount passes here once or twice, and to_chars is
// the slower road.
std::size_t smallFixedChars(double v, int decimals, char* buf, Wide* scaledOut = nullptr) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  const std::uint64_t scale = kPow10U64[decimals];
  Wide scaled;
  if (!scaledUnits(v, decimals, scaled)) return 0;
  if (scaledOut) *scaledOut = scaled;
  // A value that prints as zero has no sign.
  const bool negative = (bits >> 63) && scaled != 0;
  if (const auto low = static_cast<std::uint64_t>(scaled); scaled == low)
    return static_cast<std::size_t>(putFixed(buf, negative, low, decimals) - buf);
  // 2^64 units and more: the wide division, then the same digits.
  char* at = buf;
  if (negative) *at++ = '-';
  at = putUnsigned(at, static_cast<std::uint64_t>(scaled / scale));
  if (decimals > 0) {
    *at++ = '.';
    putDigits(at + decimals, static_cast<std::uint64_t>(scaled % scale), decimals);
    at += decimals;
  }
  return static_cast<std::size_t>(at - buf);
}

std::size_t toFixedChars(double v, int decimals, char* buf, std::size_t capacity = kFixedBuf) {
  if (decimals < 0) decimals = 0;
  if (decimals > 100) decimals = 100;
  v = noNegZero(v);
  if (decimals <= 6 && std::isfinite(v))
    if (const std::size_t n = smallFixedChars(v, decimals, buf)) return n;
  auto res = std::to_chars(buf, buf + capacity, v, std::chars_format::fixed, decimals);
  if (res.ec != std::errc()) return 0;
  std::size_t len = static_cast<std::size_t>(res.ptr - buf);
  // A tiny negative number that prints as zero loses its sign too ("-0.000000").
  if (len > 1 && buf[0] == '-' &&
      std::string_view(buf + 1, len - 1).find_first_not_of("0.") == std::string_view::npos) {
    std::memmove(buf, buf + 1, len - 1);
    --len;
  }
  return len;
}

std::string toFixed(double v, int decimals) {
  char buf[kFixedBuf];
  return std::string(buf, toFixedChars(v, decimals, buf));
}

}  // namespace

namespace {

// The number at the start of a text, as leadingNumber reads it, in parts.
struct ScannedNumber {
  bool negative = false;
  std::string_view intDigits;   // before the point
  std::string_view fracDigits;  // after it
  long long exponent = 0;       // capped far beyond any double's range
  std::string_view unsignedText;  // digits, point and exponent, for from_chars
  bool found() const { return !intDigits.empty() || !fracDigits.empty(); }
};

ScannedNumber scanNumber(std::string_view text) {
  ScannedNumber s;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && isBlank(text[i])) ++i;

  if (i < n && (text[i] == '+' || text[i] == '-')) {
    s.negative = text[i] == '-';
    ++i;
  }

  const std::size_t start = i;
  while (i < n && isDigit(text[i])) ++i;
  s.intDigits = text.substr(start, i - start);
  if (i < n && text[i] == '.') {
    std::size_t j = i + 1;
    while (j < n && isDigit(text[j])) ++j;
    // "5." and ".5" are numbers; "." alone is not.
    if (!s.intDigits.empty() || j > i + 1) {
      s.fracDigits = text.substr(i + 1, j - i - 1);
      i = j;
    }
  }
  if (!s.found()) return s;

  // Optional exponent: only taken when at least one digit follows.
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    bool expNegative = false;
    if (j < n && (text[j] == '+' || text[j] == '-')) {
      expNegative = text[j] == '-';
      ++j;
    }
    if (j < n && isDigit(text[j])) {
      while (j < n && isDigit(text[j])) {
        if (s.exponent < 100000000) s.exponent = s.exponent * 10 + (text[j] - '0');
        ++j;
      }
      if (expNegative) s.exponent = -s.exponent;
      i = j;
    }
  }
  s.unsignedText = text.substr(start, i - start);
  return s;
}

// from_chars of a plain decimal text; out of range gives the largest double or
// 0 by the decimal magnitude `magnitude` (the power of ten of the first digit + 1).
double parseDecimal(std::string_view digits, long long magnitude) {
  double v = 0.0;
  auto res = std::from_chars(digits.data(), digits.data() + digits.size(), v, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) return magnitude > 0 ? DBL_MAX : 0.0;
  if (res.ec != std::errc()) return 0.0;
  return v;
}

// The power of ten just above the first significant digit; 0 for a zero.
long long decimalMagnitude(std::string_view intDigits, std::string_view fracDigits, long long exponent) {
  const std::size_t firstInt = intDigits.find_first_not_of('0');
  if (firstInt != std::string_view::npos) return exponent + static_cast<long long>(intDigits.size() - firstInt);
  const std::size_t firstFrac = fracDigits.find_first_not_of('0');
  if (firstFrac == std::string_view::npos) return 0;
  return exponent - static_cast<long long>(firstFrac);
}

// Digits with at most 2^53 as their whole number and a power of ten an exact
// double can hold: one correctly rounded product or quotient of two exact
// doubles gives the nearest double, the same one from_chars reads. Every "%f"
// text a calculation stores is read here.
bool exactDecimal(const ScannedNumber& s, double& out) {
  if (s.intDigits.size() + s.fracDigits.size() > 16) return false;
  std::uint64_t m = 0;
  for (const char c : s.intDigits) m = m * 10 + static_cast<std::uint64_t>(c - '0');
  for (const char c : s.fracDigits) m = m * 10 + static_cast<std::uint64_t>(c - '0');
  if (m > (std::uint64_t{1} << 53)) return false;
  const long long power = s.exponent - static_cast<long long>(s.fracDigits.size());
  if (power < -22 || power > 22) return false;
  const double d = static_cast<double>(m);
  out = power >= 0 ? d * kPow10[static_cast<std::size_t>(power)] : d / kPow10[static_cast<std::size_t>(-power)];
  return true;
}

}  // namespace

double leadingNumber(std::string_view text) {
  const ScannedNumber s = scanNumber(text);
  if (!s.found()) return 0.0;
  if (double v; exactDecimal(s, v)) return noNegZero(s.negative ? -v : v);
  const double v = parseDecimal(s.unsignedText, decimalMagnitude(s.intDigits, s.fracDigits, s.exponent));
  return noNegZero(s.negative ? -v : v);
}

double roundTextHalfAway(std::string_view text, int decimals, int shift) {
  if (decimals < 0) decimals = 0;
  const ScannedNumber s = scanNumber(text);
  if (!s.found()) return 0.0;
  // The digits without their point; `point` digits stand before it.
  std::string digits;
  digits.reserve(s.intDigits.size() + s.fracDigits.size() + 1);
  digits.append(s.intDigits).append(s.fracDigits);
  const long long point = static_cast<long long>(s.intDigits.size()) + s.exponent + shift;
  const long long keep = point + decimals;
  if (keep < 0) return 0.0;  // below a tenth of the last place kept
  if (keep < static_cast<long long>(digits.size())) {
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (up) {
      // Add one in the last place kept, carrying leftwards.
      std::size_t k = digits.size();
      while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
      if (k == 0)
        digits.insert(digits.begin(), '1');
      else
        ++digits[k - 1];
    }
    if (digits.empty()) return 0.0;
    const long long exp = -static_cast<long long>(decimals);
    const std::string t = digits + "e" + std::to_string(exp);
    const long long magnitude = decimalMagnitude(digits, {}, exp);
    const double v = parseDecimal(t, magnitude);
    return noNegZero(s.negative ? -v : v);
  }
  // Nothing to drop: the text's own value, moved by the shift.
  const long long exp = point - static_cast<long long>(digits.size());
  const std::string t = digits + "e" + std::to_string(exp);
  const double v = parseDecimal(t, decimalMagnitude(digits, {}, exp));
  return noNegZero(s.negative ? -v : v);
}

int leadingInt(std::string_view text) {
  const double v = std::trunc(leadingNumber(text));
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

std::string formatF(double v) { return toFixed(v, 6); }

NumberText formatFText(double v, double& readBack) {
  NumberText text;
  const double w = noNegZero(v);
  Wide scaled = 0;
  // Below 2^63 the text fits the inline buffer.
  const std::size_t n = std::isfinite(w) ? smallFixedChars(w, 6, text.small_, &scaled) : 0;
  if (n == 0) {
    text.large_ = toFixed(v, 6);
    readBack = leadingNumber(text.large_);
    return text;
  }
  text.size_ = n;
  // The millionths the text shows: below 2^53 the reader takes them as one
  // exact double divided by 10^6, as exactDecimal does.
  if (scaled <= (Wide{1} << 53)) {
    const double d = static_cast<double>(static_cast<std::uint64_t>(scaled)) / kPow10[6];
    readBack = noNegZero(text.small_[0] == '-' ? -d : d);
  } else {
    readBack = leadingNumber(text.view());
  }
  return text;
}

bool fixedUnitsOf(double v, FixedUnits& out, double& readBack) {
  const double w = noNegZero(v);
  // Mostly whole millionths (amounts in cents): below 2^52 the double
  // product is within a quarter of the exact one, so a whole product is the
  // exact one rounded, with no wide arithmetic.
  const double product = std::fabs(w) * kPow10[6];
  if (product < 4503599627370496.0 && product == static_cast<double>(static_cast<std::uint64_t>(product))) {
    out.units = static_cast<std::uint64_t>(product);
  } else {
    Wide scaled = 0;
    if (!std::isfinite(w) || !scaledUnits(w, 6, scaled) || scaled > (Wide{1} << 53)) return false;
    out.units = static_cast<std::uint64_t>(scaled);
  }
  out.negative = (std::bit_cast<std::uint64_t>(w) >> 63) && out.units != 0;
  // As formatFText reads its text back: one exact double divided by 10^6.
  const double d = static_cast<double>(out.units) / kPow10[6];
  readBack = noNegZero(out.negative ? -d : d);
  return true;
}

std::size_t fixedTextChars(const FixedUnits& f, char* buf) {
  return static_cast<std::size_t>(putFixed(buf, f.negative, f.units, 6) - buf);
}

void assignFixedText(std::string& out, const FixedUnits& f) {
  char buf[32];
  out.assign(buf, fixedTextChars(f, buf));
}

std::string formatF(double v, double& readBack) { return std::string(formatFText(v, readBack).view()); }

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

namespace {

// "-" when negative, the whole digits in groups of three, then the mark and
// the decimals, written over `out` in place: sized once, no temporaries.
void putGrouped(std::string& out, std::string_view group, bool negative, std::string_view whole,
                std::string_view mark, std::string_view frac) {
  const std::size_t len = whole.size();
  const std::size_t groups = (len - 1) / 3;
  out.resize(static_cast<std::size_t>(negative) + len + groups * group.size() + mark.size() + frac.size());
  char* at = out.data();
  // Parts of one to a few characters: copied in place, not by a library call.
  const auto put = [&at](std::string_view part) {
    for (const char c : part) *at++ = c;
  };
  if (negative) *at++ = '-';
  // A group of one to three digits, then groups of three.
  std::size_t k = len % 3 == 0 ? 3 : len % 3;
  put(whole.substr(0, k));
  for (; k < len; k += 3) {
    put(group);
    put(whole.substr(k, 3));
  }
  put(mark);
  put(frac);
}

}  // namespace

std::string NumberFormatter::format(double v, int decimals) const {
  std::string out;
  formatInto(out, v, decimals);
  return out;
}

void NumberFormatter::formatGrouped(std::string& out, double v, int decimals, std::string_view group,
                                    std::string_view decimalSep) {
  if (decimals < 0) decimals = 0;
  const std::string_view mark = decimals > 0 ? decimalSep : std::string_view();
  if (decimals <= 6) {
    // roundHalfAway's units of the last decimal. Below 2^50 of them the
    // rounded double lies within an eighth of a unit of them, so its exact
    // digits are these units: no double to make and print.
    const double scaled = v * kPow10[static_cast<std::size_t>(decimals)];
    if (std::fabs(scaled) < 0x1p50) {
      const double units = std::round(scaled);
      const auto n = static_cast<std::uint64_t>(std::fabs(units));
      const std::uint64_t scale = kPow10U64[decimals];
      const std::uint64_t whole = decimals == 2 ? n / 100 : n / scale;
      char digits[32];
      char* end = putUnsigned(digits, whole);
      char* fracAt = end;
      putDigits(fracAt + decimals, n - whole * scale, decimals);
      putGrouped(out, group, units < 0, std::string_view(digits, static_cast<std::size_t>(end - digits)), mark,
                 std::string_view(fracAt, static_cast<std::size_t>(decimals)));
      return;
    }
  }
  char buf[kFixedBuf];
  std::string_view fixed(buf, toFixedChars(roundHalfAway(v, decimals), decimals, buf));
  const bool negative = !fixed.empty() && fixed[0] == '-';
  if (negative) fixed.remove_prefix(1);
  // The point stands just before the decimals (none without decimals).
  const std::size_t point = decimals > 0 && fixed.size() > static_cast<std::size_t>(decimals) &&
                                    fixed[fixed.size() - static_cast<std::size_t>(decimals) - 1] == '.'
                                ? fixed.size() - static_cast<std::size_t>(decimals) - 1
                                : fixed.find('.');
  const std::string_view intPart = fixed.substr(0, point);
  const std::string_view fracPart = point == std::string_view::npos ? std::string_view() : fixed.substr(point + 1);
  // inf / nan have no digits to group.
  if (intPart.empty() || !isDigit(intPart[0])) {
    out.assign(negative ? "-" : "").append(fixed);
    return;
  }
  putGrouped(out, group, negative, intPart, mark, decimals > 0 ? fracPart : std::string_view());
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

std::string escapeControls(std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  auto hex = [&](unsigned v) {
    out += "\\x";
    out += kHex[(v >> 4) & 0xF];
    out += kHex[v & 0xF];
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b == '\n') {
      out += "\\n";
    } else if (b == '\r') {
      out += "\\r";
    } else if (b == '\t') {
      out += "\\t";
    } else if (b < 0x20 || b == 0x7F) {
      hex(b);
    } else if (b == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(s[i + 1]) <= 0x9F) {
      // U+0080 to U+009F, the C1 controls, in UTF-8.
      hex(static_cast<unsigned char>(s[++i]));
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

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

std::string htmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string jsonQuote(std::string_view s) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      default: break;
    }
    if (c < 0x20 || c == '<' || c == '>' || c == '&' || c == '\'' || c == 0x7F) {
      out += "\\u00";
      out += hex[c >> 4];
      out += hex[c & 0xF];
      continue;
    }
    if (c == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(s[i + 2]) == 0xA8 || static_cast<unsigned char>(s[i + 2]) == 0xA9)) {
      out += static_cast<unsigned char>(s[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
      i += 2;
      continue;
    }
    out += static_cast<char>(c);
  }
  out += '"';
  return out;
}

}  // namespace qbl
