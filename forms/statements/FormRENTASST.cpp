// Form "RENTASST": Manitoba rent assistance statement, one copy per statement;
// form MB479 takes the shelter benefit.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"CRATDDHTML", FT_TEXT},
    headed("Statement", {"year", FT_TEXT, "Year", "", 1}),
    {"shelter_benefit", FT_MONEY, "Shelter benefit", "", 1},
    {"payer_name", FT_TEXT, "Payer's name", "", 1},
};

using FormRENTASST = TableCopy<kFields>;
using FormRENTASSTs = FormTypeOf<FormRENTASST>;

}  // namespace

QBL_REGISTER_FORM("RENTASST", FormRENTASSTs);

}  // namespace qbl
