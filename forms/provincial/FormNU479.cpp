// Form "NU479": the provincial credits form; the return reads its total.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line21", FT_MONEY, "Nunavut refundable credits", "21", 1},
};

class FormNU479 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormNU479s : public FormTypeOf<FormNU479> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("NU479", FormNU479s);

}  // namespace qbl
