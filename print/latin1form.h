// The barcodes carry each character as one byte of its code, so only the
// first 256 code points fit. A text goes into a barcode text through
// latin1Form: a character above U+00FF is written as its nearest Latin-1 form
// ("œ" as "oe", "’" as "'", "Ł" as "L") before any width or length is taken,
// so the printed text, its fields and its declared length agree.
#pragma once

#include <string>
#include <string_view>

namespace qbl::print {

// The text with every character above U+00FF replaced by its nearest Latin-1
// form; a character with none, and a byte that is not UTF-8, becomes "?"; a
// control character (C0, DEL, C1) and a line or paragraph separator become a
// blank, so a text keeps one line and its places. Still UTF-8.
std::string latin1Form(std::string_view utf8);

}  // namespace qbl::print
