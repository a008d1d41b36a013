// Form "T1-M": moving expenses deduction, one copy per move.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line23", FT_MONEY, "Allowable moving expenses", "23", 1},
};

class FormT1_M : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormT1_Ms : public FormTypeOf<FormT1_M> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("T1-M", FormT1_Ms);

}  // namespace qbl
