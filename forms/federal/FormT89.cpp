// Form "T89": Alberta investor tax credit.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line3", FT_MONEY, "Alberta investor tax credit", "3", 1},
};

using FormT89 = TableCopy<kFields>;
using FormT89s = FormTypeOf<FormT89>;

}  // namespace

QBL_REGISTER_FORM("T89", FormT89s);

}  // namespace qbl
