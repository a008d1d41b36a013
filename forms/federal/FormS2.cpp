// Form "S2": Schedule 2, amounts transferred from the spouse or common-law partner.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line353", FT_MONEY, "Spouse's or common-law partner's age amount", "353", 1},
    {"line357", FT_MONEY, "Spouse's or common-law partner's pension income amount", "357", 1},
    {"line5902", FT_MONEY, "Line 5902", "5902", 1},
    {"line10", FT_MONEY, "Amounts transferred from your spouse or common-law partner", "10", 1},
};

using FormS2 = TableCopy<kFields>;
using FormS2s = FormTypeOf<FormS2>;

}  // namespace

QBL_REGISTER_FORM("S2", FormS2s);

}  // namespace qbl
