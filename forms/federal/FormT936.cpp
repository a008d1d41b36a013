// Form "T936": cumulative net investment loss; the return lowers line 6811 to its line 130.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line6811", FT_MONEY, "Cumulative net investment loss", "6811", 1},
};

using FormT936 = TableCopy<kFields>;
using FormT936s = FormTypeOf<FormT936>;

}  // namespace

QBL_REGISTER_FORM("T936", FormT936s);

}  // namespace qbl
