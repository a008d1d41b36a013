// Form "CPT20": election to pay CPP contributions.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line11", FT_MONEY, "Employment earnings for which you elect to contribute", "11", 1},
};

using FormCPT20 = TableCopy<kFields>;
using FormCPT20s = FormTypeOf<FormCPT20>;

}  // namespace

QBL_REGISTER_FORM("CPT20", FormCPT20s);

}  // namespace qbl
