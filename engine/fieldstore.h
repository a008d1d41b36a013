// How a text given to a field becomes its four stored values, by field type.
// Pure: no engine, no propagation. FieldData::setFieldValue wraps it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/lazytext.h"
#include "engine/numtext.h"

namespace qbl {

enum FieldType : int {
  FT_TEXT = 0,
  FT_MONEY = 1,
  FT_NUMBER = 2,
  FT_PERCENT = 3,
  FT_PLAIN = 4,
  FT_SIN = 5,
  FT_YEAR = 6,
  FT_YEAR2 = 7,
  FT_MONTH = 8,
  FT_DAY = 9,
  FT_PHONE = 10,
  FT_PIN = 11,
  FT_PARTNERSHIP = 12,
  FT_PARTNERSHIP_DUAL = 13,
  FT_BUSINESS_NUMBER = 14,
  FT_TAX_SHELTER = 15,
};

// Types that hold a number: a field of one reads as it and counts a change by it.
inline bool isNumericType(int fieldType) {
  switch (fieldType) {
    case FT_MONEY:
    case FT_NUMBER:
    case FT_PERCENT:
    case FT_YEAR:
    case FT_YEAR2:
    case FT_MONTH:
    case FT_DAY:
      return true;
    default:
      return false;
  }
}

// Types that keep a result's "%f" text as its millionths, made when read.
inline bool keepsResultMillionths(int fieldType) {
  return fieldType == FT_MONEY || fieldType == FT_NUMBER || fieldType == FT_PERCENT;
}

// A source of these types is read by its text, the others by their number.
inline bool readsAsText(int fieldType) {
  switch (fieldType) {
    case FT_TEXT:
    case FT_SIN:
    case FT_PIN:
    case FT_PARTNERSHIP:
    case FT_PARTNERSHIP_DUAL:
    case FT_BUSINESS_NUMBER:
      return true;
    default:
      return false;
  }
}

// Subtypes that change storage or validation.
enum FieldSubType : int {
  ST_NONE = 0,
  ST_NAME = 1,
  ST_SPOUSE_NAME = 2,
  ST_STREET = 3,
  ST_CITY = 4,
  ST_POSTAL_CODE = 5,
  ST_MARK = 6,
  ST_NEGATIVE = 7,           // money: accepts negative amounts
  ST_SHARE = 8,              // money: share-applied amount
  ST_SHARE_NEGATIVE = 9,     // money: share-applied, accepts negative amounts
  ST_OWN_DECIMALS = 10,      // money: shown with the field's own decimals
  ST_CARE_OF = 11,
  ST_EMAIL = 12,
  ST_US_ZIP = 13,
  ST_INTL_PHONE = 14,
  ST_INTL_POSTAL_CODE = 15,
  ST_SHARE_PERCENT = 16,     // percent: the person's share of a slip, at most 100
};

// The longest text a field keeps: the return file holds no more (in UTF-8
// bytes), so the editor refuses a longer entry rather than lose its end.
inline constexpr std::size_t kMaxFieldText = 64u << 10;

struct StoreInput {
  int fieldType = FT_TEXT;
  int subType = 0;
  int decimals = 0;
  std::string_view text;  // the text as handed over
  double share = 0;       // the copy's share (percentage_internal) for subtypes 8 and 9
  bool noAutoClear = false;
  bool clearing = false;
  double oldNumValue = 0;    // "kept" numbers stay as they were
  double oldRoundValue = 0;
  // Typed by the preparer: amounts round on the text's decimal digits, not on
  // the nearest double as calculated "%f" texts do.
  bool typed = false;
  // The number the text reads as, when the caller made the text from it
  // ("%f" of a result): spares reading it back. Null: read from the text.
  const double* textNumber = nullptr;
  // A result's "%f" text as its millionths, text left empty: an amount, a
  // number or a percent keeps it to be made when read (textNumber is its number).
  const FixedUnits* fixed = nullptr;
};

struct StoredValue {
  std::string value;
  std::string dispValue;
  double numValue = 0;
  double roundValue = 0;
};

// Apply the type's clean-up, parse, round, format and the blank rule.
// `group` is the group separator removed from amounts; when it is "." it is
// left in place, since "%f" texts carry "." as their decimal point.
StoredValue storeText(const StoreInput& in, const NumberFormatter& fmt);

// The same written over a field's own four values: the value's buffer is
// reused, so a store of a text no longer than the last makes no string, and a
// number's display is left to be made when read. The text may be the value or
// the display.
void storeText(const StoreInput& in, const NumberFormatter& fmt, LazyText& value, LazyText& dispValue,
               double& numValue, double& roundValue);

inline bool blankWhenZero(int type) {
  return type == FT_MONEY || type == FT_NUMBER || type == FT_YEAR || type == FT_MONTH || type == FT_DAY ||
         type == FT_PIN;
}

// The blank rule. The postal code's changes never empty a text, so the text as
// handed over decides emptiness for every type.
inline bool blankDisplay(const StoreInput& in, double numValue) {
  const bool noText = in.text.empty() && !in.fixed;
  const bool blank = noText || (blankWhenZero(in.fieldType) && numValue == 0);
  return blank && !(!noText && in.noAutoClear && !in.clearing);
}

// An amount's numbers and display, from the number its value text reads as
// (or, typed, from that text's decimal digits).
inline void storeAmountNumbers(const StoreInput& in, const NumberFormatter& fmt, double v, const LazyText& value,
                               LazyText& dispValue, double& numValue, double& roundValue) {
  const int dec = in.decimals;
  numValue = in.typed ? roundTextHalfAway(value, 2) : roundHalfAway(v, 2);
  // Two decimals, as most amounts have, round as the number just did.
  roundValue = dec == 2 ? numValue : in.typed ? roundTextHalfAway(value, dec) : roundHalfAway(v, dec);
  const bool ownDecimals = in.subType == ST_OWN_DECIMALS;
  const double shown = ownDecimals ? roundValue : numValue;
  if (in.subType == ST_SHARE || in.subType == ST_SHARE_NEGATIVE) {
    // value and dispValue keep the full amount.
    numValue = roundHalfAway(v * in.share, 2);
    roundValue = roundHalfAway(v * in.share, dec);
  }
  // A display the blank rule clears is not made.
  if (blankDisplay(in, numValue))
    dispValue.clear();
  else
    dispValue.setNumber(shown, ownDecimals ? dec : 2, false, fmt);
}

// A number's, from the number its text reads as (typed, from its digits).
inline void storeNumberNumbers(const StoreInput& in, const NumberFormatter& fmt, double v, const LazyText& value,
                               LazyText& dispValue, double& numValue, double& roundValue) {
  const int dec = in.decimals;
  numValue = in.typed ? roundTextHalfAway(value, dec) : roundHalfAway(v, dec);
  roundValue = numValue;
  if (blankDisplay(in, numValue))
    dispValue.clear();
  else
    dispValue.setNumber(numValue, dec, false, fmt);
}

// A percent's number (a fraction) and display, the same way.
inline void storePercentNumbers(const StoreInput& in, const NumberFormatter& fmt, double v, const LazyText& value,
                                LazyText& dispValue, double& numValue) {
  const int dec = in.decimals;
  numValue = in.typed ? roundTextHalfAway(value, dec + 2, -2) : roundHalfAway(v / 100.0, dec + 2);
  dispValue.setNumber(numValue * 100.0, dec, true, fmt);
}

}  // namespace qbl
