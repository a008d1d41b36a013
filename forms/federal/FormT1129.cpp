// Form "T1129": Newfoundland and Labrador research and development tax credit.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line6", FT_MONEY, "Newfoundland and Labrador refundable credits", "6", 1},
};

class FormT1129 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormT1129s : public FormTypeOf<FormT1129> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("T1129", FormT1129s);

}  // namespace qbl
