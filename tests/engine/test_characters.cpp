// Lengths, cuts and padding by characters: an accented letter counts one and
// is never split, a malformed byte counts one on its own.
#include <gtest/gtest.h>

#include <string>

#include "engine/characters.h"

namespace qbl {
namespace {

TEST(Characters, LengthCutAndPadCountLetters) {
  struct Case {
    std::string text;
    std::size_t length;
    std::size_t n;
    std::string cut;
    std::string fitted;  // cut, then blanks up to n
  };
  const Case cases[] = {
      {"Hélène", 6, 4, "Hélè", "Hélè"},
      {"Renée", 5, 4, "René", "René"},
      {"Côté", 4, 6, "Côté", "Côté  "},
      {"Zoë", 3, 4, "Zoë", "Zoë "},
      {"Marc", 4, 3, "Mar", "Mar"},
      {"Œuvre", 5, 1, "Œ", "Œ"},
      {"L’Écuyer", 8, 2, "L’", "L’"},
      {"\xF0\x9F\x8D\x81 leaf", 6, 1, "\xF0\x9F\x8D\x81", "\xF0\x9F\x8D\x81"},  // one letter of four bytes
      {"", 0, 2, "", "  "},
      // Malformed bytes: a lone lead byte, a stray continuation byte, an
      // overlong "/" and a cut-off sequence each count one, byte by byte.
      {"Ren\xC3", 4, 4, "Ren\xC3", "Ren\xC3"},
      {"a\x80" "b", 3, 2, "a\x80", "a\x80"},
      {"\xC0\xAF", 2, 1, "\xC0", "\xC0"},
      {"\xE2\x80", 2, 1, "\xE2", "\xE2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(charLength(c.text), c.length);
    EXPECT_EQ(utf8Chars(c.text).size(), c.length);
    EXPECT_EQ(charCut(c.text, c.n), c.cut);
    EXPECT_EQ(charFit(c.text, c.n), c.fitted);
  }
}

// A byte limit never splits a character: a limit inside one leaves it out.
TEST(Characters, ByteCutEndsBetweenCharacters) {
  struct Case {
    std::string text;
    std::size_t limit;
    std::string cut;
  };
  const Case cases[] = {
      {"Hélène", 2, "H"},     // inside the "é"
      {"Hélène", 3, "Hé"},    // just after it
      {"Hélène", 5, "Hél"},   // inside the "è"
      {"Hélène", 8, "Hélène"},  // the whole text, eight bytes
      {"Hélène", 50, "Hélène"},
      {"Côté", 4, "Côt"},
      {"Montréal", 6, "Montr"},
      {"\xF0\x9F\x8D\x81 leaf", 3, ""},  // a letter of four bytes does not fit in three
      {"\xF0\x9F\x8D\x81 leaf", 5, "\xF0\x9F\x8D\x81 "},
      {"Marc", 0, ""},
      {"a\x80" "b", 2, "a\x80"},  // a stray continuation byte before the limit stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " at " + std::to_string(c.limit));
    EXPECT_EQ(byteCut(c.text, c.limit), c.cut);
  }
}

TEST(Characters, PaddingCountsCharactersOnEitherSide) {
  EXPECT_EQ(charPadLeft("é", 3, '0'), "00é");
  EXPECT_EQ(charPadLeft("1234", 3, '0'), "1234");  // longer: left as it is
  EXPECT_EQ(charPadRight("Hélè", 6), "Hélè  ");
  EXPECT_EQ(charPadRight("Hélène", 4), "Hélène");
}

TEST(Characters, EachCharacterKnowsItsCodePoint) {
  const auto chars = utf8Chars("aé€\xF0\x9F\x8D\x81\xFF");
  ASSERT_EQ(chars.size(), 5u);
  EXPECT_EQ(chars[0].code, U'a');
  EXPECT_EQ(chars[1].code, U'\u00E9');
  EXPECT_EQ(chars[1].bytes, "é");
  EXPECT_EQ(chars[2].code, U'\u20AC');
  EXPECT_EQ(chars[3].code, U'\U0001F341');
  EXPECT_TRUE(chars[3].valid);
  EXPECT_FALSE(chars[4].valid);
  EXPECT_EQ(chars[4].bytes, "\xFF");
}

}  // namespace
}  // namespace qbl
