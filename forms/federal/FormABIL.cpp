// Form "ABIL": allowable business investment loss.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"lineD", FT_MONEY, "Allowable business investment loss", "D", 1},
};

using FormABIL = TableCopy<kFields>;
using FormABILs = FormTypeOf<FormABIL>;

}  // namespace

QBL_REGISTER_FORM("ABIL", FormABILs);

}  // namespace qbl
