// Form "T2222": northern residents deductions.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line19", FT_MONEY, "Northern residents deductions", "19", 1},
};

class FormT2222 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormT2222s : public FormTypeOf<FormT2222> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("T2222", FormT2222s);

}  // namespace qbl
