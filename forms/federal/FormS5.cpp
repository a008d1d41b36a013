// Form "S5": Schedule 5, amounts for the spouse and dependants.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line303_line5", FT_MONEY, "Spouse or common-law partner amount", "303", 1},
    {"line304_line5", FT_MONEY, "Amount for an eligible dependant / caregiver amount", "304", 1},
};

using FormS5 = TableCopy<kFields>;
using FormS5s = FormTypeOf<FormS5>;

}  // namespace

QBL_REGISTER_FORM("S5", FormS5s);

}  // namespace qbl
