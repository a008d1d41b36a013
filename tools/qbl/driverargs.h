// What the driver's command files share: the words of a command line.
#pragma once

#include <string>
#include <string_view>

#include "engine/numtext.h"
#include "tools/qbl/driver.h"

namespace qbl {
namespace driverwords {
inline std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits off the first blank-separated word.
inline std::string_view word(std::string_view& rest) {
  rest = trim(rest);
  const auto blank = rest.find_first_of(" \t");
  std::string_view w = rest.substr(0, blank);
  rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
  return w;
}

// FORM or FORM#N; FORM alone is copy 0.
inline bool parseCopyRef(std::string_view text, std::string& form, int& copy) {
  const auto hash = text.rfind('#');
  if (hash == std::string_view::npos) {
    form = std::string(text);
    copy = 0;
    return !form.empty();
  }
  form = std::string(text.substr(0, hash));
  const std::string_view n = text.substr(hash + 1);
  if (form.empty() || n.empty() || n.find_first_not_of("0123456789") != std::string_view::npos) return false;
  copy = leadingInt(n);
  return true;
}
}  // namespace driverwords

struct Driver::Args {
  std::string_view name;  // the command, for its messages
  std::string_view rest;
  std::string_view next() { return driverwords::word(rest); }
  std::string_view text() const { return driverwords::trim(rest); }
};

}  // namespace qbl
