// Form "T2209": federal foreign tax credits, one copy per country.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"foreign_employment_income_not_from_slips", FT_MONEY, "Foreign employment income not reported on slips", "", 1},
    {"foreign_pension_not_from_slips", FT_MONEY, "Foreign pension income not reported on slips", "", 1},
    {"foreign_other_income_not_from_slips", FT_MONEY, "Other foreign income not reported on slips", "", 1},
    {"amountCountry0", FT_MONEY},
    {"amountCountry1", FT_MONEY},
    {"amountCountry2", FT_MONEY},
    {"amountCountry3", FT_MONEY},
    {"amountCountry4", FT_MONEY},
    {"MamountCountry0", FT_MONEY},
    {"MamountCountry1", FT_MONEY},
    {"MamountCountry2", FT_MONEY},
    {"MamountCountry3", FT_MONEY},
    {"MamountCountry4", FT_MONEY},
    // What minimum tax reads of each country.
    {"line431", FT_MONEY},
    {"line433", FT_MONEY},
    {"line434", FT_MONEY},
    {"line439", FT_MONEY},
    {"Mline12", FT_MONEY},
};

using FormT2209 = TableCopy<kFields>;
using FormT2209s = FormTypeOf<FormT2209>;

}  // namespace

QBL_REGISTER_FORM("T2209", FormT2209s);

}  // namespace qbl
