// Form "S9": Schedule 9, donations and gifts.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line36", FT_MONEY, "Total federal donations and gifts amount", "36", 1},
};

using FormS9 = TableCopy<kFields>;
using FormS9s = FormTypeOf<FormS9>;

}  // namespace

QBL_REGISTER_FORM("S9", FormS9s);

}  // namespace qbl
