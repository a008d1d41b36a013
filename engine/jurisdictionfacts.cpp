#include "engine/jurisdictionfacts.h"

namespace qbl {
namespace {
// Constant-initialized: the forms install theirs during static initialisation.
std::span<const JurisdictionFacts> gFacts;
}  // namespace

std::span<const JurisdictionFacts> jurisdictionFacts() { return gFacts; }

bool installJurisdictionFacts(std::span<const JurisdictionFacts> facts) {
  gFacts = facts;
  return true;
}

const JurisdictionFacts* jurisdictionFactsOf(std::string_view code) {
  for (const JurisdictionFacts& f : gFacts)
    if (f.code == code) return &f;
  return nullptr;
}

}  // namespace qbl
