// Form "S12": Schedule 12, home accessibility expenses.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line4", FT_MONEY, "Home accessibility expenses claimed", "4", 1},
};

class FormS12 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormS12s : public FormTypeOf<FormS12> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("S12", FormS12s);

}  // namespace qbl
