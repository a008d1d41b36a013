// Form "T1129": Newfoundland and Labrador research and development tax credit.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line6", FT_MONEY, "Newfoundland and Labrador refundable credits", "6", 1},
};

using FormT1129 = TableCopy<kFields>;
using FormT1129s = FormTypeOf<FormT1129>;

}  // namespace

QBL_REGISTER_FORM("T1129", FormT1129s);

}  // namespace qbl
