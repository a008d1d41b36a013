// Form "MB479": the provincial credits form; the return reads its total.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line85", FT_MONEY, "Manitoba refundable credits", "85", 1},
};

class FormMB479 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormMB479s : public FormTypeOf<FormMB479> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("MB479", FormMB479s);

}  // namespace qbl
