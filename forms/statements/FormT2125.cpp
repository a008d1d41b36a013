// Form "T2125": statement of business or professional activities, one copy per business.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"netfile", FT_TEXT},
    {"postal_code", FT_TEXT, "Postal code", "", 1, ST_POSTAL_CODE, -1, nullptr, FF_INTERNAL},
    {"communalOrg", FT_TEXT, "Income of a communal organization", "", 1, ST_MARK},
    {"line135", FT_MONEY, "Net business income", "135", 1, ST_NEGATIVE},
    {"line137", FT_MONEY, "Net professional income", "137", 1, ST_NEGATIVE},
    {"line139", FT_MONEY, "Net commission income", "139", 1, ST_NEGATIVE},
    {"line162", FT_MONEY, "Gross business income", "162", 1},
    {"line164", FT_MONEY, "Gross professional income", "164", 1},
    {"line166", FT_MONEY, "Gross commission income", "166", 1},
};

using FormT2125 = TableCopy<kFields>;
// The statement's inner fields are built when it is first used.
using FormT2125s = LazyFormTypeOf<FormT2125>;

}  // namespace

QBL_REGISTER_FORM("T2125", FormT2125s);

}  // namespace qbl
