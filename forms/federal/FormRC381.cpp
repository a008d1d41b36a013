// Form "RC381": inter-provincial CPP and QPP contributions.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    headed("Part 1 - Contributions on employment income",
           innerColumn({"part1_line30", FT_MONEY, "CPP/QPP contributions on employment income", "30", 1})),
    innerColumn({"part1_line33", FT_MONEY, "CPP/QPP contributions required on employment income", "33", 1}),
    outerColumn({"part1_line34", FT_MONEY, "CPP overpayment", "34", 1}),
    headed("Part 3 - Contributions on self-employment income",
           outerColumn({"part3_line32", FT_MONEY, "CPP contributions payable on self-employment income", "32", 1})),
    outerColumn({"part3_line33", FT_MONEY, "Deductible part of CPP contributions on self-employment income", "33", 1}),
    headed("Part 4 - Contributions of a Quebec resident",
           outerColumn({"part4_line32", FT_MONEY, "Deductible part of contributions (Quebec residents)", "32", 1})),
};

using FormRC381 = TableCopy<kFields>;
using FormRC381s = FormTypeOf<FormRC381>;

}  // namespace

QBL_REGISTER_FORM("RC381", FormRC381s);

}  // namespace qbl
