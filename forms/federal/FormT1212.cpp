// Form "T1212": statement of deferred security option benefits.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line6521", FT_MONEY, "Deferred security option benefit added to employment income", "6521", 1},
};

class FormT1212 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormT1212s : public FormTypeOf<FormT1212> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("T1212", FormT1212s);

}  // namespace qbl
