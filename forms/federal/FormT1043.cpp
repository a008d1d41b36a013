// Form "T1043": deduction for excess registered retirement income fund amounts.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line9", FT_MONEY, "Deductible amount", "9", 1},
};

using FormT1043 = TableCopy<kFields>;
using FormT1043s = FormTypeOf<FormT1043>;

}  // namespace

QBL_REGISTER_FORM("T1043", FormT1043s);

}  // namespace qbl
