// Form "T4A(P)": CPP or QPP benefits slip, one copy per slip.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"box16", FT_MONEY, "Disability benefit", "16", 1},
    {"box20", FT_MONEY, "Taxable CPP/QPP benefits", "20", 1},
    {"box22", FT_MONEY, "Income tax deducted", "22", 1},
};

using FormT4A_P_ = TableCopy<kFields>;
using FormT4A_P_s = FormTypeOf<FormT4A_P_>;

}  // namespace

QBL_REGISTER_FORM("T4A(P)", FormT4A_P_s);

}  // namespace qbl
