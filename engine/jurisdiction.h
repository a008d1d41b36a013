// Who the jurisdictions are: code, name and the line of "T2203" that
// allocates income to each, in the order of "T2203" and T1 line 428. The
// name of each of their family forms follows from the code and the variant
// ("ON428", "ON428MJ", "ON(S2)", "ON(S2)MJ"), so no table types it again.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace qbl {

struct JurisdictionId {
  std::string_view code;       // "ON"
  std::string_view name;       // "Ontario"
  std::string_view t2203Line;  // "line5215"
};

inline constexpr std::array<JurisdictionId, 13> kJurisdictionIds = {{
    {"NL", "Newfoundland and Labrador", "line5210"},
    {"PE", "Prince Edward Island", "line5211"},
    {"NS", "Nova Scotia", "line5212"},
    {"NB", "New Brunswick", "line5213"},
    {"QC", "Quebec", "line5214"},
    {"ON", "Ontario", "line5215"},
    {"MB", "Manitoba", "line5216"},
    {"SK", "Saskatchewan", "line5217"},
    {"AB", "Alberta", "line5218"},
    {"BC", "British Columbia", "line5219"},
    {"NT", "Northwest Territories", "line5220"},
    {"YT", "Yukon", "line5221"},
    {"NU", "Nunavut", "line5223"},
}};

// The code of income earned outside every province, and its "T2203" line.
inline constexpr std::string_view kOutsideCanada = "NR";
inline constexpr std::string_view kOutsideCanadaLine = "line5222";

// The row of a code; none for any other text ("", "NR", "Ontario").
constexpr const JurisdictionId* jurisdictionId(std::string_view code) {
  for (const JurisdictionId& j : kJurisdictionIds)
    if (j.code == code) return &j;
  return nullptr;
}

// A resident form of a jurisdiction that follows the residence: in use with
// it, switched off when the return moves away ("ON428", "MB479"). Not a
// multiple-jurisdiction twin, nor "ABIL" or "ON-WSA", which keep their own.
constexpr bool followsResidence(std::string_view form) {
  return form.size() >= 2 && jurisdictionId(form.substr(0, 2)) && !form.ends_with("MJ") && form != "ABIL" &&
         form != "ON-WSA";
}

// The families of forms every jurisdiction with a tax form has one of.
enum class Family { Tax428, S2, S11, Worksheet };
// A resident's form, or its multiple-jurisdiction twin.
enum class Variant { Resident, MJ };

// "ON428", "ON428MJ", "ON(S2)", "ON(S11)MJ", "ON(WS)": the view stays valid
// for the run and ends in a NUL. Empty for a code outside the table.
std::string_view familyForm(std::string_view code, Family family, Variant variant = Variant::Resident);

// The jurisdiction whose family form a name is, with the family and the
// variant; none for any other name.
struct FamilyFormOf {
  const JurisdictionId* jurisdiction = nullptr;
  Family family = Family::Tax428;
  Variant variant = Variant::Resident;
  explicit operator bool() const { return jurisdiction != nullptr; }
};
FamilyFormOf familyFormOf(std::string_view form);

}  // namespace qbl
