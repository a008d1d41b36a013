// Form "NT428": the provincial tax form; the return reads its final tax line.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line52", FT_MONEY, "Northwest Territories tax", "52", 1},
};

using FormNT428 = TableCopy<kFields>;
using FormNT428s = FormTypeOf<FormNT428>;

}  // namespace

QBL_REGISTER_FORM("NT428", FormNT428s);

}  // namespace qbl
