// Form "CPT20": election to pay CPP contributions.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line11", FT_MONEY, "Employment earnings for which you elect to contribute", "11", 1},
};

class FormCPT20 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormCPT20s : public FormTypeOf<FormCPT20> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("CPT20", FormCPT20s);

}  // namespace qbl
