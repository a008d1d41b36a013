// The restricted farm loss: when farming is not the chief source of income
// ('P') a loss counts for its first 2,500 in full and half of the rest, at
// most 17,500; with 'N' no loss counts. The farming statements and the
// AgriStability statements give T1 line 141 this way.
#pragma once

#include <string_view>

namespace qbl {

class FormData;

struct FarmLoss {
  double allowed = 0;   // what the return takes
  double heldBack = 0;  // the loss not allowed (0 or negative)
  bool none = false;    // 'N' with a loss: the line holds "0"
};

FarmLoss farmLoss(double amount, char kind);

// Stores the allowed amount into the field being computed and the held-back
// part (a loss, or "0") into `heldField` of the same copy.
void storeFarmLoss(const FormData& c, double amount, char kind, std::string_view heldField);

}  // namespace qbl
