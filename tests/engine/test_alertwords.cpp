// The words of the alerts that name what a road from outside left out or
// wrote over: a text quoted as it stands, and a list that counts the rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/alerttext.h"
#include "engine/namedlist.h"

namespace qbl {
namespace {

TEST(AlertText, QuotesTheCharactersAsTheyStand) {
  const std::string forty(40, 'a');
  const std::string fortyE = [] {
    std::string s;
    for (int i = 0; i < 40; ++i) s += "\xC3\xA9";  // "é"
    return s;
  }();
  struct Case {
    const char* what;
    std::string text;
    std::string quoted;
  } cases[] = {
      {"an amount with the file's own separators", "1,234.50", "\"1,234.50\""},
      {"a blank", " ", "\" \""},
      {"a line break and a tab as escapes", "a\nb\tc", "\"a\\nb\\tc\""},
      {"a C1 control as an escape", "a\xC2\x85z", "\"a\\x85z\""},
      {"a line separator as an escape", "a\xE2\x80\xA8z", "\"a\\u2028z\""},
      {"a byte that starts no character", "caf\xE9", "\"caf\xEF\xBF\xBD\""},
      // The closing quote shows where the text ends.
      {"quotes inside escaped", "12,5 \"x\"", "\"12,5 \\\"x\\\"\""},
      {"a backslash at the end escaped", "C:\\", "\"C:\\\\\""},
      {"forty characters whole", forty, "\"" + forty + "\""},
      {"forty-one cut to forty", forty + "b", "\"" + forty + "...\""},
      // Eighty bytes of "é": cut after the 40th character, never inside one.
      {"forty two-byte characters whole", fortyE, "\"" + fortyE + "\""},
      {"a two-byte character past forty left out whole", fortyE + "\xC3\xA9", "\"" + fortyE + "...\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(quotedText(c.text), c.quoted);
  }
  // A text of any length: its first characters, "..." after them.
  EXPECT_EQ(alertText(std::string(1'000'000, 'x'), 3), "xxx...");
}

TEST(NamedList, CountsEverythingItLeavesUnnamed) {
  const auto lines = [](std::size_t n) {
    std::vector<std::string> out;
    for (std::size_t i = 1; i <= n; ++i) out.push_back("line " + std::to_string(i));
    return out;
  };
  const auto tail = [](const std::string& text) { return text.substr(text.rfind('\n') + 1); };
  // 25 lines: ten named, 25 - 10 = 15 counted.
  EXPECT_EQ(tail(namedList("Heading:", lines(25))), "and 15 more.");
  // Ten lines kept of 10,000 counted: 10,000 - 10 = 9,990.
  EXPECT_EQ(tail(namedList("Heading:", lines(10), 10'000)), "and 9990 more.");
  // Ten lines: all named, nothing counted.
  EXPECT_EQ(namedList("Heading:", lines(10)), "Heading:\nline 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\n"
                                             "line 8\nline 9\nline 10");
  EXPECT_EQ(namedList("Heading:", std::vector<std::string>{}), "");
  EXPECT_EQ(namedList("One:", "Several:", lines(1)), "One:\nline 1");
  EXPECT_EQ(namedList("One:", "Several:", lines(1), 2), "Several:\nline 1\nand 1 more.");

  // Twenty places named one by one and a line for the 9,980 others: ten
  // named, the other ten and the 9,980 counted, 9,990.
  std::vector<NamedLine> named;
  for (const std::string& l : lines(20)) named.push_back({l});
  named.push_back({"9980 more parts in other places", 9980});
  EXPECT_EQ(tail(namedList("Heading:", named)), "and 9990 more.");
  // Five named and the line for five others: all shown, nothing counted.
  std::vector<NamedLine> few(named.begin(), named.begin() + 5);
  few.push_back({"5 more parts in other places", 5});
  EXPECT_EQ(tail(namedList("Heading:", few)), "5 more parts in other places");
}

}  // namespace
}  // namespace qbl
