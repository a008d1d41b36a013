// Form "LOSS": losses of other years applied this year.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"limit_thisyear", FT_MONEY, "Limited partnership losses of other years applied", "", 1},
    {"nonCapital_thisyear", FT_MONEY, "Non-capital losses of other years applied", "", 1},
    {"restrictFarm_thisyear", FT_MONEY, "Restricted farm losses of other years applied", "", 1},
    {"farm_thisyear", FT_MONEY, "Farm losses of other years applied", "", 1},
    {"capital_thisyear", FT_MONEY, "Net capital losses of other years applied", "", 1},
};

using FormLOSS = TableCopy<kFields>;
using FormLOSSs = FormTypeOf<FormLOSS>;

}  // namespace

QBL_REGISTER_FORM("LOSS", FormLOSSs);

}  // namespace qbl
