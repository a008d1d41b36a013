// Form "MB428": the provincial tax form; the return reads its final tax line.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line70", FT_MONEY, "Manitoba tax", "70", 1},
};

using FormMB428 = TableCopy<kFields>;
using FormMB428s = FormTypeOf<FormMB428>;

}  // namespace

QBL_REGISTER_FORM("MB428", FormMB428s);

}  // namespace qbl
