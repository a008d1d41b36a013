// Form "S4": Schedule 4, statement of investment income.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    {"dividend1", FT_MONEY, "Taxable amount of dividends other than eligible dividends (T5, T4PS, T3, T5013 slips)", "",
     1},
    {"dividend2", FT_MONEY, "Taxable amount of dividends other than eligible dividends (other)", "", 1},
    {"dividend3", FT_MONEY, "Taxable amount of dividends other than eligible dividends (foreign and other)", "", 1},
    {"line180", FT_MONEY, "Taxable amount of dividends other than eligible dividends", "180", 1},
    {"dividend5", FT_MONEY, "Taxable amount of eligible dividends (T5, T4PS, T3, T5013 slips)", "", 1},
    {"dividend6", FT_MONEY, "Taxable amount of eligible dividends (other)", "", 1},
    {"dividend7", FT_MONEY, "Taxable amount of eligible dividends (foreign and other)", "", 1},
    {"line120", FT_MONEY, "Total taxable amount of dividends", "120", 1},
    {"interest1", FT_MONEY, "Interest and other investment income, item 1", "", 1},
    {"interest2", FT_MONEY, "Interest and other investment income, item 2", "", 1},
    {"interest3", FT_MONEY, "Interest and other investment income, item 3", "", 1},
    {"interest4", FT_MONEY, "Interest and other investment income, item 4", "", 1},
    {"interest5", FT_MONEY, "Interest and other investment income, item 5", "", 1},
    {"interest6", FT_MONEY, "Interest and other investment income, item 6", "", 1},
    {"interest7", FT_MONEY, "Interest and other investment income, item 7", "", 1},
    {"interest8", FT_MONEY, "Interest and other investment income, item 8", "", 1},
    {"interest9", FT_MONEY, "Interest and other investment income, item 9", "", 1},
    {"interest10", FT_MONEY, "Interest and other investment income, item 10", "", 1},
    {"foreign_interest", FT_MONEY, "Foreign interest and dividend income", "", 1},
    {"line121", FT_MONEY, "Interest and other investment income", "121", 1},
    {"line221", FT_MONEY, "Total carrying charges and interest expenses", "221", 1},
};

class FormS4 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void line180_cal() { result(fv("dividend1") + fv("dividend2") + fv("dividend3")); }
  void line120_cal() { result(fv("line180") + fv("dividend5") + fv("dividend6") + fv("dividend7")); }
  void line121_cal() {
    double sum = fv("foreign_interest");
    for (const char* k : {"interest1", "interest2", "interest3", "interest4", "interest5", "interest6", "interest7",
                          "interest8", "interest9", "interest10"})
      sum += fv(k);
    result(sum);
  }
};

class FormS4s : public FormTypeOf<FormS4> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    links("line180", {"dividend1", "dividend2", "dividend3"});
    links("line120", {"line180", "dividend5", "dividend6", "dividend7"});
    links("line121", {"interest1", "interest2", "interest3", "interest4", "interest5", "interest6", "interest7",
                      "interest8", "interest9", "interest10", "foreign_interest"});
  }
};

const CalcTable& FormS4::calcTable() const {
  static const CalcTable t = {
      CALC(FormS4, line180),
      CALC(FormS4, line120),
      CALC(FormS4, line121),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("S4", FormS4s);

}  // namespace qbl
