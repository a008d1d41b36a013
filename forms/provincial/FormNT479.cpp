// Form "NT479": the provincial credits form; the return reads its total.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line6251", FT_MONEY, "Northwest Territories refundable credits", "6251", 1},
};

class FormNT479 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormNT479s : public FormTypeOf<FormNT479> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("NT479", FormNT479s);

}  // namespace qbl
