// Form "BC428": the provincial tax form; the return reads its final tax line.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line78", FT_MONEY, "British Columbia tax", "78", 1},
};

using FormBC428 = TableCopy<kFields>;
using FormBC428s = FormTypeOf<FormBC428>;

}  // namespace

QBL_REGISTER_FORM("BC428", FormBC428s);

}  // namespace qbl
