// The multiple-jurisdiction worksheets "NS(WS)MJ" and the others with nothing
// of their own: each is its jurisdiction's worksheet row in its MJ variant
// (worksheet.h), registered here in one loop over the rows. A worksheet with
// lines of its own registers itself from its own file.
#include "engine/jurisdiction.h"
#include "forms/formkit.h"
#include "forms/provincial/worksheet.h"

namespace qbl {
namespace {

[[maybe_unused]] const bool kRegistered = [] {
  for (const RatesWS& r : kRatesWS)
    if (!r.mjOwnFile) registerFormType(familyForm(r.code, Family::Worksheet, Variant::MJ), &makeWorksheetType);
  return true;
}();

}  // namespace
}  // namespace qbl
