// Form "T1212": statement of deferred security option benefits.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line6521", FT_MONEY, "Deferred security option benefit added to employment income", "6521", 1},
};

using FormT1212 = TableCopy<kFields>;
using FormT1212s = FormTypeOf<FormT1212>;

}  // namespace

QBL_REGISTER_FORM("T1212", FormT1212s);

}  // namespace qbl
