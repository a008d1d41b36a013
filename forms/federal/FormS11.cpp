// Form "S11": Schedule 11, federal tuition, education and textbook amounts.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line10", FT_MONEY, "Tuition, education and textbook amounts claimed", "10", 1},
};

using FormS11 = TableCopy<kFields>;
using FormS11s = FormTypeOf<FormS11>;

}  // namespace

QBL_REGISTER_FORM("S11", FormS11s);

}  // namespace qbl
