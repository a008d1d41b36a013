// Form "ON479": the provincial credits form; the return reads its total.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line8", FT_MONEY, "Ontario refundable credits", "8", 1},
};

class FormON479 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormON479s : public FormTypeOf<FormON479> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("ON479", FormON479s);

}  // namespace qbl
