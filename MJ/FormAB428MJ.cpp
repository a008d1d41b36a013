// Form "AB428MJ": Alberta tax under multiple jurisdictions.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line42", FT_MONEY, "Alberta refundable credits", "42", 1},
};

class FormAB428MJ : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormAB428MJs : public FormTypeOf<FormAB428MJ> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("AB428MJ", FormAB428MJs);

}  // namespace qbl
