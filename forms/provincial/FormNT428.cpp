// Form "NT428": the provincial tax form; the return reads its final tax line.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line52", FT_MONEY, "Northwest Territories tax", "52", 1},
};

class FormNT428 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormNT428s : public FormTypeOf<FormNT428> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("NT428", FormNT428s);

}  // namespace qbl
