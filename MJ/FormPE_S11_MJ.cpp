// Form "PE(S11)MJ": Prince Edward Island tuition and education amounts under
// multiple jurisdictions. The shared opening, then one claim: the total
// available up to the room left; no transfer. Its brought-forward amounts are
// the lesser of the federal and provincial ones (the row says so).
#include <algorithm>

#include "forms/provincial/formS11.h"

namespace qbl {
namespace {

constexpr auto kFields = [] {
  constexpr auto standard = s11MjFields(kS11FederalTuitionLabel, kS11LimitLabel);
  constexpr std::size_t kOpening = 12;  // lines 1 to 9
  std::array<FieldDef, kOpening + 1> out{};
  std::copy_n(standard.begin(), kOpening, out.begin());
  out[kOpening] = outerColumn(
      {"line10", FT_MONEY, "Amount claimed this year: line 6 or line 9, whichever is less", "10", 1});
  return out;
}();

}  // namespace

using FormPE_S11_MJs = FormS11Type<FormS11Page<kFields>>;
QBL_REGISTER_FORM(familyForm("PE", Family::S11, Variant::MJ), FormPE_S11_MJs);

}  // namespace qbl
