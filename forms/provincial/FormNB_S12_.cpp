// Form "NB(S12)": the provincial credits form; the return reads its total.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line7", FT_MONEY, "New Brunswick seniors' home renovation tax credit", "7", 1},
};

class FormNB_S12_ : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormNB_S12_s : public FormTypeOf<FormNB_S12_> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("NB(S12)", FormNB_S12_s);

}  // namespace qbl
