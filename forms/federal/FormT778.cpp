// Form "T778": child care expenses deduction.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line9", FT_MONEY, "Child care expenses deduction", "9", 1},
    {"line21_1", FT_MONEY, "Income of the person with the higher net income", "", 1},
    {"line25", FT_MONEY, "Child care expenses deduction (higher-income person)", "25", 1},
};

using FormT778 = TableCopy<kFields>;
using FormT778s = FormTypeOf<FormT778>;

}  // namespace

QBL_REGISTER_FORM("T778", FormT778s);

}  // namespace qbl
