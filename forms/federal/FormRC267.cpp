// Form "RC267": contributions to a United States retirement plan (temporary assignments).
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line5123", FT_MONEY, "Pension adjustment", "5123", 1},
    {"line5124", FT_MONEY, "Contributions deductible", "5124", 1},
};

using FormRC267 = TableCopy<kFields>;
using FormRC267s = FormTypeOf<FormRC267>;

}  // namespace

QBL_REGISTER_FORM("RC267", FormRC267s);

}  // namespace qbl
