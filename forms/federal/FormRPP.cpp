// Form "RPP": registered pension plan deduction worksheet.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line24", FT_MONEY, "Registered pension plan deduction", "24", 1},
};

using FormRPP = TableCopy<kFields>;
using FormRPPs = FormTypeOf<FormRPP>;

}  // namespace

QBL_REGISTER_FORM("RPP", FormRPPs);

}  // namespace qbl
