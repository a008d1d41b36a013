// The characters of a UTF-8 text: what a length counts, where a cut falls and
// how far a value is padded, so that "Hélène" is six long and is never cut in
// the middle of its "é". Every length rule of the review, the EFILE values and
// the printed barcodes goes through these.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qbl {

// One character: its bytes in the text and its code point. A byte that does
// not start a well-formed sequence stands alone, as U+FFFD and not valid.
struct Utf8Char {
  std::string_view bytes;
  char32_t code = 0;
  bool valid = true;
};

std::vector<Utf8Char> utf8Chars(std::string_view text);
// The number of characters (a malformed byte counts as one).
std::size_t charLength(std::string_view text);
// The first n characters, or the whole text when it is not longer.
std::string charCut(std::string_view text, std::size_t n);
// The longest start of the text within `limit` bytes that ends between
// characters: a limit falling inside "é" leaves the "é" out.
std::string_view byteCut(std::string_view text, std::size_t limit);
// `fill` appended up to n characters; a longer text is left as it is.
std::string charPadRight(std::string_view text, std::size_t n, char fill = ' ');
// `fill` put in front up to n characters; a longer text is left as it is.
std::string charPadLeft(std::string_view text, std::size_t n, char fill);
// Cut to n characters, then blanks appended up to n.
inline std::string charFit(std::string_view text, std::size_t n) { return charPadRight(charCut(text, n), n); }
// The letters a to z upper case; every other character ("é" too) as it is.
std::string asciiUpper(std::string_view text);

}  // namespace qbl
