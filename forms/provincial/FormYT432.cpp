// Form "YT432": Yukon First Nations tax.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line3", FT_MONEY, "Refundable First Nations abatement", "3", 1},
    {"line9", FT_MONEY, "Yukon First Nations tax", "9", 1},
};

using FormYT432 = TableCopy<kFields>;
using FormYT432s = FormTypeOf<FormYT432>;

}  // namespace

QBL_REGISTER_FORM("YT432", FormYT432s);

}  // namespace qbl
