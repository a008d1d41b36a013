// Form "TL2": claim for meals and lodging expenses, one copy per statement.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line12", FT_MONEY, "Meal and lodging expenses claimed", "12", 1},
};

using FormTL2 = TableCopy<kFields>;
using FormTL2s = FormTypeOf<FormTL2>;

}  // namespace

QBL_REGISTER_FORM("TL2", FormTL2s);

}  // namespace qbl
