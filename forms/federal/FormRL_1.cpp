// Form "RL-1": Quebec employment slip, one copy per slip.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"boxE", FT_MONEY, "Quebec income tax withheld", "E", 1},
};

using FormRL_1 = TableCopy<kFields>;
using FormRL_1s = FormTypeOf<FormRL_1>;

}  // namespace

QBL_REGISTER_FORM("RL-1", FormRL_1s);

}  // namespace qbl
