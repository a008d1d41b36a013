// Form "SK428": the provincial tax form; the return reads its final tax line.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line70", FT_MONEY, "Saskatchewan tax", "70", 1},
};

using FormSK428 = TableCopy<kFields>;
using FormSK428s = FormTypeOf<FormSK428>;

}  // namespace

QBL_REGISTER_FORM("SK428", FormSK428s);

}  // namespace qbl
