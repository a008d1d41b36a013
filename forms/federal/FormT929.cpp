// Form "T929": disability supports deduction.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line12", FT_MONEY, "Disability supports deduction", "12", 1},
};

class FormT929 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormT929s : public FormTypeOf<FormT929> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("T929", FormT929s);

}  // namespace qbl
