// Form "T1299": Manitoba book publishing tax credit. Labour costs plus 65 %
// of the printing costs, prorated by the books published, at 40 %; with 40 %
// of the marketing costs and 15 % of the printing costs of other books. The
// rates are preset lines of the form. Line 17 goes to MB479 line 6143. Built
// on first use.
#include "forms/formkit.h"
#include "forms/provincial/creditforms.h"

namespace qbl {
namespace {

constexpr FieldDef inner(FieldDef d) { return creditInner(d); }

constexpr FieldDef money(const char* name, const char* label, const char* line) {
  return inner({name, FT_MONEY, label, line, 1});
}
constexpr FieldDef count(const char* name, const char* label, const char* line) {
  return inner({name, FT_NUMBER, label, line, 1});
}
// A rate of the form, shown read-only.
constexpr FieldDef rate(const char* name, const char* label, const char* line, const char* percent) {
  return inner({name, FT_PERCENT, label, line, 1, 0, 0, percent});
}

constexpr FieldDef kFields[] = {
    outerColumn({"line17", FT_MONEY, "Book publishing tax credit: line 13 plus line 16 (enter on line 6143 of Form "
                                     "MB479)",
                 "17", 1}),
    headed("Identification", inner(creditNameField())),
    inner({"address", FT_TEXT, "Address", "", 1}),
    inner(creditSinField()),
    inner({"business_name", FT_TEXT, "Name of the publishing business", "", 1}),
    headed("Eligible costs", innerColumn(money("line1", "Eligible Manitoba labour costs", "1"))),
    innerColumn(money("line2", "Eligible printing costs", "2")),
    innerColumn(rate("line3", "Rate", "3", "65")),
    noRow(money("line4_1", "Line 2 multiplied by line 3", "")),
    innerColumn(money("line4", "Line 2 multiplied by line 3", "4")),
    outerColumn(money("line5", "Line 1 plus line 4", "5")),
    innerColumn(count("line6", "Number of eligible books published", "6")),
    innerColumn(count("line7", "Total number of books published", "7")),
    noRow(money("line8_1", "Amount from line 5", "")),
    noRow(count("line8_2", "Amount from line 6", "")),
    noRow(count("line8_3", "Amount from line 7", "")),
    outerColumn(money("line8", "Line 5 multiplied by line 6, divided by line 7", "8")),
    innerColumn(money("line9", "Amount from line 8", "9")),
    innerColumn(money("line10", "Eligible marketing costs", "10")),
    outerColumn(money("line11", "Line 9 plus line 10", "11")),
    innerColumn(rate("line12", "Rate", "12", "40")),
    outerColumn(money("line13", "Line 11 multiplied by line 12", "13")),
    innerColumn(money("line14", "Eligible printing costs of other books", "14")),
    innerColumn(rate("line15", "Rate", "15", "15")),
    noRow(money("line16_1", "Line 14 multiplied by line 15", "")),
    outerColumn(money("line16", "Line 14 multiplied by line 15", "16")),
};

constexpr Rule kRules[] = {
    {"line4_1", RuleOp::Product, {"line2", "line3"}},
    {"line4", RuleOp::Sum, {"line4_1"}},
    {"line5", RuleOp::Sum, {"line1", "line4"}},
    {"line8_1", RuleOp::Sum, {"line5"}},
    {"line8_2", RuleOp::Sum, {"line6"}},
    {"line8_3", RuleOp::Sum, {"line7"}},
    {"line9", RuleOp::Sum, {"line8"}},
    {"line11", RuleOp::Sum, {"line9", "line10"}},
    {"line13", RuleOp::Product, {"line11", "line12"}},
    {"line16_1", RuleOp::Product, {"line14", "line15"}},
    {"line16", RuleOp::Sum, {"line16_1"}},
    {"line17", RuleOp::Sum, {"line13", "line16"}},
};

class FormT1299 : public CreditCopy {
 public:
  using CreditCopy::CreditCopy;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // No books counted: nothing to prorate (never a division by zero). A share
  // above 1 is taken as it is.
  void line8_cal() {
    const double books = fv("line8_3");
    if (books == 0) return resultText("0");
    result(fv("line8_1") * fv("line8_2") / books);
  }
};

class FormT1299s : public CreditFormTypeOf<FormT1299> {
 public:
  using CreditFormTypeOf::CreditFormTypeOf;
  void declareLinks() override {
    declareRows<Rule>(*this, kRules);
    links("line8", {"line8_1", "line8_2", "line8_3"});
  }
};

const CalcTable& FormT1299::calcTable() const {
  static const CalcTable t =
      creditCalcTableWithRows<FormT1299, kRules>(*creditForm("T1299"), CALC(FormT1299, line8));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T1299", FormT1299s);

}  // namespace qbl
