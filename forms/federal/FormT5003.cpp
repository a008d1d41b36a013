// Form "T5003": tax shelter slip; box 11 goes to the return line that box 12 names.
#include "forms/formkit.h"

namespace qbl {
namespace {

// Routes the amount in box 11 to one of six line fields according to the number in box 12. Each
// method tests for its own number and otherwise gives 0, so at most one field holds the amount,
// and a number outside the six leaves them all at 0. Box 14 takes no part in this.
constexpr FieldDef kFields[] = {
    {"box11", FT_MONEY, "Amount", "11", 1},
    {"box12", FT_TEXT, "Line number of the return for box 11", "12", 1},
    {"box14", FT_MONEY, "Federal political contributions", "14", 1},
    {"line126", FT_MONEY},
    {"line135", FT_MONEY},
    {"line141", FT_MONEY},
    {"line143", FT_MONEY},
    {"line217", FT_MONEY},
    {"line232", FT_MONEY},
};

class FormT5003 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // Box 12 is a text field but is compared as a number. With 126 there and -2,000 in box 11, this
  // line gets -2,000, sign kept, and the other five get 0.
  void line126_cal() {
    if (fv("box12") == 126)
      result(fv("box11"));
    else
      resultText("0");
  }
  void line135_cal() {
    if (fv("box12") == 135)
      result(fv("box11"));
    else
      resultText("0");
  }
  void line141_cal() {
    if (fv("box12") == 141)
      result(fv("box11"));
    else
      resultText("0");
  }
  void line143_cal() {
    if (fv("box12") == 143)
      result(fv("box11"));
    else
      resultText("0");
  }
  void line217_cal() {
    if (fv("box12") == 217)
      result(fv("box11"));
    else
      resultText("0");
  }
  void line232_cal() {
    if (fv("box12") == 232)
      result(fv("box11"));
    else
      resultText("0");
  }
};

class FormT5003s : public FormTypeOf<FormT5003> {
 public:
  using FormTypeOf::FormTypeOf;
  // Every line depends on both boxes: changing box 12 from 126 to 135 has to clear one line as
  // well as fill another.
  void add_cal_srcs() override {
    links("line126", {"box11", "box12"});
    links("line135", {"box11", "box12"});
    links("line141", {"box11", "box12"});
    links("line143", {"box11", "box12"});
    links("line217", {"box11", "box12"});
    links("line232", {"box11", "box12"});
  }
};

const CalcTable& FormT5003::calcTable() const {
  static const CalcTable t = {
      CALC(FormT5003, line126), CALC(FormT5003, line135), CALC(FormT5003, line141),
      CALC(FormT5003, line143), CALC(FormT5003, line217), CALC(FormT5003, line232),
  };
  return t;
}

}  // namespace

// Form T5004 looks these slips up by the name "T5003", so the two must agree.
QBL_REGISTER_FORM("T5003", FormT5003s);

}  // namespace qbl
