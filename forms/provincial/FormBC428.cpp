// Form "BC428": the provincial tax form; the return reads its final tax line.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line78", FT_MONEY, "British Columbia tax", "78", 1},
};

class FormBC428 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormBC428s : public FormTypeOf<FormBC428> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("BC428", FormBC428s);

}  // namespace qbl
