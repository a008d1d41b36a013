// The storing half of FieldData::setFieldValue: how a text becomes
// value, numValue, roundValue and dispValue, by field type, then the blank rule.
#include "engine/fieldstore.h"

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/characters.h"
#include "engine/numtext.h"
#include "engine/provincecode.h"

namespace qbl {

namespace {

// Number of UTF-16 units of the code point led by byte b (UTF-8).
std::size_t utf8SeqLen(unsigned char b) {
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 1;  // stray continuation or invalid byte: one unit
}

std::size_t utf16Units(unsigned char leadByte) { return utf8SeqLen(leadByte) == 4 ? 2 : 1; }

// Length of s in UTF-16 units (NSString length).
std::size_t utf16Length(std::string_view s) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    units += utf16Units(b);
    i += utf8SeqLen(b);
  }
  return units;
}

// Byte offset of the code point that starts at UTF-16 unit `unit`, or npos when
// no code point starts there.
std::size_t byteOffsetOfUnit(std::string_view s, std::size_t unit) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < s.size();) {
    if (units == unit) return i;
    if (units > unit) return std::string_view::npos;
    const auto b = static_cast<unsigned char>(s[i]);
    units += utf16Units(b);
    i += utf8SeqLen(b);
  }
  return std::string_view::npos;
}

// The first `maxUnits` UTF-16 units of s (a code point that would be split is left out).
std::string firstUnits(std::string_view s, std::size_t maxUnits) {
  std::size_t units = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t u = utf16Units(b);
    if (units + u > maxUnits) break;
    units += u;
    i += utf8SeqLen(b);
  }
  if (i > s.size()) i = s.size();
  return std::string(s.substr(0, i));
}

// Postal code: exactly 7 characters with a blank as the fourth loses the blank;
// then upper case.
std::string postalCode(std::string_view text) {
  std::string s(text);
  if (utf16Length(s) == 7) {
    const std::size_t at = byteOffsetOfUnit(s, 3);
    if (at != std::string_view::npos && s[at] == ' ') s.erase(at, 1);
  }
  return asciiUpper(s);
}

// The group separator amounts lose: none when it is "." (the decimal point of "%f" texts).
std::string_view groupSepOf(const NumberFormatter& fmt) {
  const std::string& g = fmt.groupSep();
  return g == "." ? std::string_view() : std::string_view(g);
}

// The text without the group separator, over `out`.
void assignWithoutGroupSep(std::string& out, std::string_view s, const NumberFormatter& fmt) {
  const std::string_view g = groupSepOf(fmt);
  if (g.empty() || s.find(g) == std::string_view::npos)
    out.assign(s);
  else
    out = removeAll(s, g);
}

std::string removeGroupSep(std::string_view s, const NumberFormatter& fmt) {
  std::string out;
  assignWithoutGroupSep(out, s, fmt);
  return out;
}

double whole(double v) { return roundHalfAway(v, 0); }

// Saturating conversion of a whole number to a 64-bit integer.
long long toInt64(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9.2e18) return LLONG_MAX;
  if (v <= -9.2e18) return LLONG_MIN;
  return static_cast<long long>(v);
}

// printf "%03i" (for a negative number the sign counts in the width: "-05").
std::string pad3(long long n) {
  std::string digits = std::to_string(n < 0 ? -(n + 1) + 1ULL : static_cast<unsigned long long>(n));
  const bool negative = n < 0;
  const std::size_t width = negative ? 2 : 3;
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

std::string sinDisplay(double n) {
  const long long k = toInt64(n);
  if (k == 0) return std::string();
  return pad3(k / 1000000) + "-" + pad3((k / 1000) % 1000) + "-" + pad3(k % 1000);
}

std::string phoneDisplay(double n) {
  const std::string d = formatPadded(n, 10);
  // Ten digits for every number the cleaned text can hold; longer ones keep the rest last.
  return "(" + d.substr(0, 3) + ") " + d.substr(3, 3) + "-" + (d.size() > 6 ? d.substr(6) : "");
}

// Whether the text lies in the string's characters.
bool within(std::string_view text, const std::string& s) {
  const std::less<const char*> less;
  return !text.empty() && !less(text.data(), s.data()) && less(text.data(), s.data() + s.size());
}

}  // namespace

StoredValue storeText(const StoreInput& in, const NumberFormatter& fmt) {
  StoredValue out;
  LazyText value, disp;
  storeText(in, fmt, value, disp, out.numValue, out.roundValue);
  out.value = value.str();
  out.dispValue = disp.str();
  return out;
}

