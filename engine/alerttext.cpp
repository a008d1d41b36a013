#include "engine/alerttext.h"

#include "engine/characters.h"
#include "engine/numtext.h"

namespace qbl {

namespace {
std::string oneLine(std::string_view text, std::size_t chars, bool quoted) {
  // A text of any length costs no more than its first few characters.
  const std::string_view head = byteCut(text, 4 * chars + 4);
  std::string line;
  std::size_t count = 0;
  bool longer = head.size() < text.size();
  for (const Utf8Char& c : utf8Chars(head)) {
    if (count == chars) {
      longer = true;
      break;
    }
    ++count;
    if (!c.valid)
      line += "\xEF\xBF\xBD";
    else if (quoted && (c.code == '"' || c.code == '\\'))
      line += std::string("\\") + static_cast<char>(c.code);
    else if (c.code == 0x2028 || c.code == 0x2029)
      line += c.code == 0x2028 ? "\\u2028" : "\\u2029";
    else
      line += escapeControls(c.bytes);
  }
  return longer ? line + "..." : line;
}
}  // namespace

std::string alertText(std::string_view text, std::size_t chars) { return oneLine(text, chars, false); }

// A quote or backslash inside is escaped: the quote that ends the text shows.
std::string quotedText(std::string_view text) { return "\"" + oneLine(text, 40, true) + "\""; }

}  // namespace qbl
