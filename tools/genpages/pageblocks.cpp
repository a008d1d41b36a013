#include "tools/genpages/pageblocks.h"

#include <algorithm>
#include <iterator>

namespace qbl::pages {
namespace {

// The names are the ones the callers pass: the ID check ("marital_status",
// "date_of_birth", "province") and the review's NOA delivery row ("ENOA").
constexpr PageBlock kBlocks[] = {
    {"province", "ID", "dec31_province", "dec31_province"},
    {"date_of_birth", "ID", "DOB_year", "DOB_day"},
    {"marital_status", "ID", "married", "single"},
    {"ENOA", "T183", "SignedUp", "NOA_paper"},
};

}  // namespace

std::span<const PageBlock> pageBlocks() { return kBlocks; }

std::vector<std::string> layBlocks(std::string_view form, std::vector<PageField>& fields) {
  std::vector<std::string> laid;
  for (const PageBlock& b : kBlocks) {
    if (b.form != form) continue;
    const auto named = [&](std::string_view name) {
      return std::find_if(fields.begin(), fields.end(), [&](const PageField& f) { return f.name == name; });
    };
    const auto first = named(b.first), last = named(b.last);
    if (first == fields.end() || last == fields.end() || last < first) continue;
    for (auto f = first; f <= last; ++f) f->blocks.emplace_back(b.name);
    laid.emplace_back(b.name);
  }
  return laid;
}

}  // namespace qbl::pages
