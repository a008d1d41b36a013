// Form "PRPP(R)": pooled registered pension plan contribution receipt, one copy
// per receipt; Schedule 7 adds its contributions and the employer's.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"CRATDDHTML", FT_TEXT},
    headed("Receipt", {"issuer_name", FT_TEXT, "Name of the issuer", "", 1}),
    {"year", FT_TEXT, "Year", "", 1},
    {"prior_year_amount", FT_MONEY, "Contributions made in the first 60 days of the year", "", 1},
    {"curr_year_amount", FT_MONEY, "Contributions made in the last 10 months of the year", "", 1},
    {"curr_year_exempt_amount", FT_MONEY, "Exempt contributions: last 10 months of the year", "", 1},
    {"prior_year_exempt_amount", FT_MONEY, "Exempt contributions: first 60 days of the year", "", 1},
    {"employer_amount", FT_MONEY, "Employer contributions", "", 1},
    {"plan_number", FT_TEXT, "Plan number", "", 1},
};

using FormPRPP_R_ = TableCopy<kFields>;
using FormPRPP_R_s = FormTypeOf<FormPRPP_R_>;

}  // namespace

QBL_REGISTER_FORM("PRPP(R)", FormPRPP_R_s);

}  // namespace qbl
