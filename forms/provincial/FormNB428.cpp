// Form "NB428": the provincial tax form; the return reads its final tax line.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line76", FT_MONEY, "New Brunswick tax", "76", 1},
};

using FormNB428 = TableCopy<kFields>;
using FormNB428s = FormTypeOf<FormNB428>;

}  // namespace

QBL_REGISTER_FORM("NB428", FormNB428s);

}  // namespace qbl
