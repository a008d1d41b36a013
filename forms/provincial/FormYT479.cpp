// Form "YT479": the provincial credits form; the return reads its total.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line23", FT_MONEY, "Yukon refundable credits", "23", 1},
};

class FormYT479 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormYT479s : public FormTypeOf<FormYT479> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("YT479", FormYT479s);

}  // namespace qbl