void storeText(const StoreInput& in, const NumberFormatter& fmt, LazyText& value, LazyText& dispValue,
               double& numValue, double& roundValue) {
  // Only an amount, number or percent keeps a result's text unmade, and only
  // while the separators leave that text as it is: the others read it.
  if (in.fixed && !(keepsResultMillionths(in.fieldType) && in.textNumber && fmt.resultTextsPlain())) {
    char buf[32];
    StoreInput made = in;
    made.text = std::string_view(buf, fixedTextChars(*in.fixed, buf));
    made.fixed = nullptr;
    storeText(made, fmt, value, dispValue, numValue, roundValue);
    return;
  }
  // A pending text holds nothing to be read from.
  if ((!value.pending() && within(in.text, value.str())) ||
      (!dispValue.pending() && within(in.text, dispValue.str()))) {
    // Written over while read: stored from a copy.
    const std::string own(in.text);
    StoreInput copy = in;
    copy.text = own;
    storeText(copy, fmt, value, dispValue, numValue, roundValue);
    return;
  }
  numValue = in.oldNumValue;
  roundValue = in.oldRoundValue;
  const std::string_view text = in.text;

  switch (in.fieldType) {
    case FT_TEXT: {
      if (in.subType == ST_POSTAL_CODE)
        value = postalCode(text);
      else if (in.subType == ST_PROVINCE_CODE)
        value = provinceCodeText(text);
      else
        value.assign(text);
      dispValue = value;
      break;
    }
    case FT_MONEY: {
      if (in.fixed) {
        value.setFixed(*in.fixed);
        storeAmountNumbers(in, fmt, *in.textNumber, value, dispValue, numValue, roundValue);
        return;
      }
      // Calculated "%f" texts hold neither "$" nor a group separator: taken as they are.
      const std::string_view g = groupSepOf(fmt);
      // A result's own "%f" text holds only a sign, digits and a point.
      const bool ownText = in.textNumber && fmt.resultTextsPlain();
      const bool plain = ownText || (text.find('$') == std::string_view::npos &&
                                     (g.empty() || text.find(g) == std::string_view::npos));
      if (plain)
        value.assign(text);
      else
        value = removeAll(removeGroupSep(text, fmt), "$");
      storeAmountNumbers(in, fmt, plain && in.textNumber ? *in.textNumber : leadingNumber(value), value, dispValue,
                         numValue, roundValue);
      return;
    }
    case FT_NUMBER: {
      if (in.fixed) {
        value.setFixed(*in.fixed);
        storeNumberNumbers(in, fmt, *in.textNumber, value, dispValue, numValue, roundValue);
        return;
      }
      assignWithoutGroupSep(value.overwrite(), text, fmt);
      storeNumberNumbers(in, fmt, leadingNumber(value), value, dispValue, numValue, roundValue);
      return;
    }
    case FT_PERCENT: {
      if (in.fixed) {
        // A result is never blank: a zero percent is shown. Its round value stays.
        value.setFixed(*in.fixed);
        storePercentNumbers(in, fmt, *in.textNumber, value, dispValue, numValue);
        return;
      }
      value = removeGroupSep(removeAll(text, "%"), fmt);
      // A zero percent is shown: only an empty text blanks it, by the rule below.
      storePercentNumbers(in, fmt, leadingNumber(value), value, dispValue, numValue);
      break;
    }
    case FT_PLAIN: {
      value.assign(text);
      numValue = 0;
      dispValue = value;
      break;
    }
    case FT_SIN: {
      value = removeAll(text, "-");
      numValue = whole(leadingNumber(value));
      dispValue = sinDisplay(numValue);
      break;
    }
    case FT_YEAR:
    case FT_YEAR2:
    case FT_MONTH:
    case FT_DAY: {
      value.assign(text);
      numValue = whole(leadingNumber(value));
      dispValue = formatPadded(numValue, in.fieldType == FT_YEAR ? 4 : 2);
      break;
    }
    case FT_PHONE: {
      std::string s = removeAll(text, "(");
      s = removeAll(s, ")");
      s = removeAll(s, " ");
      s = removeAll(s, "-");
      if (utf16Length(s) > 10) s = firstUnits(s, 10);
      value = std::move(s);
      numValue = whole(leadingNumber(value));
      dispValue = phoneDisplay(numValue);
      break;
    }
    case FT_PIN: {
      if (text.empty()) {
        value.clear();
        numValue = 0;
      } else {
        numValue = whole(leadingNumber(text));
        value = formatPadded(numValue, 8);
      }
      dispValue = value;
      break;
    }
    default: {  // 12 to 15 (and any unknown type): the text, numbers kept
      value.assign(text);
      dispValue = value;
      break;
    }
  }

  if (blankDisplay(in, numValue)) dispValue.clear();
}

}  // namespace qbl
