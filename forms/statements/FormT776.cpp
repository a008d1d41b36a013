// Form "T776": statement of real estate rentals, one copy per rental.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"line8141", FT_MONEY, "Gross rents", "8141", 1},
    {"line8230", FT_MONEY, "Other related income", "8230", 1},
    {"line8299", FT_MONEY, "Gross rental income", "8299", 1},
    {"line9946", FT_MONEY, "Net income (loss)", "9946", 1, ST_NEGATIVE},
};

class FormT776 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void line8299_cal() { result(fv("line8141") + fv("line8230")); }
};

class FormT776s : public FormTypeOf<FormT776> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override { links("line8299", {"line8141", "line8230"}); }
};

const CalcTable& FormT776::calcTable() const {
  static const CalcTable t = {
      CALC(FormT776, line8299),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T776", FormT776s);

}  // namespace qbl
