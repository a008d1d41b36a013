// Form "ON428": the provincial tax form; the return reads its final tax line.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line74", FT_MONEY, "Ontario tax", "74", 1},
};

using FormON428 = TableCopy<kFields>;
using FormON428s = FormTypeOf<FormON428>;

}  // namespace

QBL_REGISTER_FORM("ON428", FormON428s);

}  // namespace qbl
