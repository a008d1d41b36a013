// Form "MEDICAL": medical expenses, one copy per list.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"total", FT_MONEY, "Total medical expenses", "", 1},
};

using FormMEDICAL = TableCopy<kFields>;
using FormMEDICALs = FormTypeOf<FormMEDICAL>;

}  // namespace

QBL_REGISTER_FORM("MEDICAL", FormMEDICALs);

}  // namespace qbl
