// Form "T2222": northern residents deductions.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line19", FT_MONEY, "Northern residents deductions", "19", 1},
};

using FormT2222 = TableCopy<kFields>;
using FormT2222s = FormTypeOf<FormT2222>;

}  // namespace

QBL_REGISTER_FORM("T2222", FormT2222s);

}  // namespace qbl
