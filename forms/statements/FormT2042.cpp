// Form "T2042": statement of farming activities, one copy per farm.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"netfile", FT_TEXT},
    {"postal_code", FT_TEXT, "Postal code", "", 1, ST_POSTAL_CODE, -1, nullptr, FF_INTERNAL},
    {"communalOrg", FT_TEXT, "Income of a communal organization", "", 1, ST_MARK},
    {"line9659", FT_MONEY, "Gross income", "9659", 1},
    {"line141", FT_MONEY, "Net farming income", "141", 1, ST_NEGATIVE},
};

using FormT2042 = TableCopy<kFields>;
// The statement's inner fields are built when it is first used.
using FormT2042s = LazyFormTypeOf<FormT2042>;

}  // namespace

QBL_REGISTER_FORM("T2042", FormT2042s);

}  // namespace qbl
