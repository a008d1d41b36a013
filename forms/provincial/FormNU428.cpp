// Form "NU428": the provincial tax form; the return reads its final tax line.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line52", FT_MONEY, "Nunavut tax", "52", 1},
};

using FormNU428 = TableCopy<kFields>;
using FormNU428s = FormTypeOf<FormNU428>;

}  // namespace

QBL_REGISTER_FORM("NU428", FormNU428s);

}  // namespace qbl
