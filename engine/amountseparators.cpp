/*
 * Judges an amount's separators by position alone, without working out its value, and words the
 * message for a text that is refused. The check first rules out a repeated decimal mark or a stray
 * comma, then walks the digit groups from left to right. Nothing is kept between calls.
 */
#include "engine/amountseparators.h"

namespace qbl {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool separatorsFit(std::string_view s, std::string_view decimalSep, std::string_view groupSep) {
  const std::size_t point = decimalSep.empty() ? std::string_view::npos : s.find(decimalSep);
  if (point != std::string_view::npos && s.find(decimalSep, point + decimalSep.size()) != std::string_view::npos)
    return false;
  // A comma that is neither separator is a decimal comma typed by habit.
  if (groupSep != "," && decimalSep != "," && s.find(',') != std::string_view::npos) return false;
  if (groupSep.empty()) return true;
  std::size_t i = s.find(groupSep);
  if (i == std::string_view::npos) return true;
  // Grouping is of the whole part only.
  if (point != std::string_view::npos && i > point) return false;
  // Counting backwards from the first separator leaves a sign out: "-1,234" has a lead of 1, while
  // "1234,567" has 4 and is refused.
  std::size_t lead = 0;
  while (lead < i && isDigit(s[i - 1 - lead])) ++lead;
  if (lead == 0 || lead > 3) return false;
  // Each pass takes one separator and its digits: "1,234,56" passes 234, then fails on 56.
  while (s.substr(i).starts_with(groupSep)) {
    i += groupSep.size();
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (digits != 3) return false;
  }
  return s.find(groupSep, i) == std::string_view::npos;
}

std::string separatorsRefusal(std::string_view decimalSep, std::string_view groupSep) {
  std::string text = "The decimal separator is \"";
  text += decimalSep;
  if (groupSep.empty()) return text + "\": amounts are typed without group separators.";
  text += "\": \"";
  text += groupSep;
  return text + "\" is taken only between groups of three digits before it.";
}

}  // namespace qbl
