// Form "T4RSP": registered retirement savings plan income slip, one copy per slip.
#include <algorithm>

#include "forms/formkit.h"

namespace qbl {
namespace {

// Splits a retirement savings slip into income, a deduction and two pension amounts. The sign of
// box 28 sends it to line129 or line232, and the box 24 mark decides whether the withdrawal boxes
// join line129. Box 16 goes to at most one of the two pension amounts, depending on the mark for a
// spouse's death and an amount from form WS.
constexpr FieldDef kFields[] = {
    {"box16", FT_MONEY, "Annuity payments", "16", 1},
    {"box18", FT_MONEY, "Refund of premiums", "18", 1},
    {"box20", FT_MONEY, "Refund of excess contributions", "20", 1},
    {"box22", FT_MONEY, "Withdrawal and commutation payments", "22", 1},
    {"box24_yes", FT_TEXT, "Spousal or common-law partner contributor: yes", "", 1, ST_MARK},
    {"box24_no", FT_TEXT, "Spousal or common-law partner contributor: no", "", 1, ST_MARK},
    {"box26", FT_MONEY, "Amounts deemed received on deregistration", "26", 1},
    {"box28", FT_MONEY, "Other income or deductions", "28", 1, ST_NEGATIVE},
    {"box30", FT_MONEY, "Income tax deducted", "30", 1},
    {"box34", FT_MONEY, "Amounts deemed received on death", "34", 1},
    {"death_of_spouse", FT_TEXT, "Amounts received on the death of a spouse", "", 1, ST_MARK},
    {"line129", FT_MONEY},
    {"line232", FT_MONEY},
    {"pensionAmount", FT_MONEY},
    {"pensionAmount1", FT_MONEY},
};

class FormT4RSP : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  void Form_Change(FieldData& f) override;

  void line129_cal() {
    // The floor leaves a negative box 28 to line232 instead of lowering this line: 1,000 in box 22
    // and -300 in box 28 give 1,000 here and 300 there. A positive box 28 counts even when
    // box24_yes is marked.
    double v = std::max(0.0, fv("box28"));
    // A spousal plan's withdrawals go to form T2205 instead.
    if (ftext("box24_yes").empty()) v += fv("box20") + fv("box22") + fv("box26");
    result(v);
  }
  // A negative box 28 is a deduction.
  void line232_cal() {
    if (fv("box28") < 0)
      result(-fv("box28"));
    else
      resultText("0");
  }
  // Without the mark, box 16 counts only if the WS amount is not zero; if it is zero, both pension
  // amounts are 0.
  void pensionAmount_cal() {
    if (fv("line301_line1", "WS") != 0 && ftext("death_of_spouse").empty())
      result(fv("box16"));
    else
      resultText("0");
  }
  // With the mark set, box 16 counts here whatever the WS amount is, so that amount is not among
  // the links.
  void pensionAmount1_cal() {
    if (ftext("death_of_spouse").empty())
      resultText("0");
    else
      result(fv("box16"));
  }
};

class FormT4RSPs : public FormTypeOf<FormT4RSP> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    links("line129", {"box24_yes", "box20", "box22", "box26", "box28"});
    links("line232", {"box28"});
    links("pensionAmount", {"WS+line301_line1", "death_of_spouse", "box16"});
    links("pensionAmount1", {"death_of_spouse", "box16"});
  }
};

// Hands the changed field on together with the pair of box 24 marks. Of the two, only box24_yes is
// read by a calculation here.
void FormT4RSP::Form_Change(FieldData& f) { optionBox("box24_yes", "box24_no", f); }

const CalcTable& FormT4RSP::calcTable() const {
  static const CalcTable t = {
      CALC(FormT4RSP, line129),
      CALC(FormT4RSP, line232),
      CALC(FormT4RSP, pensionAmount),
      CALC(FormT4RSP, pensionAmount1),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T4RSP", FormT4RSPs);

}  // namespace qbl
