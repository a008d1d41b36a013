// Form "T1043": deduction for excess registered retirement income fund amounts.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line9", FT_MONEY, "Deductible amount", "9", 1},
};

class FormT1043 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormT1043s : public FormTypeOf<FormT1043> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("T1043", FormT1043s);

}  // namespace qbl
