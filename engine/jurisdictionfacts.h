// What the engine knows of the jurisdictions: their codes, the line of
// "T2203" that allocates income to each, and the credits form such an
// allocation switches on. The forms' jurisdiction table installs them at
// start-up; the engine reads no form of its own accord.
#pragma once

#include <span>
#include <string_view>

namespace qbl {

struct JurisdictionFacts {
  std::string_view code;           // "ON"; "NR" for income outside Canada
  std::string_view t2203Line;      // "line5215"
  std::string_view allocatedForm;  // "ON479": switched on by an allocation under "MJ"; "" none
};

// Empty until the forms install them.
std::span<const JurisdictionFacts> jurisdictionFacts();
bool installJurisdictionFacts(std::span<const JurisdictionFacts> facts);
// The row of a code, none for any other text.
const JurisdictionFacts* jurisdictionFactsOf(std::string_view code);

}  // namespace qbl
