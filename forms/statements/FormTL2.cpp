// Form "TL2": claim for meals and lodging expenses, one copy per statement.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line12", FT_MONEY, "Meal and lodging expenses claimed", "12", 1},
};

class FormTL2 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormTL2s : public FormTypeOf<FormTL2> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("TL2", FormTL2s);

}  // namespace qbl
