// Form "NS428": the provincial tax form; the return reads its final tax line.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line80", FT_MONEY, "Nova Scotia tax", "80", 1},
    {"line6228", FT_MONEY, "Nova Scotia refundable credits", "6228", 1},
};

using FormNS428 = TableCopy<kFields>;
using FormNS428s = FormTypeOf<FormNS428>;

}  // namespace

QBL_REGISTER_FORM("NS428", FormNS428s);

}  // namespace qbl
