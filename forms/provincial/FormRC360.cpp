// Form "RC360": Saskatchewan graduate tuition tax credit. Up to three programs,
// each the lesser of its amount and its maximum rebate; 10% of their total plus
// the amount entered on line 1, limited by the Saskatchewan tax left on line
// 68 of SK428, goes to SK428 line 6364. Built whole.
#include <algorithm>

#include "forms/formkit.h"
#include "forms/provincial/creditforms.h"

namespace qbl {
namespace {

constexpr double kRate = 10;  // percent of the eligible amount

constexpr FieldDef money(const char* name, const char* label, const char* line) {
  return creditInner({name, FT_MONEY, label, line, 1});
}
// A program row: its type, amount and maximum rebate, in whole dollars.
constexpr FieldDef programType(const char* name, const char* line) {
  return inGrid("programs", FieldDef{name, FT_NUMBER, "Program type", line, 1});
}
constexpr FieldDef programAmount(const char* name, const char* label, const char* line) {
  return inGrid("programs", FieldDef{name, FT_MONEY, label, line, 1, 0, 0});
}

constexpr FieldDef kFields[] = {
    headed("Eligible programs", programType("line5970", "5970")),
    programAmount("line5971", "Tuition paid for the program", "5971"),
    programAmount("line5972", "Maximum rebate for the program type", "5972"),
    programType("line5973", "5973"),
    programAmount("line5974", "Tuition paid for the program", "5974"),
    programAmount("line5975", "Maximum rebate for the program type", "5975"),
    programType("line5976", "5976"),
    programAmount("line5977", "Tuition paid for the program", "5977"),
    programAmount("line5978", "Maximum rebate for the program type", "5978"),
    outerColumn({"line10", FT_MONEY, "Credit for the year: line 8 or line 9, whichever is less (enter on line 6364 "
                                     "of Form SK428)",
                 "10", 1}),
    outerColumn({"line13", FT_MONEY, "Unused credit: line 11 minus line 12", "13", 1}),
    headed("Credit", innerColumn(money("line1", "Amount of credit from earlier years you are claiming", "1"))),
    innerColumn(money("line2", "Program 1: line 5971 or line 5972, whichever is less", "2")),
    innerColumn(money("line3", "Program 2: line 5974 or line 5975, whichever is less", "3")),
    innerColumn(money("line4", "Program 3: line 5977 or line 5978, whichever is less", "4")),
    innerColumn(money("line5", "Add lines 2 to 4", "5")),
    innerColumn(creditInner({"line6", FT_PERCENT, "Rate", "6", 1, 0, -1, amountText<kRate>})),
    noRow(money("line7_1", "Line 5 multiplied by line 6", "")),
    outerColumn(money("line7", "Line 5 multiplied by line 6", "7")),
    outerColumn(money("line8", "Line 1 plus line 7", "8")),
    outerColumn(money("line9", "Saskatchewan tax (line 68 of Form SK428)", "9")),
    headed("Unused credit", innerColumn(money("line11", "Amount from line 8", "11"))),
    innerColumn(money("line12", "Amount from line 10", "12")),
};

constexpr Rule kRules[] = {
    {"line5", RuleOp::Sum, {"line2", "line3", "line4"}},
    {"line7_1", RuleOp::Product, {"line5", "line6"}},
    {"line7", RuleOp::Sum, {"line7_1"}},
    {"line8", RuleOp::Sum, {"line1", "line7"}},
    {"line9", RuleOp::Sum, {"SK428+line68"}},
    {"line11", RuleOp::Sum, {"line8"}},
    {"line12", RuleOp::Sum, {"line10"}},
};

// The lesser of two lines.
struct Lesser {
  // The line that receives the result; a and b are the two lines compared.
  const char* field;
  const char* a;
  const char* b;
};
constexpr Lesser kLesser[] = {
    {"line2", "line5971", "line5972"},
    {"line3", "line5974", "line5975"},
    {"line4", "line5977", "line5978"},
    {"line10", "line8", "line9"},
};

class FormRC360 : public CreditCopy {
 public:
  using CreditCopy::CreditCopy;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // One method serves all five lines: it finds out which one is being calculated from the engine's
  // current field and looks up the pair to compare. A field that is not in kLesser gets no result.
  void lesser_cal() {
    const std::string_view name = eng().currCalculationField->fieldName;
    for (const Lesser& l : kLesser)
      if (name == l.field) return result(std::min(fv(l.a), fv(l.b)));
  }
  void line13_cal() { result(fv("line11") - fv("line12")); }
};

class FormRC360s : public CreditFormTypeOf<FormRC360> {
 public:
  using CreditFormTypeOf::CreditFormTypeOf;

 protected:
  void declareLinks() override {
    declareRows<Rule>(*this, kRules);
    // Links follow kLesser by themselves, but the calculation entries in calcTable are listed by
    // hand, so a new pair needs a QBL_RC360_LESSER entry too.
    for (const Lesser& l : kLesser) links(l.field, {l.a, l.b});
    links("line13", {"line11", "line12"});
  }
};

// Builds the entry name from the field, so line2 becomes "line2_cal". The cast is unchecked and
// relies on the table being used only with FormRC360 objects.
#define QBL_RC360_LESSER(FIELD) \
  CalcEntry { #FIELD "_cal", [](FormData& f) { static_cast<FormRC360&>(f).lesser_cal(); }, nullptr }

const CalcTable& FormRC360::calcTable() const {
  static const CalcTable t = creditCalcTableWithRows<FormRC360, kRules>(
      *creditForm("RC360"), CALC(FormRC360, line13), QBL_RC360_LESSER(line2), QBL_RC360_LESSER(line3),
      QBL_RC360_LESSER(line4), QBL_RC360_LESSER(line10));
  return t;
}
#undef QBL_RC360_LESSER

}  // namespace

QBL_REGISTER_FORM("RC360", FormRC360s);

}  // namespace qbl
