// Form "T89": Alberta investor tax credit.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line3", FT_MONEY, "Alberta investor tax credit", "3", 1},
};

class FormT89 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormT89s : public FormTypeOf<FormT89> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("T89", FormT89s);

}  // namespace qbl
