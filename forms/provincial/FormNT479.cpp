// Form "NT479": the provincial credits form; the return reads its total.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line6251", FT_MONEY, "Northwest Territories refundable credits", "6251", 1},
};

using FormNT479 = TableCopy<kFields>;
using FormNT479s = FormTypeOf<FormNT479>;

}  // namespace

QBL_REGISTER_FORM("NT479", FormNT479s);

}  // namespace qbl
