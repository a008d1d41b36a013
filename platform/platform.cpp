#include "platform/platform.h"

#include <array>

namespace qbl {

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

}  // namespace

bool isOpenableUrl(std::string_view url) {
  // Only schemes the browser shows as pages or mail; "javascript:", "data:"
  // and the like would run in the browser with whatever a page handed us.
  static constexpr std::array<std::string_view, 4> kSchemes{"http", "https", "mailto", "file"};
  const auto colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string_view scheme = url.substr(0, colon);
  for (auto s : kSchemes)
    if (equalsIgnoreCase(scheme, s)) return true;
  return false;
}

}  // namespace qbl
