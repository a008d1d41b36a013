// Form "S13": Schedule 13, EI premiums on self-employment and other eligible earnings.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line10", FT_MONEY, "EI premiums payable on self-employment and other eligible earnings", "10", 1},
};

using FormS13 = TableCopy<kFields>;
using FormS13s = FormTypeOf<FormS13>;

}  // namespace

QBL_REGISTER_FORM("S13", FormS13s);

}  // namespace qbl
