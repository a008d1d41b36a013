// Form "YT428": the provincial tax form; the return reads its final tax line.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line57", FT_MONEY, "Yukon tax", "57", 1},
};

using FormYT428 = TableCopy<kFields>;
using FormYT428s = FormTypeOf<FormYT428>;

}  // namespace

QBL_REGISTER_FORM("YT428", FormYT428s);

}  // namespace qbl
