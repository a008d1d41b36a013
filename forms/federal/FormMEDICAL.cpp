// Form "MEDICAL": medical expenses, one copy per list.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"total", FT_MONEY, "Total medical expenses", "", 1},
};

class FormMEDICAL : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormMEDICALs : public FormTypeOf<FormMEDICAL> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("MEDICAL", FormMEDICALs);

}  // namespace qbl
