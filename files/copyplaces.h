// Where each copy of a form in a return file goes. The open and the
// carry-forward take a file's copies by this one rule, so last year's
// dependants and statements are the copies the file opens with.
//
// A form's copies are taken in file order. A copy whose `index` reads as a
// whole number k (leading zeros allowed: "02" is 2), 1 <= k <= 1000, goes to
// place k while that place is free. Any other copy (no index, one that does
// not read, 0 or below, past 1000, or its place already taken) goes to the
// first free place after the highest taken so far. A form of fewer copies
// (one) reads an index past its limit as no index, so its one copy stored as
// "2" is still read. A copy with no place left within the limit is left out,
// and the road names it.
#pragma once

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/formbase.h"

namespace qbl {

// The place a copy's `index` asks for, from 1; 0 when the text is no whole
// number from 1 to kMaxMultiCopies.
inline int copyIndexPlace(std::string_view index) {
  if (index.empty() || index.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  index.remove_prefix(std::min(index.find_first_not_of('0'), index.size()));
  // Past four digits it is past the limit, and would not fit an int.
  if (index.empty() || index.size() > 4) return 0;
  int k = 0;
  for (const char d : index) k = k * 10 + (d - '0');
  return k <= kMaxMultiCopies ? k : 0;
}

// The places of one form's copies in one return, handed out in file order.
class CopyPlaces {
 public:
  // `limit`: the copies the form may hold (1 for a form of one copy).
  explicit CopyPlaces(int limit = kMaxMultiCopies) : limit_(std::clamp(limit, 0, kMaxMultiCopies)) {}

  // The place (from 1) of the form's next copy in file order, given its
  // `index` (none when the copy has no such attribute); 0 when it falls past
  // the limit.
  int place(std::optional<std::string_view> index) {
    int k = index ? copyIndexPlace(*index) : 0;
    if (k == 0 || k > limit_ || taken(k)) k = highest_ + 1;
    if (k > limit_) return 0;
    if (taken_.size() <= static_cast<std::size_t>(k)) taken_.resize(static_cast<std::size_t>(k) + 1, false);
    taken_[static_cast<std::size_t>(k)] = true;
    highest_ = std::max(highest_, k);
    return k;
  }
  int highest() const { return highest_; }

 private:
  bool taken(int k) const { return static_cast<std::size_t>(k) < taken_.size() && taken_[static_cast<std::size_t>(k)]; }
  int limit_;
  int highest_ = 0;
  std::vector<bool> taken_;
};

}  // namespace qbl
