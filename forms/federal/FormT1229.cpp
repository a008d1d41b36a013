// Form "T1229": exploration and development expenses and depletion allowance.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"CCEE_lineA", FT_MONEY, "Cumulative Canadian exploration expense balance", "A", 1, ST_NEGATIVE},
    {"CCDE_lineA", FT_MONEY, "Cumulative Canadian development expense balance", "A", 1, ST_NEGATIVE},
    {"partIII_line4", FT_MONEY, "Exploration and development expenses", "4", 1},
    {"partV_line1", FT_MONEY, "Amount deducted on line 232", "1", 1},
};

using FormT1229 = TableCopy<kFields>;
using FormT1229s = FormTypeOf<FormT1229>;

}  // namespace

QBL_REGISTER_FORM("T1229", FormT1229s);

}  // namespace qbl
