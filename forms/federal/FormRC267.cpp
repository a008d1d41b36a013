// Form "RC267": contributions to a United States retirement plan (temporary assignments).
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line5123", FT_MONEY, "Pension adjustment", "5123", 1},
    {"line5124", FT_MONEY, "Contributions deductible", "5124", 1},
};

class FormRC267 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormRC267s : public FormTypeOf<FormRC267> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("RC267", FormRC267s);

}  // namespace qbl
