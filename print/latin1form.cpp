/*
 * Replaces the characters that have no Latin-1 code by looking each one up in two sources: a
 * sorted table of explicit replacements, then base-letter strings indexed by code point.
 * latin1Form walks the text once, character by character, and the first branch that applies
 * decides the output. Nothing is kept between calls.
 */
#include "print/latin1form.h"

#include <algorithm>
#include <iterator>

#include "engine/characters.h"

namespace qbl::print {

namespace {

// U+0100 to U+017F, Latin Extended-A: each letter's base letter, but for the
// ligatures and "ŉ", which take two.
constexpr std::string_view kExtendedA0 = "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi";  // U+0100-0131
constexpr std::string_view kExtendedA1 = "JjKkkLlLlLlLlLlNnNnNn";  // U+0134-0148
constexpr std::string_view kExtendedA2 = "NnOoOoOo";               // U+014A-0151
constexpr std::string_view kExtendedA3 = "RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";  // U+0154-017F

struct Replacement {
  char32_t code;
  const char* text;
};
// Sorted by code.
constexpr Replacement kOthers[] = {
    {0x0132, "IJ"},  {0x0133, "ij"}, {0x0149, "'n"},  {0x0152, "OE"}, {0x0153, "oe"}, {0x0192, "f"},
    {0x02BB, "'"},   {0x02BC, "'"},  {0x02C6, "^"},   {0x02DC, "~"},  {0x2000, " "},  {0x2001, " "},
    {0x2002, " "},   {0x2003, " "},  {0x2004, " "},   {0x2005, " "},  {0x2006, " "},  {0x2007, " "},
    {0x2008, " "},   {0x2009, " "},  {0x200A, " "},   {0x2010, "-"},  {0x2011, "-"},  {0x2012, "-"},
    {0x2013, "-"},   {0x2014, "-"},  {0x2015, "-"},   {0x2018, "'"},  {0x2019, "'"},  {0x201A, "'"},
    {0x201B, "'"},   {0x201C, "\""}, {0x201D, "\""},  {0x201E, "\""}, {0x201F, "\""}, {0x2026, "..."},
    {0x202F, " "},   {0x2032, "'"},  {0x2033, "\""},  {0x2039, "<"},  {0x203A, ">"},  {0x205F, " "},
    {0x20AC, "EUR"}, {0x2212, "-"},
};

// Returns the base letter as a one-character view into the tables, or an empty view outside the
// four ranges. The gaps at U+0132, U+0133, U+0149, U+0152 and U+0153 are filled by kOthers. For
// "Ł", 0x0141 - 0x0134 is 13, and kExtendedA1[13] is "L".
std::string_view extendedA(char32_t c) {
  auto one = [](std::string_view table, char32_t from, char32_t c) { return table.substr(c - from, 1); };
  // Each range ends where its string ends, so adding or dropping a letter shifts every later
  // letter of that string.
  if (c >= 0x0100 && c < 0x0100 + kExtendedA0.size()) return one(kExtendedA0, 0x0100, c);
  if (c >= 0x0134 && c < 0x0134 + kExtendedA1.size()) return one(kExtendedA1, 0x0134, c);
  if (c >= 0x014A && c < 0x014A + kExtendedA2.size()) return one(kExtendedA2, 0x014A, c);
  if (c >= 0x0154 && c < 0x0154 + kExtendedA3.size()) return one(kExtendedA3, 0x0154, c);
  return {};
}

}  // namespace

std::string latin1Form(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (const Utf8Char& ch : utf8Chars(utf8)) {
    if (!ch.valid) {
      out += '?';
    } else if (ch.code < 0x20 || (ch.code >= 0x7F && ch.code <= 0x9F) || ch.code == 0x2028 || ch.code == 0x2029) {
      // A control character or a line break would break the text's fixed
      // layout: it takes one place as a blank.
      out += ' ';
    } else if (ch.code <= 0xFF) {
      // Copies the character's UTF-8 bytes, so "é" still takes two bytes here.
      out += ch.bytes;
    } else if (const auto* r = std::lower_bound(std::begin(kOthers), std::end(kOthers), ch.code,
                                                [](const Replacement& a, char32_t c) { return a.code < c; });
               r != std::end(kOthers) && r->code == ch.code) {
      // One character may become three, as "…" does, so a length taken from the input does not
      // hold for the result.
      out += r->text;
    } else if (const std::string_view base = extendedA(ch.code); !base.empty()) {
      out += base;
    } else {
      out += '?';
    }
  }
  return out;
}

}  // namespace qbl::print
