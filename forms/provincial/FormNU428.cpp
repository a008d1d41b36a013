// Form "NU428": the provincial tax form; the return reads its final tax line.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line52", FT_MONEY, "Nunavut tax", "52", 1},
};

class FormNU428 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormNU428s : public FormTypeOf<FormNU428> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("NU428", FormNU428s);

}  // namespace qbl
