// Form "NB(S12)": the provincial credits form; the return reads its total.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line7", FT_MONEY, "New Brunswick seniors' home renovation tax credit", "7", 1},
};

using FormNB_S12_ = TableCopy<kFields>;
using FormNB_S12_s = FormTypeOf<FormNB_S12_>;

}  // namespace

QBL_REGISTER_FORM("NB(S12)", FormNB_S12_s);

}  // namespace qbl
