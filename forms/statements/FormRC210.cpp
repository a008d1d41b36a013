// Form "RC210": working income tax benefit advance payments statement, one copy
// per statement; Schedule 1 takes box 10.
#include "forms/formkit.h"
#include "forms/statements/slipkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"CRATDDHTML", FT_TEXT},
    headed("Statement", {"year", FT_YEAR, "Year", "", 1}),
    {"SIN", FT_SIN, "Social insurance number", "", 1},
    {"box10", FT_MONEY, "Advance payments received", "10", 1},
};

class FormRC210 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void SIN_cal() { sinBoxCal(*this); }
};

class FormRC210s : public FormTypeOf<FormRC210> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override { declareSinBox(*this, "SIN"); }
};

const CalcTable& FormRC210::calcTable() const {
  static const CalcTable t = {CALC(FormRC210, SIN)};
  return t;
}

}  // namespace

QBL_REGISTER_FORM("RC210", FormRC210s);

}  // namespace qbl
