/*
 * Composes the family form names from code, middle and variant, and takes a name apart by
 * comparing it with the composed ones. Both directions read one table of strings, so they agree.
 */
#include "engine/jurisdiction.h"

#include <string>

namespace qbl {
namespace {

// In the order of Family, whose values index this array.
constexpr std::array<std::string_view, 4> kMiddle = {"428", "(S2)", "(S11)", "(WS)"};
constexpr std::size_t kFamilies = kMiddle.size();

// Every name built once, at first use; the strings never move afterwards.
const std::array<std::string, kJurisdictionIds.size() * kFamilies * 2>& names() {
  static const auto table = [] {
    std::array<std::string, kJurisdictionIds.size() * kFamilies * 2> t;
    std::size_t i = 0;
    for (const JurisdictionId& j : kJurisdictionIds)
      for (std::string_view middle : kMiddle) {
        t[i++] = std::string(j.code) + std::string(middle);
        t[i++] = std::string(j.code) + std::string(middle) + "MJ";
      }
    return t;
  }();
  return table;
}

}  // namespace

// For "ON(S2)MJ" the code is row 5 and S2 is 1, so the index is (5 * 4 + 1) * 2 + 1 = 43.
std::string_view familyForm(std::string_view code, Family family, Variant variant) {
  for (std::size_t j = 0; j < kJurisdictionIds.size(); ++j)
    if (kJurisdictionIds[j].code == code)
      return names()[(j * kFamilies + static_cast<std::size_t>(family)) * 2 + (variant == Variant::MJ ? 1 : 0)];
  return {};
}

FamilyFormOf familyFormOf(std::string_view form) {
  if (form.size() < 2) return {};
  const JurisdictionId* j = jurisdictionId(form.substr(0, 2));
  if (!j) return {};
  // A known prefix is not enough: "ON479" matches none of the eight "ON" names and comes out
  // empty.
  for (std::size_t f = 0; f < kFamilies; ++f)
    for (Variant v : {Variant::Resident, Variant::MJ})
      if (familyForm(j->code, static_cast<Family>(f), v) == form) return {j, static_cast<Family>(f), v};
  return {};
}

}  // namespace qbl
