// Form "YT428": the provincial tax form; the return reads its final tax line.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line57", FT_MONEY, "Yukon tax", "57", 1},
};

class FormYT428 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormYT428s : public FormTypeOf<FormYT428> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("YT428", FormYT428s);

}  // namespace qbl
