// Form "SK428": the provincial tax form; the return reads its final tax line.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line70", FT_MONEY, "Saskatchewan tax", "70", 1},
};

class FormSK428 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormSK428s : public FormTypeOf<FormSK428> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("SK428", FormSK428s);

}  // namespace qbl
