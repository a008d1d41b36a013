// Form "NS428MJ": Nova Scotia tax under multiple jurisdictions.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line6228", FT_MONEY, "Nova Scotia refundable credits", "6228", 1},
};

class FormNS428MJ : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormNS428MJs : public FormTypeOf<FormNS428MJ> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("NS428MJ", FormNS428MJs);

}  // namespace qbl
