// Form "T5007": statement of benefits, one copy per slip.
#include "forms/formkit.h"

namespace qbl {
namespace {

// Turns one benefits slip into a single computed amount: box10_1 carries the workers' compensation
// figure, or 0 when the exemption mark is set.
constexpr FieldDef kFields[] = {
    {"indian", FT_TEXT, "Exempt under the Indian Act", "", 1, ST_MARK},
    {"box10", FT_MONEY, "Workers' compensation benefits", "10", 1},
    {"box11", FT_MONEY, "Social assistance payments", "11", 1},
    {"box10_1", FT_MONEY},
};

class FormT5007 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void box10_1_cal() {
    // Any text in the mark counts. With box10 at 1,200, an empty mark gives 1,200 and an X gives
    // 0; box11 is not touched.
    if (ftext("indian").empty())
      result(fv("box10"));
    else
      resultText("0");
  }
};

class FormT5007s : public FormTypeOf<FormT5007> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override { links("box10_1", {"indian", "box10"}); }
};

const CalcTable& FormT5007::calcTable() const {
  static const CalcTable t = {
      CALC(FormT5007, box10_1),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T5007", FormT5007s);

}  // namespace qbl
