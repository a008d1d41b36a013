// Form "RC210": working income tax benefit advance payments statement.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"box10", FT_MONEY, "Advance payments received", "10", 1},
};

class FormRC210 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormRC210s : public FormTypeOf<FormRC210> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("RC210", FormRC210s);

}  // namespace qbl
