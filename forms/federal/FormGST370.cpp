// Form "GST370": employee and partner GST/HST rebate application.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line16", FT_MONEY, "GST/HST rebate", "16", 1},
};

using FormGST370 = TableCopy<kFields>;
using FormGST370s = FormTypeOf<FormGST370>;

}  // namespace

QBL_REGISTER_FORM("GST370", FormGST370s);

}  // namespace qbl
