// The shapes of the Ontario worksheets' own lines, on "ON(WS)" and on its
// multiple-jurisdiction twin "ON(WS)MJ": the surtax steps of the additional
// tax for minimum tax purposes and the cells of the health premium chart.
#pragma once

#include <algorithm>

#include "forms/provincial/familylines.h"
#include "forms/provincial/ontariopremium.h"

namespace qbl {

enum OntarioWsOp : int {
  kSurtax = kOwnOps,  // k2 times the first key above k
  kPremiumCell,       // the chart's cell: band k, column k2
};

// Computes a line of an Ontario shape on c; false for any other shape.
inline bool computeOntarioWs(FamilyCopy& c, const FamilyLine& l) {
  switch (l.op) {
    case kSurtax:
      c.result(l.k2 * std::max(0.0, c.key(l, 0) - l.k));
      return true;
    case kPremiumCell:
      premiumCell(c, static_cast<int>(l.k), static_cast<int>(l.k2));
      return true;
    default:
      return false;
  }
}

}  // namespace qbl
