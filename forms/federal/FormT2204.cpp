// Form "T2204": employee overpayment of employment insurance premiums.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"part2_line7", FT_MONEY, "EI premiums deducted", "7", 1},
    {"part2_line9", FT_MONEY, "Overpayment", "9", 1},
    {"part2_line10", FT_MONEY, "Line 10", "10", 1},
    {"part2_line12", FT_MONEY, "Overpayment", "12", 1},
};

class FormT2204 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

class FormT2204s : public FormTypeOf<FormT2204> {
 public:
  using FormTypeOf::FormTypeOf;
};

}  // namespace

QBL_REGISTER_FORM("T2204", FormT2204s);

}  // namespace qbl
