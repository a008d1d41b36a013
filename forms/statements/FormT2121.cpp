// Form "T2121": statement of fishing activities.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"netfile", FT_TEXT},
    {"postal_code", FT_TEXT, "Postal code", "", 1, ST_POSTAL_CODE, -1, nullptr, FF_INTERNAL},
    {"communalOrg", FT_TEXT, "Income of a communal organization", "", 1, ST_MARK},
    {"line8299", FT_MONEY, "Gross income", "8299", 1},
    {"line143", FT_MONEY, "Net fishing income", "143", 1, ST_NEGATIVE},
};

using FormT2121 = TableCopy<kFields>;
// The statement's inner fields are built when it is first used.
using FormT2121s = LazyFormTypeOf<FormT2121>;

}  // namespace

QBL_REGISTER_FORM("T2121", FormT2121s);

}  // namespace qbl
