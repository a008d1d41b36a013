// Form "RC268": contributions to a United States retirement plan (cross-border commuters).
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"part1_line7", FT_MONEY, "Contributions deductible", "7", 1},
    {"line5123", FT_MONEY, "Pension adjustment", "5123", 1},
};

using FormRC268 = TableCopy<kFields>;
using FormRC268s = FormTypeOf<FormRC268>;

}  // namespace

QBL_REGISTER_FORM("RC268", FormRC268s);

}  // namespace qbl
