// Form "T4A(OAS)": Old Age Security slip, one copy per slip.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"box18", FT_MONEY, "Taxable pension paid", "18", 1},      {"box20", FT_MONEY, "Overpayment recovery", "20", 1},
    {"box21", FT_MONEY, "Net supplements paid", "21", 1},      {"box22", FT_MONEY, "Income tax deducted", "22", 1},
    {"box23", FT_MONEY, "Non-resident tax deducted", "23", 1},
};

using FormT4A_OAS_ = TableCopy<kFields>;
using FormT4A_OAS_s = FormTypeOf<FormT4A_OAS_>;

}  // namespace

QBL_REGISTER_FORM("T4A(OAS)", FormT4A_OAS_s);

}  // namespace qbl
