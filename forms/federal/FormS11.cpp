// Form "S11": Schedule 11, federal tuition, education and textbook amounts.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line10", FT_MONEY, "Tuition, education and textbook amounts claimed", "10", 1},
};

class FormS11 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormS11s : public FormTypeOf<FormS11> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("S11", FormS11s);

}  // namespace qbl
