// Form "CPT20": election to pay CPP contributions.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line4", FT_MONEY, "Maximum pensionable earnings for the months less the pensionable earnings", "4", 1},
    {"line10", FT_MONEY, "Employment earnings on which no contributions were deducted", "10", 1},
    {"line11", FT_MONEY, "Employment earnings for which you elect to contribute", "11", 1},
    {"line12", FT_MONEY, "Other pensionable earnings", "12", 1},
    // Schedule 8 reads the third employment: its type ("P" counts) and income.
    {"employment_type3", FT_TEXT, "Type of the third employment", "", 1},
    {"T4_employment_income3", FT_MONEY, "Employment income of the third employment", "", 1},
};

using FormCPT20 = TableCopy<kFields>;
using FormCPT20s = FormTypeOf<FormCPT20>;

}  // namespace

QBL_REGISTER_FORM("CPT20", FormCPT20s);

}  // namespace qbl
