// Form "T1032": joint election to split pension income.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"lineG", FT_MONEY, "Pension amount split to the spouse", "G", 1},
    {"lineK", FT_MONEY, "Line K", "K", 1},
    {"lineN", FT_MONEY, "Line N", "N", 1},
    {"line6805", FT_MONEY, "Tax deducted on the split pension", "6805", 1},
    {"line5344", FT_MONEY, "Line 5344", "5344", 1},
};

using FormT1032 = TableCopy<kFields>;
using FormT1032s = FormTypeOf<FormT1032>;

}  // namespace

QBL_REGISTER_FORM("T1032", FormT1032s);

}  // namespace qbl
