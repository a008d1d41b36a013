// Form "NU479": the provincial credits form; the return reads its total.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line21", FT_MONEY, "Nunavut refundable credits", "21", 1},
};

using FormNU479 = TableCopy<kFields>;
using FormNU479s = FormTypeOf<FormNU479>;

}  // namespace

QBL_REGISTER_FORM("NU479", FormNU479s);

}  // namespace qbl
