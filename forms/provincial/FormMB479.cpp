// Form "MB479": the provincial credits form; the return reads its total.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line85", FT_MONEY, "Manitoba refundable credits", "85", 1},
};

using FormMB479 = TableCopy<kFields>;
using FormMB479s = FormTypeOf<FormMB479>;

}  // namespace

QBL_REGISTER_FORM("MB479", FormMB479s);

}  // namespace qbl
