// Form "T929": disability supports deduction.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line12", FT_MONEY, "Disability supports deduction", "12", 1},
};

using FormT929 = TableCopy<kFields>;
using FormT929s = FormTypeOf<FormT929>;

}  // namespace

QBL_REGISTER_FORM("T929", FormT929s);

}  // namespace qbl
