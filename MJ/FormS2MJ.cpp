// The multiple-jurisdiction spouse-transfer schedules ("AB(S2)MJ" to
// "YT(S2)MJ"): the S2 family's twin (forms/provincial/formS2.h), one form
// type per row of ratesS2.h, on the jurisdiction's own copy class where it
// has one (Nunavut, Prince Edward Island, Saskatchewan).
#include "engine/jurisdiction.h"
#include "forms/provincial/formS2.h"

namespace qbl {
namespace {

[[maybe_unused]] const bool kRegistered = [] {
  for (const RatesS2& r : kRatesS2) registerFormType(familyForm(r.code, Family::S2, Variant::MJ), makeS2Type);
  return true;
}();

}  // namespace
}  // namespace qbl
