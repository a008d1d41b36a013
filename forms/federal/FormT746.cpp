// Form "T746": calculating the deduction for refund of unused RRSP contributions.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line13", FT_MONEY, "Deductible amount", "13", 1},
};

class FormT746 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormT746s : public FormTypeOf<FormT746> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("T746", FormT746s);

}  // namespace qbl
