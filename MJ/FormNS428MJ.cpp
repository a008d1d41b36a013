// Form "NS428MJ": Nova Scotia tax under multiple jurisdictions.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line6228", FT_MONEY, "Nova Scotia refundable credits", "6228", 1},
};

using FormNS428MJ = TableCopy<kFields>;
using FormNS428MJs = FormTypeOf<FormNS428MJ>;

}  // namespace

QBL_REGISTER_FORM("NS428MJ", FormNS428MJs);

}  // namespace qbl
