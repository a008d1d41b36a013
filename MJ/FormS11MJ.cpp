// The multiple-jurisdiction tuition schedules of the common shape
// ("ON(S11)MJ", "AB(S11)MJ", ...): the shared schedule in its twin variant,
// from the jurisdiction's row. A twin with lines of its own has a file named
// after the form.
#include "forms/provincial/formS11.h"

namespace qbl {
namespace {

[[maybe_unused]] const bool kRegistered = [] {
  for (const RatesS11& r : kRatesS11)
    if (!r.mjOwnCopyClass) registerFormType(familyForm(r.code, Family::S11, Variant::MJ), makeFormS11);
  return true;
}();

}  // namespace
}  // namespace qbl
