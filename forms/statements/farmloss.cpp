/*
 * Splits a farm loss into the part the return takes and the part held back, and stores both; a
 * profit passes through whole.
 */
#include "forms/statements/farmloss.h"

#include <algorithm>

#include "engine/fielddata.h"
#include "engine/formdata.h"
#include "engine/numtext.h"

namespace qbl {

namespace {
constexpr double kFullLoss = 2500;
constexpr double kLossCap = 17500;
}  // namespace

FarmLoss farmLoss(double amount, char kind) {
  FarmLoss r{.allowed = amount};
  if (amount >= 0) return r;
  if (kind == 'N') return {.allowed = 0, .heldBack = 0, .none = true};
  // A loss of 10,000 allows 2,500 + 3,750 = 6,250 and holds back 3,750; the cap is reached at a
  // loss of 32,500.
  if (kind == 'P' && amount <= -kFullLoss) r.allowed = std::max(-kLossCap, -kFullLoss + (amount + kFullLoss) * 0.5);
  r.heldBack = amount - r.allowed;
  return r;
}

void storeFarmLoss(const FormData& c, double amount, char kind, std::string_view heldField) {
  const FarmLoss r = farmLoss(amount, kind);
  if (r.none)
    c.resultText("0");
  else
    c.result(r.allowed);
  const bool held = amount < 0 && !r.none;
  if (FieldData* f = c.field(heldField)) f->setFieldValue(held ? formatF(r.heldBack) : "0");
}

}  // namespace qbl
