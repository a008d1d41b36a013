// Form "T4A": pension, retirement, annuity and other income slip, one copy per slip.
#include "forms/formkit.h"

namespace qbl {
namespace {

// Sorts the boxes of a pension slip into line amounts, with text marks and one amount from form WS
// deciding where some of them go. Boxes 024, 133 and 194 move as a group and land in exactly one
// of line115, line115_1 and line130. The three methods share that decision without calling each
// other, so a change to the test in one has to be matched in the others. FormT4As must link every
// box, mark and outside amount that a method reads.
constexpr FieldDef kFields[] = {
    {"box016", FT_MONEY, "Pension or superannuation", "016", 1, ST_NEGATIVE},
    {"box018", FT_MONEY, "Lump-sum payments", "018", 1},
    {"box022", FT_MONEY, "Income tax deducted", "022", 1},
    {"box024", FT_MONEY, "Annuities", "024", 1},
    {"box026", FT_MONEY, "Eligible retiring allowances", "026", 1},
    {"box027", FT_MONEY, "Non-eligible retiring allowances", "027", 1},
    {"box028", FT_MONEY, "Other income", "028", 1},
    {"box030", FT_MONEY, "Patronage allocations", "030", 1},
    {"box034", FT_MONEY, "Pension adjustment", "034", 1},
    {"box040", FT_MONEY, "RESP accumulated income payments", "040", 1},
    {"box042", FT_MONEY, "RESP educational assistance payments", "042", 1},
    {"box104", FT_MONEY, "Research grants", "104", 1},
    {"box105", FT_MONEY, "Scholarships, bursaries, fellowships, artists' project grants and prizes", "105", 1},
    {"box106", FT_MONEY, "Death benefits", "106", 1},
    {"box107", FT_MONEY, "Wage-loss replacement plan payments", "107", 1},
    {"box109", FT_MONEY, "Periodic payments from an unregistered plan", "109", 1},
    {"box117", FT_MONEY, "Loan assistance", "117", 1},
    {"box118", FT_MONEY, "Medical premium benefits", "118", 1},
    {"box119", FT_MONEY, "Premiums paid to a group term life insurance plan", "119", 1},
    {"box123", FT_MONEY, "Payments from a revoked DPSP", "123", 1},
    {"box125", FT_MONEY, "Disability benefits paid out of a superannuation or pension plan", "125", 1},
    {"box127", FT_MONEY, "Veterans' benefits", "127", 1},
    {"box129", FT_MONEY, "Tax deferred cooperative share", "129", 1},
    {"box130", FT_MONEY, "Apprenticeship incentive grant or completion grant", "130", 1},
    {"box131", FT_MONEY, "Registered disability savings plan", "131", 1},
    {"box132", FT_MONEY, "Wage Earner Protection Program", "132", 1},
    {"box133", FT_MONEY, "Variable pension benefits", "133", 1},
    {"box134", FT_MONEY, "Tax-free savings account taxable amount", "134", 1},
    {"box136", FT_MONEY, "Federal income support for parents of murdered or missing children", "136", 1},
    {"box150", FT_MONEY, "Labour adjustment benefits", "150", 1},
    {"box152", FT_MONEY, "SUBP qualified under the Income Tax Act", "152", 1},
    {"box154", FT_MONEY, "Cash award or prize from payer", "154", 1},
    {"box156", FT_MONEY, "Bankruptcy settlement", "156", 1},
    {"box194", FT_MONEY, "PRPP payments", "194", 1},
    {"box196", FT_MONEY, "Tuition assistance for adult basic education", "196", 1},
    {"no130", FT_TEXT, "Box 028 is claimed on a line other than line 130", "", 1, ST_MARK},
    {"death_of_spouse", FT_TEXT, "Amounts received on the death of a spouse", "", 1, ST_MARK},
    {"education_amount_eligible", FT_TEXT, "Box 105 is for a program that qualifies for the education amount", "", 1,
     ST_MARK},
    {"SPP", FT_TEXT, "Box 016 is a Saskatchewan Pension Plan amount", "", 1, ST_MARK},
    {"line104", FT_MONEY},
    {"line115", FT_MONEY},
    {"line115_1", FT_MONEY},
    {"line125", FT_MONEY},
    {"line130", FT_MONEY},
    {"educationAmount", FT_MONEY},
    {"tuitionAssistance", FT_MONEY},
    {"SPP_pension", FT_MONEY},
};

class FormT4A : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // Sums eight boxes with no condition. Box 105 is not among them; it goes through
  // educationAmount, where a mark decides.
  void line104_cal() {
    result(fv("box104") + fv("box107") + fv("box118") + fv("box119") + fv("box127") + fv("box132") + fv("box152") +
           fv("box156"));
  }
  // Pension income counts as such from 65 on.
  void line115_cal() {
    // Either test alone gives 0: a mark sends the group to line115_1, and a zero WS amount sends
    // it to line130. With 1,000, 200 and 300 in the boxes, no mark and a nonzero WS amount, the
    // result is 1,500.
    if (!ftext("death_of_spouse").empty() || fv("line301_line1", "WS") == 0)
      resultText("0");
    else
      result(fv("box024") + fv("box133") + fv("box194"));
  }
  // The counterpart of line115 for marked slips. The mark alone decides, so the WS amount is
  // neither read here nor linked for this field.
  void line115_1_cal() {
    if (ftext("death_of_spouse").empty())
      resultText("0");
    else
      result(fv("box024") + fv("box133") + fv("box194"));
  }
  void line125_cal() { result(fv("box131")); }
  // Builds the sum in three steps: boxes that count on every slip, box 028 unless it is marked as
  // claimed elsewhere, and the annuity group when neither line115 nor line115_1 takes it.
  void line130_cal() {
    double sum = fv("box018") + fv("box026") + fv("box027") + fv("box030") + fv("box040") + fv("box042") +
                 fv("box106") + fv("box109") + fv("box117");
    sum += fv("box123") + fv("box125") + fv("box129") + fv("box130") + fv("box134") + fv("box136") + fv("box150") +
           fv("box154");
    // The mark excludes rather than includes: an empty no130 adds box 028. Once marked, the box
    // enters no calculation of this form.
    if (ftext("no130").empty()) sum += fv("box028");
    // Under 65 the annuity boxes are other income, not pension income.
    if (ftext("death_of_spouse").empty() && fv("line301_line1", "WS") == 0)
      sum += fv("box024") + fv("box133") + fv("box194");
    result(sum);
  }
  // The mark turns the amount off: 2,000 in box 105 gives 2,000 while the mark is empty and 0 once
  // it is set.
  void educationAmount_cal() {
    if (ftext("education_amount_eligible").empty())
      result(fv("box105"));
    else
      resultText("0");
  }
  // Box 196 follows the same mark as box 105, so setting it brings both amounts to 0 together.
  void tuitionAssistance_cal() {
    if (ftext("education_amount_eligible").empty())
      result(fv("box196"));
    else
      resultText("0");
  }
  // Here the mark turns the amount on. Box 016 keeps its own value either way, so whoever uses
  // both fields must not add them up. A negative box 016 passes through with its sign.
  void SPP_pension_cal() {
    if (ftext("SPP").empty())
      resultText("0");
    else
      result(fv("box016"));
  }
};

class FormT4As : public FormTypeOf<FormT4A> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    links("line104", {"box104", "box107", "box118", "box119", "box127", "box132", "box152", "box156"});
    // The "WS+" prefix names a source on form WS, the one the method reads with
    // fv("line301_line1", "WS").
    links("line115", {"death_of_spouse", "WS+line301_line1", "box024", "box133", "box194"});
    links("line115_1", {"death_of_spouse", "box024", "box133", "box194"});
    links("line125", {"box131"});
    // The 24 sources are 21 boxes plus the two marks and the WS amount that steer them. A box
    // added to the sum in line130_cal has to be added here too.
    links("line130",
          {"box018", "box026", "box027", "box030",          "box040",           "box042", "box106", "box109",
           "box117", "box123", "box125", "box129",          "box130",           "box134", "box136", "box150",
           "box154", "box028", "no130",  "death_of_spouse", "WS+line301_line1", "box024", "box133", "box194"});
    links("educationAmount", {"education_amount_eligible", "box105"});
    links("tuitionAssistance", {"education_amount_eligible", "box196"});
    links("SPP_pension", {"SPP", "box016"});
  }
};

const CalcTable& FormT4A::calcTable() const {
  // Being static, the table is built on the first call and shared by all copies, which keeps the
  // returned reference valid.
  static const CalcTable t = {
      CALC(FormT4A, line104),           CALC(FormT4A, line115),     CALC(FormT4A, line115_1),
      CALC(FormT4A, line125),           CALC(FormT4A, line130),     CALC(FormT4A, educationAmount),
      CALC(FormT4A, tuitionAssistance), CALC(FormT4A, SPP_pension),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T4A", FormT4As);

}  // namespace qbl
