// Form "T2204": employee overpayment of employment insurance premiums.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"part2_line7", FT_MONEY, "EI premiums deducted", "7", 1},
    {"part2_line9", FT_MONEY, "Overpayment", "9", 1},
    {"part2_line10", FT_MONEY, "Line 10", "10", 1},
    {"part2_line12", FT_MONEY, "Overpayment", "12", 1},
};

using FormT2204 = TableCopy<kFields>;
using FormT2204s = FormTypeOf<FormT2204>;

}  // namespace

QBL_REGISTER_FORM("T2204", FormT2204s);

}  // namespace qbl
