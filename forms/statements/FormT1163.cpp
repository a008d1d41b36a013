// Form "T1163": AgriStability and AgriInvest statement A, the first farming operation.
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

using FormT1163 = TableCopy<kFields>;
// The statement's inner fields are built when it is first used.
using FormT1163s = LazyFormTypeOf<FormT1163>;

}  // namespace

QBL_REGISTER_FORM("T1163", FormT1163s);

}  // namespace qbl
