// Form "PE428": the provincial tax form; the return reads its final tax line.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line83", FT_MONEY, "Prince Edward Island tax", "83", 1},
    {"line6351", FT_MONEY, "Prince Edward Island refundable credits", "6351", 1},
};

using FormPE428 = TableCopy<kFields>;
using FormPE428s = FormTypeOf<FormPE428>;

}  // namespace

QBL_REGISTER_FORM("PE428", FormPE428s);

}  // namespace qbl
