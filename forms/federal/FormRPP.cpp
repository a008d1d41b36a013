// Form "RPP": registered pension plan deduction worksheet.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line24", FT_MONEY, "Registered pension plan deduction", "24", 1},
};

class FormRPP : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormRPPs : public FormTypeOf<FormRPP> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("RPP", FormRPPs);

}  // namespace qbl
