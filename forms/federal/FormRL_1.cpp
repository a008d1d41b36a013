// Form "RL-1": Quebec employment slip, one copy per slip.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"boxE", FT_MONEY, "Quebec income tax withheld", "E", 1},
};

class FormRL_1 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormRL_1s : public FormTypeOf<FormRL_1> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("RL-1", FormRL_1s);

}  // namespace qbl
