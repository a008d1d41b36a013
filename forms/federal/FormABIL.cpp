// Form "ABIL": allowable business investment loss.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"lineD", FT_MONEY, "Allowable business investment loss", "D", 1},
};

class FormABIL : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormABILs : public FormTypeOf<FormABIL> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("ABIL", FormABILs);

}  // namespace qbl
