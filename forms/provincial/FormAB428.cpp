// Form "AB428": the provincial tax form; the return reads its final tax line.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line56", FT_MONEY, "Alberta tax", "56", 1},
    {"line59", FT_MONEY, "Alberta refundable credits", "59", 1},
};

using FormAB428 = TableCopy<kFields>;
using FormAB428s = FormTypeOf<FormAB428>;

}  // namespace

QBL_REGISTER_FORM("AB428", FormAB428s);

}  // namespace qbl
