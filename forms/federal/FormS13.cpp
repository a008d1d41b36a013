// Form "S13": Schedule 13, EI premiums on self-employment and other eligible earnings.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line10", FT_MONEY, "EI premiums payable on self-employment and other eligible earnings", "10", 1},
};

class FormS13 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormS13s : public FormTypeOf<FormS13> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("S13", FormS13s);

}  // namespace qbl
