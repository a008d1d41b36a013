// Form "ON479": the provincial credits form; the return reads its total.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line8", FT_MONEY, "Ontario refundable credits", "8", 1},
};

using FormON479 = TableCopy<kFields>;
using FormON479s = FormTypeOf<FormON479>;

}  // namespace

QBL_REGISTER_FORM("ON479", FormON479s);

}  // namespace qbl
