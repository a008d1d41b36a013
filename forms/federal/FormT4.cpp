// Form "T4": employment income slip, one copy per slip; the return sums its boxes.
#include "forms/formkit.h"

namespace qbl {
namespace {

// Keeps the boxes of an employment slip and derives one further amount, box14_1, from two of them.
// The typed boxes have labels in the table, while box14_1 has none and gets its value from
// box14_1_cal. FormT4s links the field to its two sources and calcTable enters its calculation, so
// the field name has to agree in the table, the links and the method.
constexpr FieldDef kFields[] = {
    {"box14", FT_MONEY, "Employment income", "14", 1},
    {"box16", FT_MONEY, "Employee's CPP contributions", "16", 1},
    {"box17", FT_MONEY, "Employee's QPP contributions", "17", 1},
    {"box18", FT_MONEY, "Employee's EI premiums", "18", 1},
    {"box22", FT_MONEY, "Income tax deducted", "22", 1},
    {"box30", FT_MONEY, "Housing, board and lodging", "30", 1},
    {"box37", FT_MONEY, "Employee home-relocation loan deduction", "37", 1},
    {"box39", FT_MONEY, "Security options deduction 110(1)(d)", "39", 1},
    {"box41", FT_MONEY, "Security options deduction 110(1)(d.1)", "41", 1},
    {"box42", FT_MONEY, "Employment commissions", "42", 1},
    {"box43", FT_MONEY, "Canadian Armed Forces personnel and police deduction", "43", 1},
    {"box44", FT_MONEY, "Union dues", "44", 1},
    {"box52", FT_MONEY, "Pension adjustment", "52", 1},
    {"box55", FT_MONEY, "Employee's PPIP premiums", "55", 1},
    {"box66", FT_MONEY, "Eligible retiring allowances", "66", 1},
    {"box67", FT_MONEY, "Non-eligible retiring allowances", "67", 1},
    {"box77", FT_MONEY, "Workers' compensation benefits repaid to the employer", "77", 1},
    {"box84", FT_MONEY, "Public transit pass", "84", 1},
    {"box87", FT_MONEY, "Emergency services volunteer exempt amount", "87", 1},
    {"box14_1", FT_MONEY},
};

class FormT4 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // Box 87 comes on top of box 14: 50,000 and 1,000 give 51,000, and box 14 itself stays as typed.
  void box14_1_cal() { result(fv("box14") + fv("box87")); }
};

class FormT4s : public FormTypeOf<FormT4> {
 public:
  using FormTypeOf::FormTypeOf;
  // Both boxes read by the calculation are linked; one left out could change without box14_1
  // following.
  void add_cal_srcs() override { links("box14_1", {"box14", "box87"}); }
};

const CalcTable& FormT4::calcTable() const {
  static const CalcTable t = {
      CALC(FormT4, box14_1),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T4", FormT4s);

}  // namespace qbl
