// Form "RC62": universal child care benefit statement, one copy per statement.
#include "forms/formkit.h"

namespace qbl {
namespace {

// The last three entries have no label or page: they are working fields that the calculations
// below fill. Nothing in this form calculates the first three.
constexpr FieldDef kFields[] = {
    {"designation", FT_TEXT, "Designate the benefit to a dependant", "", 1, ST_MARK},
    {"box10", FT_MONEY, "Amount of UCCB paid", "10", 1},
    {"box12", FT_MONEY, "Amount of UCCB repaid", "12", 1},
    {"qualify", FT_NUMBER},
    {"line117", FT_MONEY},
    {"line185", FT_MONEY},
};

class FormRC62 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // Only a person without a spouse may designate the benefit to a dependant.
  void qualify_cal() {
    // Either mark on the ID form counts as having a partner, and a non-empty text is what counts
    // as set.
    const bool partner = !ftext("married", "ID").empty() || !ftext("common_law", "ID").empty();
    if (!partner && !ftext("designation").empty())
      result(1);
    else
      resultText("0");
  }
  void line117_cal() {
    // The whole of box10 lands on one of line117 and line185, since qualify is either 0 or 1. With
    // box10 at 1,200 and qualify at 1, line117 is 0 and line185 is 1,200; box12 takes no part.
    if (fv("qualify") == 0)
      result(fv("box10"));
    else
      resultText("0");
  }
  void line185_cal() {
    if (fv("qualify") == 1)
      result(fv("box10"));
    else
      resultText("0");
  }
};

class FormRC62s : public FormTypeOf<FormRC62> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    links("qualify", {"ID+married", "ID+common_law", "designation"});
    links("line117", {"qualify", "box10"});
    links("line185", {"qualify", "box10"});
  }
};

const CalcTable& FormRC62::calcTable() const {
  static const CalcTable t = {
      CALC(FormRC62, qualify),
      CALC(FormRC62, line117),
      CALC(FormRC62, line185),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("RC62", FormRC62s);

}  // namespace qbl
