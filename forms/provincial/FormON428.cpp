// Form "ON428": the provincial tax form; the return reads its final tax line.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line74", FT_MONEY, "Ontario tax", "74", 1},
};

class FormON428 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormON428s : public FormTypeOf<FormON428> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("ON428", FormON428s);

}  // namespace qbl
