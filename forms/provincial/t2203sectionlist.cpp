/*
 * Collects the makers of the credit sections by jurisdiction code and turns them, on first use,
 * into one list in the form's order. Registration has to come before that first use: the list is
 * built once and kept, so a later maker is not run. Lookup by code searches that same list.
 */
#include "forms/provincial/t2203sectionlist.h"

#include <array>
#include <map>
#include <stdexcept>
#include <string>

namespace qbl {

std::size_t Section::linkCount() const {
  std::size_t n = 0;
  for (const SectionLine& l : lines) n += l.sources.size();
  return n;
}

// ---------------------------------------------------------------- registry

namespace {

inline constexpr std::array<std::string_view, 12> kSectionOrder = {"NL", "PE", "NS", "NB", "ON", "MB",
                                                                    "SK", "AB", "BC", "YT", "NT", "NU"};

// The map is made on the first call, so static initialisers in other source files can register in
// whatever order they run.
std::map<std::string_view, SectionMaker>& registry() {
  static std::map<std::string_view, SectionMaker> makers;
  return makers;
}

}  // namespace

bool registerT2203Section(std::string_view code, SectionMaker make) {
  if (!registry().emplace(code, make).second)
    throw std::logic_error("a second T2203 section for " + std::string(code));
  return true;
}

const std::vector<Section>& t2203SectionList() {
  static const std::vector<Section> list = [] {
    std::vector<Section> out;
    // A code with no maker is skipped.
    for (std::string_view code : kSectionOrder)
      if (const auto it = registry().find(code); it != registry().end()) out.push_back(it->second());
    return out;
  }();
  return list;
}

const Section* t2203Section(std::string_view code) {
  for (const Section& s : t2203SectionList())
    if (s.code == code) return &s;
  return nullptr;
}

}  // namespace qbl
