// Form "PE428MJ": Prince Edward Island tax under multiple jurisdictions.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line6351", FT_MONEY, "Prince Edward Island refundable credit", "6351", 1},
};

class FormPE428MJ : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormPE428MJs : public FormTypeOf<FormPE428MJ> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("PE428MJ", FormPE428MJs);

}  // namespace qbl
