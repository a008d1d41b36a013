// Form "S12": Schedule 12, home accessibility expenses.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line4", FT_MONEY, "Home accessibility expenses claimed", "4", 1},
};

using FormS12 = TableCopy<kFields>;
using FormS12s = FormTypeOf<FormS12>;

}  // namespace

QBL_REGISTER_FORM("S12", FormS12s);

}  // namespace qbl
