// Form "NL428": the provincial tax form; the return reads its final tax line.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line86", FT_MONEY, "Newfoundland and Labrador tax", "86", 1},
};

using FormNL428 = TableCopy<kFields>;
using FormNL428s = FormTypeOf<FormNL428>;

}  // namespace

QBL_REGISTER_FORM("NL428", FormNL428s);

}  // namespace qbl
