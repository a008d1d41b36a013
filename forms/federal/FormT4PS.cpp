// Form "T4PS": employees profit-sharing plan slip, one copy per slip.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"box35", FT_MONEY, "Other employment income", "35", 1},
    {"box36", FT_MONEY, "Forfeited amounts", "36", 1},
};

class FormT4PS : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormT4PSs : public FormTypeOf<FormT4PS> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("T4PS", FormT4PSs);

}  // namespace qbl
