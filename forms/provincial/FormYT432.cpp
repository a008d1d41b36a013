// Form "YT432": Yukon First Nations tax.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line3", FT_MONEY, "Refundable First Nations abatement", "3", 1},
    {"line9", FT_MONEY, "Yukon First Nations tax", "9", 1},
};

class FormYT432 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormYT432s : public FormTypeOf<FormYT432> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("YT432", FormYT432s);

}  // namespace qbl
