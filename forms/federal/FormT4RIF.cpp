// Form "T4RIF": registered retirement income fund slip, one copy per slip.
#include "forms/formkit.h"

namespace qbl {
namespace {

// Distributes the amounts of a retirement income fund slip over four line fields. Box 22 goes
// whole to one of them, chosen by its sign and the two marks, and a zero goes to none. The tests
// are spread over four methods that exclude each other, so changing one alone could count the box
// twice or drop it.
constexpr FieldDef kFields[] = {
    {"box16", FT_MONEY, "Taxable amounts", "16", 1},
    {"box20", FT_MONEY, "Amounts deemed received on deregistration", "20", 1},
    {"box22", FT_MONEY, "Other income or deductions", "22", 1, ST_NEGATIVE},
    {"box26", FT_TEXT, "Spouse's or common-law partner's SIN", "26", 1},
    {"box28", FT_MONEY, "Income tax deducted", "28", 1},
    {"deceased_RRIF", FT_TEXT, "Fund of a deceased annuitant", "", 1, ST_MARK},
    {"death_of_spouse", FT_TEXT, "Amounts received on the death of a spouse", "", 1, ST_MARK},
    {"line130", FT_MONEY},
    {"line1301", FT_MONEY},
    {"line1302", FT_MONEY},
    {"line232", FT_MONEY},
};

class FormT4RIF : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void line130_cal() {
    if (ftext("deceased_RRIF").empty() && fv("box22") > 0)
      result(fv("box22"));
    else
      resultText("0");
  }
  // Needs both marks; death_of_spouse without deceased_RRIF has no effect, and a positive box 22
  // then stays in line130.
  void line1301_cal() {
    if (!ftext("deceased_RRIF").empty() && !ftext("death_of_spouse").empty() && fv("box22") > 0)
      result(fv("box22"));
    else
      resultText("0");
  }
  void line1302_cal() {
    // A SIN in box 26 removes boxes 16 and 20 from this line, but not box 22 below. With 3,000,
    // 500 and 200 in boxes 16, 20 and 22 and only deceased_RRIF marked, the line is 3,700 without
    // a SIN and 200 with one.
    double v = ftext("box26").empty() ? fv("box16") + fv("box20") : 0;
    if (!ftext("deceased_RRIF").empty() && ftext("death_of_spouse").empty() && fv("box22") > 0) v += fv("box22");
    result(v);
  }
  // A negative box 22 is a deduction.
  void line232_cal() {
    // The sign is turned so the deduction is stored as a positive amount: -400 becomes 400.
    if (fv("box22") < 0)
      result(-fv("box22"));
    else
      resultText("0");
  }
};

class FormT4RIFs : public FormTypeOf<FormT4RIF> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    links("line130", {"deceased_RRIF", "box22"});
    links("line1301", {"deceased_RRIF", "death_of_spouse", "box22"});
    links("line1302", {"box26", "box16", "box20", "deceased_RRIF", "death_of_spouse", "box22"});
    links("line232", {"box22"});
  }
};

const CalcTable& FormT4RIF::calcTable() const {
  static const CalcTable t = {
      CALC(FormT4RIF, line130),
      CALC(FormT4RIF, line1301),
      CALC(FormT4RIF, line1302),
      CALC(FormT4RIF, line232),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T4RIF", FormT4RIFs);

}  // namespace qbl
