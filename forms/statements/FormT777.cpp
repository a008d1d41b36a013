// Form "T777": statement of employment expenses, one copy per statement.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line9368", FT_MONEY, "Total expenses", "9368", 1},
};

using FormT777 = TableCopy<kFields>;
using FormT777s = FormTypeOf<FormT777>;

}  // namespace

QBL_REGISTER_FORM("T777", FormT777s);

}  // namespace qbl
