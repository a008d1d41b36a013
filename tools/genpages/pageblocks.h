// Named blocks of the form pages: the cells the window highlights and
// scrolls to when a check or a jump names a block instead of a field (the ID
// check's gaps, a review row about a group of boxes).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/genpages/pagewriter.h"

namespace qbl::pages {

// A block spans the rows of its form's page from the row of `first` to the
// row of `last`, in page order.
struct PageBlock {
  std::string_view name;
  std::string_view form;
  std::string_view first;
  std::string_view last;
};

std::span<const PageBlock> pageBlocks();

// Puts each block of `form` on the fields of its span that `fields` (one page
// in page order) holds; returns the names of the blocks laid on this page.
std::vector<std::string> layBlocks(std::string_view form, std::vector<PageField>& fields);

}  // namespace qbl::pages
