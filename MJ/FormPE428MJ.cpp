// Form "PE428MJ": Prince Edward Island tax under multiple jurisdictions.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line6351", FT_MONEY, "Prince Edward Island refundable credit", "6351", 1},
};

using FormPE428MJ = TableCopy<kFields>;
using FormPE428MJs = FormTypeOf<FormPE428MJ>;

}  // namespace

QBL_REGISTER_FORM("PE428MJ", FormPE428MJs);

}  // namespace qbl
