// Form "S4": Schedule 4, statement of investment income.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef kFields[] = {
    headed(
        "Part I - Taxable amount of dividends from taxable Canadian corporations",
        innerColumn({"dividend1", FT_MONEY,
                     "Taxable amount of dividends other than eligible dividends (T5, T4PS, T3, T5013 slips)", "", 1})),
    innerColumn({"dividend2", FT_MONEY, "Taxable amount of dividends other than eligible dividends (other)", "", 1}),
    innerColumn({"dividend3", FT_MONEY, "Taxable amount of dividends other than eligible dividends (foreign and other)",
                 "", 1}),
    outerColumn({"line180", FT_MONEY, "Taxable amount of dividends other than eligible dividends", "180", 1}),
    innerColumn({"dividend5", FT_MONEY, "Taxable amount of eligible dividends (T5, T4PS, T3, T5013 slips)", "", 1}),
    innerColumn({"dividend6", FT_MONEY, "Taxable amount of eligible dividends (other)", "", 1}),
    innerColumn({"dividend7", FT_MONEY, "Taxable amount of eligible dividends (foreign and other)", "", 1}),
    outerColumn({"line120", FT_MONEY, "Total taxable amount of dividends", "120", 1}),
    headed("Part II - Interest and other investment income",
           innerColumn({"interest1", FT_MONEY, "Interest and other investment income, item 1", "", 1})),
    innerColumn({"interest2", FT_MONEY, "Interest and other investment income, item 2", "", 1}),
    innerColumn({"interest3", FT_MONEY, "Interest and other investment income, item 3", "", 1}),
    innerColumn({"interest4", FT_MONEY, "Interest and other investment income, item 4", "", 1}),
    innerColumn({"interest5", FT_MONEY, "Interest and other investment income, item 5", "", 1}),
    innerColumn({"interest6", FT_MONEY, "Interest and other investment income, item 6", "", 1}),
    innerColumn({"interest7", FT_MONEY, "Interest and other investment income, item 7", "", 1}),
    innerColumn({"interest8", FT_MONEY, "Interest and other investment income, item 8", "", 1}),
    innerColumn({"interest9", FT_MONEY, "Interest and other investment income, item 9", "", 1}),
    innerColumn({"interest10", FT_MONEY, "Interest and other investment income, item 10", "", 1}),
    innerColumn({"foreign_interest", FT_MONEY, "Foreign interest and dividend income", "", 1}),
    outerColumn({"line121", FT_MONEY, "Interest and other investment income", "121", 1}),
    headed("Part III - Carrying charges and interest expenses",
           outerColumn({"line221", FT_MONEY, "Total carrying charges and interest expenses", "221", 1})),
};

class FormS4 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // Dividends from the T5, T3 and profit-sharing slips (T4PS: box 31 other than
  // eligible, box 25 eligible); a T5 or T3 held with the spouse adds its share.
  void dividend1_cal() {
    result(fieldSumValue("box11", "T5") + fieldSumValue("box31", "T4PS") + fieldSumValue("box32", "T3"));
  }
  void dividend5_cal() {
    result(fieldSumValue("box25", "T5") + fieldSumValue("box25", "T4PS") + fieldSumValue("box50", "T3"));
  }
  // Interest and other investment income from the T3 and T5 slips.
  void interest1_cal() {
    result(fieldSumValue("box25", "T3") + fieldSumValue("box13", "T5") + fieldSumValue("box14", "T5") +
           fieldSumValue("box15", "T5") + fieldSumValue("box17-121", "T5") + fieldSumValue("box30", "T5"));
  }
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
    links("dividend1", {"T5+box11", "T4PS+box31", "T3+box32"});
    links("dividend5", {"T5+box25", "T4PS+box25", "T3+box50"});
    links("interest1", {"T3+box25", "T5+box13", "T5+box14", "T5+box15", "T5+box17-121", "T5+box30"});
    links("line180", {"dividend1", "dividend2", "dividend3"});
    links("line120", {"line180", "dividend5", "dividend6", "dividend7"});
    links("line121", {"interest1", "interest2", "interest3", "interest4", "interest5", "interest6", "interest7",
                      "interest8", "interest9", "interest10", "foreign_interest"});
  }
};

const CalcTable& FormS4::calcTable() const {
  static const CalcTable t = {
      CALC(FormS4, dividend1), CALC(FormS4, dividend5), CALC(FormS4, interest1), CALC(FormS4, line180),
      CALC(FormS4, line120),   CALC(FormS4, line121),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("S4", FormS4s);

}  // namespace qbl
