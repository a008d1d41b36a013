// Form "T1-M": moving expenses deduction, one copy per move.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line23", FT_MONEY, "Allowable moving expenses", "23", 1},
};

using FormT1_M = TableCopy<kFields>;
using FormT1_Ms = FormTypeOf<FormT1_M>;

}  // namespace

QBL_REGISTER_FORM("T1-M", FormT1_Ms);

}  // namespace qbl
