// The jurisdictions in the order of their codes ("AB" … "YT"), the order in
// which reviews and lists name them; the identities stay in kJurisdictionIds.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/jurisdiction.h"

namespace qbl {

// Quebec allocates income on "T2203" but has no 428 family: its tax is on its
// own return.
inline constexpr std::string_view kQuebec = "QC";

inline constexpr std::array<std::string_view, kJurisdictionIds.size()> kCodesInOrder = [] {
  std::array<std::string_view, kJurisdictionIds.size()> a{};
  std::ranges::transform(kJurisdictionIds, a.begin(), &JurisdictionId::code);
  std::ranges::sort(a);
  return a;
}();

// The codes of the jurisdictions with a 428 (every one but Quebec), in order.
inline constexpr std::array<std::string_view, kJurisdictionIds.size() - 1> kTax428CodesInOrder = [] {
  std::array<std::string_view, kJurisdictionIds.size() - 1> a{};
  std::ranges::copy_if(kCodesInOrder, a.begin(), [](std::string_view c) { return c != kQuebec; });
  return a;
}();

}  // namespace qbl
