// Form "T777": statement of employment expenses, one copy per statement.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line9368", FT_MONEY, "Total expenses", "9368", 1},
};

class FormT777 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormT777s : public FormTypeOf<FormT777> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("T777", FormT777s);

}  // namespace qbl
