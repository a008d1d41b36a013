// Form "T1223": clergy residence deduction.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line231", FT_MONEY, "Clergy residence deduction", "231", 1},
};

class FormT1223 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormT1223s : public FormTypeOf<FormT1223> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("T1223", FormT1223s);

}  // namespace qbl
