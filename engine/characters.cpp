/*
 * Steps through UTF-8 text by whole characters to count, cut and pad it. The counting and cutting
 * loops decode with sequenceAt and move on by the length it gives, or by one byte when it gives 0,
 * so they agree on malformed text and always reach the end. Padding builds on that count, while
 * byteCut and asciiUpper look at single bytes.
 */
#include "engine/characters.h"

namespace qbl {

namespace {

// The sequence at s[i]: its length and code point; length 0 when malformed
// (overlong forms, surrogates and code points past U+10FFFF included).
std::size_t sequenceAt(std::string_view s, std::size_t i, char32_t& cp) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    cp = b;
    return 1;
  }
  std::size_t n;
  char32_t min;
  if ((b & 0xE0) == 0xC0) {
    n = 2, min = 0x80, cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    n = 3, min = 0x800, cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    n = 4, min = 0x10000, cp = b & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (c & 0x3F);
  }
  // min catches a character spelled with too many bytes: C0 80 decodes to 0, below 0x80. "é" is C3
  // A9, decodes to 0xE9 and passes.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// Byte offset just past the first n characters.
std::size_t endOfChars(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t k = 0; k < n && i < s.size(); ++k) {
    char32_t cp;
    const std::size_t len = sequenceAt(s, i, cp);
    i += len == 0 ? 1 : len;
  }
  return i;
}

}  // namespace

// The views in the result point into text, whose bytes must outlive them.
std::vector<Utf8Char> utf8Chars(std::string_view text) {
  std::vector<Utf8Char> out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t cp = 0;
    const std::size_t len = sequenceAt(text, i, cp);
    if (len == 0)
      out.push_back({text.substr(i, 1), U'\uFFFD', false});
    else
      out.push_back({text.substr(i, len), cp, true});
    i += len == 0 ? 1 : len;
  }
  return out;
}

std::size_t charLength(std::string_view text) {
  std::size_t n = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t cp;
    const std::size_t len = sequenceAt(text, i, cp);
    i += len == 0 ? 1 : len;
    ++n;
  }
  return n;
}

std::string charCut(std::string_view text, std::size_t n) { return std::string(text.substr(0, endOfChars(text, n))); }

std::string_view byteCut(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // Here text is longer than limit, so text[cut] exists. With "é" and a limit of 1, text[1] is a
  // continuation byte and the cut moves back to 0.
  std::size_t cut = limit;
  // A continuation byte is inside the character that began before it.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

std::string charPadRight(std::string_view text, std::size_t n, char fill) {
  std::string out(text);
  // Counted in characters, so "é" padded to 3 gets two fills although it already takes two bytes.
  const std::size_t have = charLength(text);
  if (have < n) out.append(n - have, fill);
  return out;
}

std::string charPadLeft(std::string_view text, std::size_t n, char fill) {
  std::string out(text);
  const std::size_t have = charLength(text);
  if (have < n) out.insert(0, n - have, fill);
  return out;
}

std::string asciiUpper(std::string_view text) {
  std::string out(text);
  // Bytes of multi-byte characters are 0x80 or above and never match a to z.
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace qbl
