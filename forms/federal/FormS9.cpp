// Form "S9": Schedule 9, donations and gifts.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line36", FT_MONEY, "Total federal donations and gifts amount", "36", 1},
};

class FormS9 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormS9s : public FormTypeOf<FormS9> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("S9", FormS9s);

}  // namespace qbl
