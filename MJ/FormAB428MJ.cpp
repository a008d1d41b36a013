// Form "AB428MJ": Alberta tax under multiple jurisdictions.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line42", FT_MONEY, "Alberta refundable credits", "42", 1},
};

using FormAB428MJ = TableCopy<kFields>;
using FormAB428MJs = FormTypeOf<FormAB428MJ>;

}  // namespace

QBL_REGISTER_FORM("AB428MJ", FormAB428MJs);

}  // namespace qbl
