// Form "MB428": the provincial tax form; the return reads its final tax line.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line70", FT_MONEY, "Manitoba tax", "70", 1},
};

class FormMB428 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormMB428s : public FormTypeOf<FormMB428> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("MB428", FormMB428s);

}  // namespace qbl
