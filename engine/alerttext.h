// A text from outside as an alert shows it: on one line, short, in whole
// characters, never a cut byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qbl {

// The text as it stands, its first `chars` characters and "..." when it is
// longer: a line break or other control written as an escape ("\n",
// "\x01"), a byte that starts no character as U+FFFD.
std::string alertText(std::string_view text, std::size_t chars = 120);
// The same quoted, at most 40 characters: "\"1,234.50\"". A quote or a
// backslash in it is escaped (\" and \\), so the closing quote shows.
std::string quotedText(std::string_view text);

}  // namespace qbl
