// Form "T4PS": employees profit-sharing plan slip, one copy per slip.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"box35", FT_MONEY, "Other employment income", "35", 1},
    {"box36", FT_MONEY, "Forfeited amounts", "36", 1},
};

using FormT4PS = TableCopy<kFields>;
using FormT4PSs = FormTypeOf<FormT4PS>;

}  // namespace

QBL_REGISTER_FORM("T4PS", FormT4PSs);

}  // namespace qbl
