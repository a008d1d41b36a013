// Form "RC268": contributions to a United States retirement plan (cross-border commuters).
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"part1_line7", FT_MONEY, "Contributions deductible", "7", 1},
    {"line5123", FT_MONEY, "Pension adjustment", "5123", 1},
};

class FormRC268 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormRC268s : public FormTypeOf<FormRC268> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("RC268", FormRC268s);

}  // namespace qbl
