// Form "YT479": the provincial credits form; the return reads its total.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line23", FT_MONEY, "Yukon refundable credits", "23", 1},
};

using FormYT479 = TableCopy<kFields>;
using FormYT479s = FormTypeOf<FormYT479>;

}  // namespace

QBL_REGISTER_FORM("YT479", FormYT479s);

}  // namespace qbl
