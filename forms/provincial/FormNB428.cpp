// Form "NB428": the provincial tax form; the return reads its final tax line.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line76", FT_MONEY, "New Brunswick tax", "76", 1},
};

class FormNB428 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormNB428s : public FormTypeOf<FormNB428> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("NB428", FormNB428s);

}  // namespace qbl
