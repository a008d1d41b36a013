// Form "T1223": clergy residence deduction.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line231", FT_MONEY, "Clergy residence deduction", "231", 1},
};

using FormT1223 = TableCopy<kFields>;
using FormT1223s = FormTypeOf<FormT1223>;

}  // namespace

QBL_REGISTER_FORM("T1223", FormT1223s);

}  // namespace qbl
