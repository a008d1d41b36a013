// Form "T746": calculating the deduction for refund of unused RRSP contributions.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line13", FT_MONEY, "Deductible amount", "13", 1},
};

using FormT746 = TableCopy<kFields>;
using FormT746s = FormTypeOf<FormT746>;

}  // namespace

QBL_REGISTER_FORM("T746", FormT746s);

}  // namespace qbl
