// Form "BC479": the provincial credits form; the return reads its total.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line27", FT_MONEY, "British Columbia refundable credits", "27", 1},
};

class FormBC479 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormBC479s : public FormTypeOf<FormBC479> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("BC479", FormBC479s);

}  // namespace qbl
