// Form "NL428": the provincial tax form; the return reads its final tax line.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line86", FT_MONEY, "Newfoundland and Labrador tax", "86", 1},
};

class FormNL428 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormNL428s : public FormTypeOf<FormNL428> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("NL428", FormNL428s);

}  // namespace qbl
