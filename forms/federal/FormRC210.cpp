// Form "RC210": working income tax benefit advance payments statement.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"box10", FT_MONEY, "Advance payments received", "10", 1},
};

using FormRC210 = TableCopy<kFields>;
using FormRC210s = FormTypeOf<FormRC210>;

}  // namespace

QBL_REGISTER_FORM("RC210", FormRC210s);

}  // namespace qbl
