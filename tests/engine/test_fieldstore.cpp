// The store rules: what a text given to a field becomes.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/lazytext.h"
#include "engine/fieldstore.h"
#include "engine/numtext.h"
#include "engine/provincecode.h"

namespace qbl {
namespace {

// One row is the input of a store and the four results expected of it. The rows use designated
// initializers, which have to follow the order of declaration here, so a new member must be placed
// with that in mind. A member left out keeps its default: a row without .round expects 0, which
// for a type that keeps its old number is simply the default oldRound coming back.
struct StoreCase {
  const char* name;
  int type = FT_TEXT;
  int sub = 0;
  int dec = 0;
  const char* text = "";
  // The factor taken on the amount for the share subtypes. It changes the numbers and not the text
  // shown: "1,000" with 0.6 gives 600 as numValue and still displays 1,000.00. A factor of 0
  // blanks the display unless noAutoClear is set.
  double share = 0;
  bool noAutoClear = false;
  // Takes back what noAutoClear does for a zero amount: "0" with noAutoClear alone shows 0.00, and
  // with both flags it shows nothing.
  bool clearing = false;
  // The number the field held before the store. Types that do not set a number hand it back, so a
  // row gives it a value other than 0 to tell "kept" from "reset".
  double oldNum = 0;
  double oldRound = 0;
  // Marks a text entered by hand. Its rounding goes by the decimal digits, where a calculated text
  // is rounded as a double: 8.575 becomes 8.58 typed and 8.57 calculated.
  bool typed = false;
  // expected
  const char* value = "";
  // Compared exactly and not within a tolerance, so the literal has to be the very double the
  // store arrives at after rounding.
  double num = 0;
  double round = 0;
  // runCases reads the first character of this text, so rows passed to it must not hold a null
  // pointer here.
  const char* disp = "";
};

// Runs each row through both forms of storeText: the one that returns a fresh StoredValue, and the
// one that writes into strings and numbers the caller already has. Both have to end in the same
// value and display, so one table covers the two forms.
void runCases(const std::vector<StoreCase>& cases, const NumberFormatter& fmt) {
  for (const auto& c : cases) {
    StoreInput in;
    in.fieldType = c.type;
    in.subType = c.sub;
    in.decimals = c.dec;
    in.text = c.text;
    in.share = c.share;
    in.noAutoClear = c.noAutoClear;
    in.clearing = c.clearing;
    in.oldNumValue = c.oldNum;
    in.oldRoundValue = c.oldRound;
    in.typed = c.typed;
    const StoredValue out = storeText(in, fmt);
    SCOPED_TRACE(std::string(c.name) + " (text \"" + c.text + "\")");
    EXPECT_EQ(out.value, c.value);
    EXPECT_EQ(out.numValue, c.num);
    EXPECT_EQ(out.roundValue, c.round);
    EXPECT_EQ(out.dispValue, c.disp);
    // Stored over a field's own values, both still to be made, the display is
    // made when read: its emptiness is known before, and its text is the same.
    LazyText value;
    // 99000000 millionths are the number 99, put in without its text being made. The store has to
    // replace such a pending value completely; a leftover would read as 99 instead of the expected
    // text.
    value.setFixed(FixedUnits{99000000, false});
    LazyText disp;
    disp.setNumber(99, 2, false, fmt);
    // The second form needs somewhere to write its numbers. They are not compared here;
    // StoreOverOwnStringsGivesTheFreshStore checks them against the fresh store.
    double num = 0, round = 0;
    storeText(in, fmt, value, disp, num, round);
    EXPECT_EQ(value, c.value);
    // This has to stand before the comparison below, because comparing reads the text and so makes
    // it. Asked afterwards, empty() would no longer show that the store knew the answer in
    // advance.
    EXPECT_EQ(disp.empty(), *c.disp == '\0') << "before the display is made";
    EXPECT_EQ(disp, c.disp);
  }
}

// The edge cases of storing, with "," and "." as the separators.
TEST(FieldStore, EdgeCasesOfPart1104) {
  // Money keeps two figures: numValue has 2 decimals and roundValue the field's own. So 1234.56 at
  // 0 decimals gives 1234.56 and 1235, and shows 1,234.56, or 1,235 under ST_OWN_DECIMALS. A
  // percent is divided by 100 and rounded two places further than its decimals: 12.345 at 2 gives
  // 0.1235, shown as 12.35%. SIN and telephone displays are filled with zeros on the left, while a
  // PIN has its value text itself filled to eight digits. A postal code loses its fourth character
  // if that is a blank and the text has seven characters.
  const std::vector<StoreCase> cases = {
      // Money (2 decimals), comma as group separator.
      {.name = "money grouped", .type = FT_MONEY, .dec = 2, .text = "1,234.56",
       .value = "1234.56", .num = 1234.56, .round = 1234.56, .disp = "1,234.56"},
      {.name = "money with $", .type = FT_MONEY, .dec = 2, .text = "$1,000",
       .value = "1000", .num = 1000, .round = 1000, .disp = "1,000.00"},
      // Calculated "%f" texts.
      {.name = "money %f", .type = FT_MONEY, .dec = 2, .text = "1234.560000",
       .value = "1234.560000", .num = 1234.56, .round = 1234.56, .disp = "1,234.56"},
      {.name = "money negative %f", .type = FT_MONEY, .dec = 2, .text = "-12.500000",
       .value = "-12.500000", .num = -12.5, .round = -12.5, .disp = "-12.50"},
      // Money declared with 0 decimals.
      {.name = "money 0 dec", .type = FT_MONEY, .dec = 0, .text = "1234.56",
       .value = "1234.56", .num = 1234.56, .round = 1235, .disp = "1,234.56"},
      {.name = "money 0 dec subtype 10", .type = FT_MONEY, .sub = ST_OWN_DECIMALS, .dec = 0,
       .text = "1234.56", .value = "1234.56", .num = 1234.56, .round = 1235, .disp = "1,235"},
      // Rounding.
      // A typed half cent goes up; the same figure calculated keeps its double
      // (1.005 is just below the half there).
      {.name = "money 1.005 typed", .type = FT_MONEY, .dec = 2, .text = "1.005", .typed = true,
       .value = "1.005", .num = 1.01, .round = 1.01, .disp = "1.01"},
      {.name = "money 1.005 calculated", .type = FT_MONEY, .dec = 2, .text = "1.005000",
       .value = "1.005000", .num = 1.00, .round = 1.00, .disp = "1.00"},
      {.name = "money 2523.675", .type = FT_MONEY, .dec = 2, .text = "2523.675",
       .value = "2523.675", .num = 2523.68, .round = 2523.68, .disp = "2,523.68"},
      {.name = "money -2.5 at 0 dec", .type = FT_MONEY, .sub = ST_NEGATIVE, .dec = 0, .text = "-2.5",
       .value = "-2.5", .num = -2.5, .round = -3, .disp = "-2.50"},
      // Zero amounts and noAutoClear.
      {.name = "money 0", .type = FT_MONEY, .dec = 2, .text = "0", .value = "0", .disp = ""},
      {.name = "money 0.00", .type = FT_MONEY, .dec = 2, .text = "0.00", .value = "0.00", .disp = ""},
      {.name = "money 0 noAutoClear", .type = FT_MONEY, .dec = 2, .text = "0", .noAutoClear = true,
       .value = "0", .disp = "0.00"},
      {.name = "money 0.00 noAutoClear", .type = FT_MONEY, .dec = 2, .text = "0.00", .noAutoClear = true,
       .value = "0.00", .disp = "0.00"},
      {.name = "money 0 noAutoClear clearing", .type = FT_MONEY, .dec = 2, .text = "0",
       .noAutoClear = true, .clearing = true, .value = "0", .disp = ""},
      // Percent.
      {.name = "percent 0 dec", .type = FT_PERCENT, .dec = 0, .text = "12.5",
       .value = "12.5", .num = 0.13, .disp = "13%"},
      {.name = "percent 2 dec", .type = FT_PERCENT, .dec = 2, .text = "12.345",
       .value = "12.345", .num = 0.1235, .disp = "12.35%"},
      {.name = "percent with sign", .type = FT_PERCENT, .dec = 0, .text = "50%",
       .value = "50", .num = 0.5, .disp = "50%"},
      {.name = "percent zero not blank", .type = FT_PERCENT, .dec = 0, .text = "0",
       .value = "0", .num = 0, .disp = "0%"},
      // Number.
      {.name = "number 3 dec", .type = FT_NUMBER, .dec = 3, .text = "1,234.5678",
       .value = "1234.5678", .num = 1234.568, .round = 1234.568, .disp = "1,234.568"},
      // SIN.
      {.name = "SIN 2-3-3 groups", .type = FT_SIN, .text = "12-345-678",
       .value = "12345678", .num = 12345678, .disp = "012-345-678"},
      {.name = "SIN empty", .type = FT_SIN, .text = "", .value = "", .disp = ""},
      {.name = "SIN zero", .type = FT_SIN, .text = "0", .value = "0", .disp = ""},
      // Telephone.
      {.name = "phone 3-3-4", .type = FT_PHONE, .text = "416-555-0199",
       .value = "4165550199", .num = 4165550199.0, .disp = "(416) 555-0199"},
      {.name = "phone seven digits", .type = FT_PHONE, .text = "555-0199",
       .value = "5550199", .num = 5550199, .disp = "(000) 555-0199"},
      // Years, months, days.
      {.name = "year 65", .type = FT_YEAR, .text = "65", .value = "65", .num = 65, .disp = "0065"},
      {.name = "two-digit year 0", .type = FT_YEAR2, .text = "0", .value = "0", .num = 0, .disp = "00"},
      {.name = "month 0", .type = FT_MONTH, .text = "0", .value = "0", .num = 0, .disp = ""},
      // PIN.
      {.name = "PIN four digits", .type = FT_PIN, .text = "1234",
       .value = "00001234", .num = 1234, .disp = "00001234"},
      {.name = "PIN zero", .type = FT_PIN, .text = "0", .value = "00000000", .num = 0, .disp = ""},
      {.name = "PIN empty", .type = FT_PIN, .text = "", .value = "", .num = 0, .disp = ""},
      // Postal code.
      {.name = "postal seven chars", .type = FT_TEXT, .sub = ST_POSTAL_CODE, .text = "k1a 0b1",
       .value = "K1A0B1", .disp = "K1A0B1"},
      {.name = "postal two blanks", .type = FT_TEXT, .sub = ST_POSTAL_CODE, .text = "k1a  0b1",
       .value = "K1A  0B1", .disp = "K1A  0B1"},
      // Share-applied amount.
      {.name = "share 0.6", .type = FT_MONEY, .sub = ST_SHARE, .dec = 2, .text = "1,000", .share = 0.6,
       .value = "1000", .num = 600, .round = 600, .disp = "1,000.00"},
  };
  // The temporary formatter lives until runCases returns, which covers the displays that are made
  // late inside it.
  runCases(cases, NumberFormatter(",", "."));
}

// Amounts typed by the preparer round half away from zero on the decimal text;
// the same texts calculated keep the double rule.
TEST(FieldStore, TypedAmountsRoundOnTheirDecimalDigits) {
  // Most figures come in pairs, typed and calculated, because the decimal text and its double can
  // fall on different sides of a half. 0.5005 at 3 decimals gives 0.501 typed and 0.5 calculated,
  // and 14.5% at 0 decimals gives 0.15 and 0.14. In the share row 2.01 times 0.5 is 1.005, which
  // is a product and no longer a typed text, so it goes down to 1.00 although the row is marked
  // typed.
  const std::vector<StoreCase> cases = {
      {.name = "money 2.675 typed", .type = FT_MONEY, .dec = 2, .text = "2.675", .typed = true,
       .value = "2.675", .num = 2.68, .round = 2.68, .disp = "2.68"},
      {.name = "money 8.575 typed", .type = FT_MONEY, .dec = 2, .text = "8.575", .typed = true,
       .value = "8.575", .num = 8.58, .round = 8.58, .disp = "8.58"},
      {.name = "money 8.575 calculated", .type = FT_MONEY, .dec = 2, .text = "8.575000",
       .value = "8.575000", .num = 8.57, .round = 8.57, .disp = "8.57"},
      {.name = "money -2.5 typed at 0 dec", .type = FT_MONEY, .sub = ST_NEGATIVE, .dec = 0, .text = "-2.5",
       .typed = true, .value = "-2.5", .num = -2.5, .round = -3, .disp = "-2.50"},
      {.name = "money -1.005 typed", .type = FT_MONEY, .sub = ST_NEGATIVE, .dec = 2, .text = "-1.005",
       .typed = true, .value = "-1.005", .num = -1.01, .round = -1.01, .disp = "-1.01"},
      {.name = "number 0.5005 typed at 3 dec", .type = FT_NUMBER, .dec = 3, .text = "0.5005", .typed = true,
       .value = "0.5005", .num = 0.501, .round = 0.501, .disp = "0.501"},
      {.name = "number 0.5005 calculated", .type = FT_NUMBER, .dec = 3, .text = "0.500500",
       .value = "0.500500", .num = 0.5, .round = 0.5, .disp = "0.500"},
      {.name = "percent 14.5 typed at 0 dec", .type = FT_PERCENT, .dec = 0, .text = "14.5%", .typed = true,
       .value = "14.5", .num = 0.15, .disp = "15%"},
      {.name = "percent 14.5 calculated", .type = FT_PERCENT, .dec = 0, .text = "14.500000",
       .value = "14.500000", .num = 0.14, .disp = "14%"},
      {.name = "percent 0.145 typed at 2 dec", .type = FT_PERCENT, .dec = 2, .text = "0.145", .typed = true,
       .value = "0.145", .num = 0.0015, .disp = "0.15%"},
      // A share applies to the typed amount by calculation: the double rule.
      {.name = "share typed", .type = FT_MONEY, .sub = ST_SHARE, .dec = 2, .text = "2.01", .share = 0.5,
       .typed = true, .value = "2.01", .num = 1.0, .round = 1.0, .disp = "2.01"},
  };
  runCases(cases, NumberFormatter(",", "."));
}

TEST(FieldStore, MoreTypeRules) {
  // Old numbers such as 5 and 6 show which types leave them alone: text returns both, plain sets
  // the first to 0 and keeps the second. A number is read up to the first character that does not
  // fit, so "12.5abc" counts as 12.5 and "abc" as 0. For the share of -1,000.5 at 0.5, numValue is
  // -500.25 and roundValue, at 0 decimals, -500. The non-ASCII literals are split in two because a
  // hex escape would otherwise take in the "1a" that follows it.
  const std::vector<StoreCase> cases = {
      // Text types keep the numbers; plain resets numValue to 0.
      {.name = "text keeps numbers", .type = FT_TEXT, .text = "hello", .oldNum = 5, .oldRound = 6,
       .value = "hello", .num = 5, .round = 6, .disp = "hello"},
      {.name = "text subtype 1 unchanged", .type = FT_TEXT, .sub = ST_NAME, .text = "k1a 0b1",
       .value = "k1a 0b1", .disp = "k1a 0b1"},
      {.name = "postal fourth not blank", .type = FT_TEXT, .sub = ST_POSTAL_CODE, .text = "k1a-0b1",
       .value = "K1A-0B1", .disp = "K1A-0B1"},
      {.name = "postal six chars", .type = FT_TEXT, .sub = ST_POSTAL_CODE, .text = "k1 0b1",
       .value = "K1 0B1", .disp = "K1 0B1"},
      {.name = "postal non-ASCII counts as one", .type = FT_TEXT, .sub = ST_POSTAL_CODE,
       .text = "\xc3\xa9" "1a 0b1", .value = "\xc3\xa9" "1A0B1", .disp = "\xc3\xa9" "1A0B1"},
      // A province code: upper case, whatever else the text holds kept as it is.
      {.name = "province code", .type = FT_TEXT, .sub = ST_PROVINCE_CODE, .text = "qc", .value = "QC", .disp = "QC"},
      {.name = "province code mixed", .type = FT_TEXT, .sub = ST_PROVINCE_CODE, .text = "Mj", .value = "MJ",
       .disp = "MJ"},
      {.name = "province code non-ASCII kept", .type = FT_TEXT, .sub = ST_PROVINCE_CODE, .text = "qu\xc3\xa9",
       .value = "QU\xc3\xa9", .disp = "QU\xc3\xa9"},
      {.name = "plain", .type = FT_PLAIN, .text = "12 abc", .oldNum = 5, .oldRound = 6,
       .value = "12 abc", .num = 0, .round = 6, .disp = "12 abc"},
      {.name = "partnership", .type = FT_PARTNERSHIP, .text = "1234-5", .oldNum = 3, .oldRound = 4,
       .value = "1234-5", .num = 3, .round = 4, .disp = "1234-5"},
      {.name = "dual partnership", .type = FT_PARTNERSHIP_DUAL, .text = "x", .value = "x", .disp = "x"},
      {.name = "business number", .type = FT_BUSINESS_NUMBER, .text = "123456789RT0001",
       .value = "123456789RT0001", .disp = "123456789RT0001"},
      {.name = "tax shelter", .type = FT_TAX_SHELTER, .text = "TS123456", .value = "TS123456",
       .disp = "TS123456"},
      // Percent keeps roundValue.
      {.name = "percent keeps roundValue", .type = FT_PERCENT, .dec = 1, .text = "1,250.55%",
       .oldRound = 9, .value = "1250.55", .num = 12.506, .round = 9, .disp = "1,250.6%"},
      // Money: negative, subtype 10 with 3 decimals, grouped millions.
      {.name = "money negative grouped", .type = FT_MONEY, .sub = ST_NEGATIVE, .dec = 2,
       .text = "-1,234.56", .value = "-1234.56", .num = -1234.56, .round = -1234.56,
       .disp = "-1,234.56"},
      {.name = "money subtype 10 three dec", .type = FT_MONEY, .sub = ST_OWN_DECIMALS, .dec = 3,
       .text = "1234567.8915", .value = "1234567.8915", .num = 1234567.89, .round = 1234567.892,
       .disp = "1,234,567.892"},
      {.name = "money trailing text", .type = FT_MONEY, .dec = 2, .text = "12.5abc",
       .value = "12.5abc", .num = 12.5, .round = 12.5, .disp = "12.50"},
      {.name = "money not a number", .type = FT_MONEY, .dec = 2, .text = "abc", .value = "abc",
       .disp = ""},
      // Share-applied: subtype 9, fieldDec 0; and a copy without percentage_internal (share 0).
      {.name = "share negative", .type = FT_MONEY, .sub = ST_SHARE_NEGATIVE, .dec = 0, .text = "-1,000.5",
       .share = 0.5, .value = "-1000.5", .num = -500.25, .round = -500, .disp = "-1,000.50"},
      {.name = "share 0 blanks the display", .type = FT_MONEY, .sub = ST_SHARE, .dec = 2,
       .text = "1,000", .share = 0, .value = "1000", .num = 0, .round = 0, .disp = ""},
      {.name = "share 0 noAutoClear", .type = FT_MONEY, .sub = ST_SHARE, .dec = 2, .text = "1,000",
       .share = 0, .noAutoClear = true, .value = "1000", .num = 0, .round = 0, .disp = "1,000.00"},
      // Whole numbers round half away from zero.
      {.name = "day 2.5", .type = FT_DAY, .text = "2.5", .value = "2.5", .num = 3, .disp = "03"},
      {.name = "month 12.9", .type = FT_MONTH, .text = "12.9", .value = "12.9", .num = 13, .disp = "13"},
      {.name = "year2 95", .type = FT_YEAR2, .text = "95", .value = "95", .num = 95, .disp = "95"},
      {.name = "year %f", .type = FT_YEAR, .text = "2024.000000", .value = "2024.000000", .num = 2024,
       .disp = "2024"},
      {.name = "year 0", .type = FT_YEAR, .text = "0", .value = "0", .disp = ""},
      {.name = "year 0 noAutoClear", .type = FT_YEAR, .text = "0", .noAutoClear = true, .value = "0",
       .disp = "0000"},
      {.name = "day 0", .type = FT_DAY, .text = "0", .value = "0", .disp = ""},
      // SIN: a nine-digit number, and a number given as "%f" text.
      {.name = "SIN nine digits", .type = FT_SIN, .text = "046 454 286", .value = "046 454 286",
       .num = 46, .disp = "000-000-046"},
      {.name = "SIN dashes", .type = FT_SIN, .text = "046-454-286", .value = "046454286",
       .num = 46454286, .disp = "046-454-286"},
      {.name = "SIN %f", .type = FT_SIN, .text = "123456789.000000", .value = "123456789.000000",
       .num = 123456789, .disp = "123-456-789"},
      // Telephone: brackets and blanks, longer than 10, zero.
      {.name = "phone brackets", .type = FT_PHONE, .text = "(416) 555-0199", .value = "4165550199",
       .num = 4165550199.0, .disp = "(416) 555-0199"},
      {.name = "phone cut to 10", .type = FT_PHONE, .text = "(416) 555-0199 ext 12",
       .value = "4165550199", .num = 4165550199.0, .disp = "(416) 555-0199"},
      {.name = "phone zero not blank", .type = FT_PHONE, .text = "0", .value = "0",
       .disp = "(000) 000-0000"},
      // PIN: more than eight digits, "%f" text.
      {.name = "PIN long", .type = FT_PIN, .text = "123456789", .value = "123456789", .num = 123456789,
       .disp = "123456789"},
      {.name = "PIN %f", .type = FT_PIN, .text = "1234.000000", .value = "00001234", .num = 1234,
       .disp = "00001234"},
      {.name = "PIN noAutoClear 0", .type = FT_PIN, .text = "0", .noAutoClear = true,
       .value = "00000000", .disp = "00000000"},
  };
  runCases(cases, NumberFormatter(",", "."));
}

// An empty text: types 1-3 empty value, 0 and an empty display; 4-11 the same;
// 0 and 12-15 an empty value and display with the numbers kept. noAutoClear
// does not keep the display of an empty text.
TEST(FieldStore, EmptyTextByType) {
  const NumberFormatter fmt;
  // Walks the type codes by number and not by name, so the ranges tested below depend on the
  // numeric values of the FT_ constants. Renumbering them means going over these conditions again.
  for (int type = 0; type <= 15; ++type) {
    for (bool noAuto : {false, true}) {
      StoreInput in;
      in.fieldType = type;
      in.decimals = type == FT_MONEY ? 2 : 0;
      in.text = "";
      in.noAutoClear = noAuto;
      // 7 and 8 differ from 0 and from each other, so a number that was kept, one that was reset
      // and a mix-up of the two can all be told apart.
      in.oldNumValue = 7;
      in.oldRoundValue = 8;
      const StoredValue out = storeText(in, fmt);
      SCOPED_TRACE("type " + std::to_string(type) + (noAuto ? " noAutoClear" : ""));
      EXPECT_EQ(out.value, "");
      EXPECT_EQ(out.dispValue, "");
      const bool setsNumber = type >= 1 && type <= 11;
      EXPECT_EQ(out.numValue, setsNumber ? 0 : 7);
      // Only money and number write roundValue. The other types that set numValue, such as
      // percent, SIN or the date parts, leave the old 8 in place.
      const bool setsRound = type == FT_MONEY || type == FT_NUMBER;
      EXPECT_EQ(out.roundValue, setsRound ? 0 : 8);
    }
  }
}

// The zero rule by type: blank for 1, 2, 6, 8, 9, 11; not for 3, 7, 10; SIN blank by format.
TEST(FieldStore, ZeroDisplayByType) {
  const NumberFormatter fmt;
  // Expected display of the text "0" for each type. Plain and text show it as written, since to
  // them it is a character and not an amount. The two-digit year shows 00 because 0 is a real year
  // there, while the four-digit year is blank.
  const std::vector<std::pair<int, const char*>> expected = {
      {FT_MONEY, ""},   {FT_NUMBER, ""}, {FT_PERCENT, "0%"}, {FT_SIN, ""},
      {FT_YEAR, ""},    {FT_YEAR2, "00"}, {FT_MONTH, ""},   {FT_DAY, ""},
      {FT_PHONE, "(000) 000-0000"},     {FT_PIN, ""},      {FT_PLAIN, "0"},
      {FT_TEXT, "0"},
  };
  for (const auto& [type, disp] : expected) {
    StoreInput in;
    in.fieldType = type;
    in.decimals = type == FT_MONEY ? 2 : 0;
    in.text = "0";
    EXPECT_EQ(storeText(in, fmt).dispValue, disp) << "type " << type;
  }
}

// A locale with a comma as decimal separator and a blank as group separator:
// displays use the injected separators, value texts keep ".".
TEST(FieldStore, CommaDecimalLocale) {
  // The second separator is the no-break space, which takes two bytes in UTF-8. It shows that
  // grouping and ungrouping work on the whole separator string and not on a single char.
  for (const char* group : {" ", "\u00a0"}) {
    const NumberFormatter fmt(group, ",");
    // A std::string copy, so that "1" + g joins text below; two plain character pointers cannot be
    // added.
    const std::string g = group;
    // The display depends on the separator of this round, so it is left null here and put together
    // from g in the loop. For that reason these rows have a loop of their own and must not be
    // given to runCases, which would read through the null pointer.
    const std::vector<StoreCase> cases = {
        {.name = "money", .type = FT_MONEY, .dec = 2, .text = "1234.56", .value = "1234.56",
         .num = 1234.56, .round = 1234.56, .disp = nullptr},
        {.name = "money %f", .type = FT_MONEY, .dec = 2, .text = "1234.560000", .value = "1234.560000",
         .num = 1234.56, .round = 1234.56, .disp = nullptr},
    };
    for (const auto& c : cases) {
      StoreInput in;
      in.fieldType = c.type;
      in.decimals = c.dec;
      in.text = c.text;
      const StoredValue out = storeText(in, fmt);
      SCOPED_TRACE(c.name);
      EXPECT_EQ(out.value, c.value);
      EXPECT_EQ(out.numValue, c.num);
      EXPECT_EQ(out.dispValue, "1" + g + "234,56");
    }
    // An (editor-converted) text with the group separator loses it.
    StoreInput grouped;
    grouped.fieldType = FT_MONEY;
    grouped.decimals = 2;
    // Kept in a named string because the input refers to these characters when storeText runs. The
    // decimal point is already "." here, since only the display uses the locale's comma: "1 234
    // 567.5" is stored as 1234567.5 and shown as 1 234 567,50.
    const std::string text = "1" + g + "234" + g + "567.5";
    grouped.text = text;
    StoredValue out = storeText(grouped, fmt);
    EXPECT_EQ(out.value, "1234567.5");
    EXPECT_EQ(out.numValue, 1234567.5);
    EXPECT_EQ(out.dispValue, "1" + g + "234" + g + "567,50");

    // The same with three decimals: 1234.5678 rounds to 1234.568, and the value text keeps all
    // four digits that were given.
    StoreInput number;
    number.fieldType = FT_NUMBER;
    number.decimals = 3;
    const std::string ntext = "1" + g + "234.5678";
    number.text = ntext;
    out = storeText(number, fmt);
    EXPECT_EQ(out.value, "1234.5678");
    EXPECT_EQ(out.numValue, 1234.568);
    EXPECT_EQ(out.dispValue, "1" + g + "234,568");

    // The percent sign is dropped from the value. 12.345 becomes 0.1235 at 2 + 2 places, and the
    // display turns that back into 12,35% with the locale's comma.
    StoreInput percent;
    percent.fieldType = FT_PERCENT;
    percent.decimals = 2;
    percent.text = "12.345%";
    out = storeText(percent, fmt);
    EXPECT_EQ(out.value, "12.345");
    EXPECT_EQ(out.numValue, 0.1235);
    EXPECT_EQ(out.dispValue, "12,35%");
  }
}

// A locale whose group separator is ".": "%f" texts keep their decimal point.
TEST(FieldStore, DotGroupSeparatorIsNotRemoved) {
  // Were the "." taken out as a group separator, "1234.560000" would be read as 1234560000. The
  // rows cover each type that removes separators from a calculated text: money, number, percent
  // and the share amounts.
  const NumberFormatter fmt(".", ",");
  const std::vector<StoreCase> cases = {
      {.name = "money %f", .type = FT_MONEY, .dec = 2, .text = "1234.560000", .value = "1234.560000",
       .num = 1234.56, .round = 1234.56, .disp = "1.234,56"},
      {.name = "money %f negative", .type = FT_MONEY, .sub = ST_NEGATIVE, .dec = 2, .text = "-12.500000",
       .value = "-12.500000", .num = -12.5, .round = -12.5, .disp = "-12,50"},
      {.name = "number %f", .type = FT_NUMBER, .dec = 3, .text = "1234.567800", .value = "1234.567800",
       .num = 1234.568, .round = 1234.568, .disp = "1.234,568"},
      {.name = "percent %f", .type = FT_PERCENT, .dec = 0, .text = "12.500000", .value = "12.500000",
       .num = 0.13, .disp = "13%"},
      {.name = "share %f", .type = FT_MONEY, .sub = ST_SHARE, .dec = 2, .text = "1000.000000",
       .share = 0.6, .value = "1000.000000", .num = 600, .round = 600, .disp = "1.000,00"},
  };
  runCases(cases, fmt);
}

// Stored over a field's own strings, whatever they held before and when the
// text is one of them, a text gives what a fresh store gives.
TEST(FieldStore, StoreOverOwnStringsGivesTheFreshStore) {
  const NumberFormatter fmt(" ", ",");
  // A mix of texts that suit some types and not others: empty, zero, calculated, grouped with this
  // formatter's blank, with signs, and plain words. Each goes through each type, so odd pairings
  // such as a postal code in a money field are covered too. What they give is not written down
  // here; the fresh store is the measure.
  const std::vector<const char*> texts = {"",           "0",           "1234.560000", "-12.500000", "1 234,5",
                                          "$1 000.005", "12.345%",     "abc",         "K1A 0B6",    "(613) 555-0199",
                                          "046-454-286", "1234567890123.456000", "0.000000"};
  // An empty string and a long one, so that the new text is written both into a string with no
  // content and over one that has to be cut shorter.
  const std::vector<std::string> before = {"", "a previous value much longer than the new one, on the heap"};
  for (int type = 0; type <= 15; ++type) {
    for (const int sub : {ST_NONE, ST_POSTAL_CODE, ST_SHARE, ST_OWN_DECIMALS}) {
      for (const char* t : texts) {
        StoreInput in;
        in.fieldType = type;
        in.subType = sub;
        in.decimals = 3;
        in.share = 0.5;
        in.oldNumValue = 7;
        in.oldRoundValue = 8;
        in.text = t;
        // The reference for all the stores below. It has no earlier strings to be influenced by,
        // so any difference comes from what the target held before.
        const StoredValue fresh = storeText(in, fmt);
        SCOPED_TRACE("type " + std::to_string(type) + " sub " + std::to_string(sub) + " text \"" + t + "\"");
        for (const std::string& old : before) {
          LazyText value;
          value = old;
          LazyText disp;
          disp = old;
          // Chosen to differ from oldNumValue 7 and oldRoundValue 8. A type that keeps its numbers
          // must return 7 and 8 from the input, and not leave standing the 1 and 2 it found in the
          // variables.
          double num = 1, round = 2;
          storeText(in, fmt, value, disp, num, round);
          EXPECT_EQ(value, fresh.value);
          EXPECT_EQ(disp, fresh.dispValue);
          EXPECT_EQ(num, fresh.numValue);
          EXPECT_EQ(round, fresh.roundValue);
        }
        // The text read from the value, then from the display, it replaces.
        // Over a value and a display still to be made.
        {
          LazyText value;
          value.setFixed(FixedUnits{1, true});
          LazyText disp;
          // A pending display whose text would be long and negative. If the store set a new text
          // without dropping the pending number, that old amount would show up in the comparison.
          disp.setNumber(-1234567.5, 2, false, fmt);
          double num = 1, round = 2;
          storeText(in, fmt, value, disp, num, round);
          EXPECT_EQ(value, fresh.value) << "over a pending value";
          EXPECT_EQ(disp, fresh.dispValue) << "over a pending display";
        }
        // Here the input text lies inside the string that is about to be overwritten. The store
        // must have finished with the input before it changes that string, or it would read its
        // own half-written result. Each round puts the text in one of the two strings and a
        // different letter in the other, so reading from the wrong one is noticed.
        for (const bool fromDisp : {false, true}) {
          LazyText value;
          value = fromDisp ? "x" : t;
          LazyText disp;
          disp = fromDisp ? t : "y";
          double num = 1, round = 2;
          StoreInput own = in;
          // Taken after both strings are filled, because assigning to them later could leave the
          // view pointing at characters that are gone.
          own.text = fromDisp ? std::string_view(disp) : std::string_view(value);
          storeText(own, fmt, value, disp, num, round);
          EXPECT_EQ(value, fresh.value) << (fromDisp ? "from the display" : "from the value");
          EXPECT_EQ(disp, fresh.dispValue) << (fromDisp ? "from the display" : "from the value");
        }
      }
    }
  }
}

// A result handed over as the millionths of its "%f" text stores what the
// text itself stores, in every field type and by separators that leave the
// text as it is or not; its text reads back as formatFText's.
TEST(FieldStore, AResultsMillionthsStoreAsItsText) {
  // Picked for the edges of six decimals: both zeros, amounts that vanish or nearly vanish at a
  // millionth (1e-7, 5e-7), halves of a millionth (1.5e-6), sums that are not exact (0.1 + 0.2),
  // and 9007199254.740991, which is 2^53 - 1 millionths.
  const std::vector<double> results = {0.0,        -0.0,      1234.56,     -12.5,       1e-7,
                                       -1e-7,      5e-7,      1.5e-6,      -0.0000025,  1234567.891234,
                                       0.1 + 0.2,  2.675,     -61234.565,  9007199254.740991};
  // "." as the group separator must leave a calculated text whole. "0" is a separator that does
  // occur among its digits, so removing it gives a value text that differs from the result's own
  // text, and the millionths can no longer stand for it.
  const std::vector<NumberFormatter> formatters = {NumberFormatter(), NumberFormatter(".", ","),
                                                   NumberFormatter("0", ".")};
  for (const NumberFormatter& fmt : formatters) {
    for (const double v : results) {
      double textBack = 0, unitsBack = 0;
      const NumberText t = formatFText(v, textBack);
      FixedUnits fixed;
      // An assertion and not an expectation, because everything below works with the units this
      // call fills in.
      ASSERT_TRUE(fixedUnitsOf(v, fixed, unitsBack)) << v;
      char buf[32];
      // The view is built from the count that fixedTextChars returns, so the comparison does not
      // rely on a closing zero in the buffer.
      ASSERT_EQ(std::string_view(buf, fixedTextChars(fixed, buf)), t.view()) << v;
      // Compared bit by bit because 0.0 == -0.0 is true for doubles. The list holds both zeros,
      // and a lost sign would go unnoticed with a plain comparison.
      ASSERT_EQ(std::bit_cast<std::uint64_t>(unitsBack), std::bit_cast<std::uint64_t>(textBack)) << v;
      for (int type = 0; type <= 15; ++type) {
        for (const int sub : {ST_NONE, ST_NEGATIVE, ST_SHARE, ST_OWN_DECIMALS}) {
          for (const auto& [typed, decimals] : {std::pair{false, 2}, std::pair{true, 2}, std::pair{false, 0},
                                                std::pair{false, 3}, std::pair{true, 3}}) {
            StoreInput in;
            in.fieldType = type;
            in.subType = sub;
            in.decimals = decimals;
            in.share = 0.5;
            in.typed = typed;
            in.oldNumValue = 1;
            in.oldRoundValue = 2;
            in.text = t.view();
            // Hands over the number already read from the text, as formatFText gave it back,
            // together with the text itself.
            in.textNumber = &textBack;
            const StoredValue byText = storeText(in, fmt);
            // The same input is used again, so the text is emptied before the millionths are set.
            // The store by text has to come first, as byText is what this second store is measured
            // against.
            in.text = {};
            in.fixed = &fixed;
            LazyText value, disp;
            double num = 1, round = 2;
            storeText(in, fmt, value, disp, num, round);
            SCOPED_TRACE("type " + std::to_string(type) + " sub " + std::to_string(sub) + " decimals " +
                         std::to_string(decimals) + (typed ? " typed" : "") + " result " + std::string(t.view()));
            // The value may stay as millionths exactly when the stored text equals the result's
            // own text. A PIN filled up with zeros or a value that lost its separators has to be
            // real text instead. This is asked before the value is compared, so that reading the
            // text cannot affect the answer.
            EXPECT_EQ(value.holdsFixed(fixed), byText.value == t.view());
            EXPECT_EQ(value, byText.value);
            EXPECT_EQ(disp, byText.dispValue);
            EXPECT_EQ(num, byText.numValue);
            EXPECT_EQ(round, byText.roundValue);
          }
        }
      }
    }
  }
  // From 2^53 millionths on the text is the road.
  FixedUnits fixed;
  double back = 0;
  // The limit is 9007199254.740992, which is 2^53 millionths; up to there a double can hold each
  // whole number of them. The last entry of the results above lies just below it and is accepted,
  // this one is refused. Infinity has no millionths at all, so it is refused as well.
  EXPECT_FALSE(fixedUnitsOf(9007199254.740993, fixed, back));
  EXPECT_FALSE(fixedUnitsOf(std::numeric_limits<double>::infinity(), fixed, back));
}

// An empty group separator removes nothing.
TEST(FieldStore, EmptyGroupSeparator) {
  // With no separator the display is not grouped either: 1234.5 shows as 1234.50. The comma in
  // "1,234.5" is then an ordinary character that stays in the value and ends the number, which
  // leaves 1.
  const std::vector<StoreCase> cases = {
      {.name = "money", .type = FT_MONEY, .dec = 2, .text = "$1234.5", .value = "1234.5",
       .num = 1234.5, .round = 1234.5, .disp = "1234.50"},
      {.name = "money with comma", .type = FT_MONEY, .dec = 2, .text = "1,234.5", .value = "1,234.5",
       .num = 1, .round = 1, .disp = "1.00"},
  };
  runCases(cases, NumberFormatter("", "."));
}

}  // namespace
}  // namespace qbl
