// Form "BC479": the provincial credits form; the return reads its total.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line27", FT_MONEY, "British Columbia refundable credits", "27", 1},
};

using FormBC479 = TableCopy<kFields>;
using FormBC479s = FormTypeOf<FormBC479>;

}  // namespace

QBL_REGISTER_FORM("BC479", FormBC479s);

}  // namespace qbl
