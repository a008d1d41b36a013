// Form "T1274": harmonized AgriStability and AgriInvest statement B, one copy per further operation.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"netfile", FT_TEXT},
    {"postal_code", FT_TEXT, "Postal code", "", 1, ST_POSTAL_CODE, -1, nullptr, FF_INTERNAL},
    {"communalOrg", FT_TEXT, "Income of a communal organization", "", 1, ST_MARK},
    {"line9959", FT_MONEY, "Gross farming income", "9959", 1},
    {"line141", FT_MONEY, "Net farming income", "141", 1, ST_NEGATIVE},
};

using FormT1274 = TableCopy<kFields>;
// The statement's inner fields are built when it is first used.
using FormT1274s = LazyFormTypeOf<FormT1274>;

}  // namespace

QBL_REGISTER_FORM("T1274", FormT1274s);

}  // namespace qbl
