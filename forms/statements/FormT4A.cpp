// Form "T4A": pension, retirement, annuity and other income slip, one copy per
// slip. Most amounts come as other-information pairs with three-digit codes;
// each copy folds them into its code boxes and works out the per-slip amounts
// the return adds up over all copies.
#include <algorithm>
#include <string>

#include "forms/formkit.h"
#include "forms/statements/slipkit.h"

namespace qbl {
namespace {

// The code list of the other-information area, as typed: "028" fills box028, "28" nothing.
constexpr const char* kCodes[] = {"014", "026", "027", "028", "030", "032", "034", "036", "040", "042", "046",
                                  "102", "104", "105", "106", "107", "108", "109", "110", "111", "115", "116",
                                  "117", "118", "119", "122", "123", "124", "125", "126", "127", "129", "130",
                                  "131", "132", "133", "134", "135", "136", "142", "143", "144", "146", "148",
                                  "150", "152", "154", "156", "158", "162", "180", "190", "194", "195", "196"};
// The 12 has to agree with pairRows<12, ...> below. The rows are FT_TEXT so that a code keeps its
// leading zero, which a number field could not tell apart from "28".
constexpr SlipPairs kPairs{12, true, kCodes};

// Worked out per copy; no row on the page.
constexpr FieldDef kWorking[] = {
    {"CRATDDHTML", FT_TEXT},
    {"line104", FT_MONEY},
    {"line115", FT_MONEY},
    {"line115_1", FT_MONEY},
    {"line125", FT_MONEY},
    {"line130", FT_MONEY},
    {"educationAmount", FT_MONEY},
    {"tuitionAssistance", FT_MONEY},
    {"line5345", FT_MONEY},
    {"line6828", FT_MONEY},
    {"line6827", FT_MONEY},
    {"earnedIncome", FT_MONEY},
    {"nonPensionAmount", FT_MONEY},
    {"spouse_line301_line1", FT_MONEY, "", "", 0, 0, -1, nullptr, FF_SPOUSE},
    {"spouse_nonPensionAmount", FT_MONEY},
    {"pension_tax", FT_MONEY},
    {"SPP_pension", FT_MONEY},
    {"trigger", FT_MONEY},
    {"AFRMsg", FT_TEXT},
};

// The slip as printed, in its order.
constexpr FieldDef kSlip[] = {
    headed("Payer", {"payer_name1", FT_TEXT, "Payer's name", "", 1}),
    {"payer_name2", FT_TEXT, "Payer's name (line 2)", "", 1},
    {"payer_name3", FT_TEXT, "Payer's name (line 3)", "", 1},
    {"payer_name4", FT_TEXT, "Payer's name (line 4)", "", 1},
    {"payer_name5", FT_TEXT, "Payer's name (line 5)", "", 1},
    {"account_number", FT_TEXT, "Payer's account number", "", 1},
    {"year", FT_TEXT, "Year", "", 1},
    headed("Recipient", {"SIN", FT_SIN, "Social insurance number", "012", 1}),
    {"box061", FT_TEXT, "Recipient's account number", "061", 1},
    {"box013", FT_TEXT, "Recipient's number", "013", 1},
    {"recipient_last_name", FT_TEXT, "Recipient's last name", "", 1},
    {"recipient_first_name", FT_TEXT, "Recipient's first name", "", 1},
    {"recipient_initiales", FT_TEXT, "Initials", "", 1},
    headed("Boxes", {"box016", FT_MONEY, "Pension or superannuation", "016", 1}),
    {"box018", FT_MONEY, "Lump-sum payments", "018", 1},
    {"box020", FT_MONEY, "Self-employed commissions", "020", 1},
    {"box022", FT_MONEY, "Income tax deducted", "022", 1},
    {"box024", FT_MONEY, "Annuities", "024", 1},
    {"box048", FT_MONEY, "Fees for services", "048", 1},
};

// Setting the heading inside a constexpr lambda keeps the array usable in kFields, which is itself
// a compile-time constant.
constexpr auto kPairRows = [] {
  auto rows = pairRows<12, FT_TEXT>();
  rows[0].heading = "Other information";
  return rows;
}();

constexpr FieldDef kAfterPairs[] = {
    headed("Claims", {"education_amount_eligible", FT_TEXT,
                      "Box 105 is for a program that qualifies for the education amount", "", 1, ST_MARK}),
    {"income_tax_withheld", FT_TEXT, "Income tax was withheld on the amounts of this slip", "", 1, ST_MARK},
    {"amount_tax_withheld", FT_MONEY, "Amount on which income tax was withheld", "", 1},
    {"SPP", FT_TEXT, "Box 016 is a Saskatchewan Pension Plan amount", "", 1, ST_MARK},
    {"no130", FT_TEXT, "Box 028 is claimed on a line other than line 130", "", 1, ST_MARK},
    {"death_of_spouse", FT_TEXT, "Amounts received on the death of a spouse", "", 1, ST_MARK},
    {"non_pension_tax", FT_MONEY, "Part of box 022 that is not tax on pension income", "", 1},
};

// The code boxes, filled through the pairs only: shown read-only.
constexpr FieldDef kCodeBoxes[] = {
    headed("Other information boxes", {"box014", FT_MONEY, "Box 014", "014", 1}),
    {"box026", FT_MONEY, "Eligible retiring allowances", "026", 1},
    {"box027", FT_MONEY, "Non-eligible retiring allowances", "027", 1},
    {"box028", FT_MONEY, "Other income", "028", 1},
    {"box030", FT_MONEY, "Patronage allocations", "030", 1},
    {"box032", FT_MONEY, "Registered pension plan contributions (past service)", "032", 1},
    {"box034", FT_MONEY, "Pension adjustment", "034", 1},
    {"box036", FT_MONEY, "Box 036", "036", 1},
    {"box040", FT_MONEY, "RESP accumulated income payments", "040", 1},
    {"box042", FT_MONEY, "RESP educational assistance payments", "042", 1},
    {"box046", FT_MONEY, "Charitable donations", "046", 1},
    {"box102", FT_MONEY, "Lump-sum payments: non-resident services transferred under paragraph 60(j)", "102", 1},
    {"box104", FT_MONEY, "Research grants", "104", 1},
    {"box105", FT_MONEY, "Scholarships, bursaries, fellowships, artists' project grants and prizes", "105", 1},
    {"box106", FT_MONEY, "Death benefits", "106", 1},
    {"box107", FT_MONEY, "Wage-loss replacement plan payments", "107", 1},
    {"box108", FT_MONEY, "Lump-sum payments from a registered pension plan that you cannot transfer", "108", 1},
    {"box109", FT_MONEY, "Periodic payments from an unregistered plan", "109", 1},
    {"box110", FT_MONEY, "Lump-sum payments accrued to December 31, 1971", "110", 1},
    {"box111", FT_MONEY, "Income averaging annuity contract payments", "111", 1},
    {"box115", FT_MONEY, "DPSP: shares", "115", 1},
    {"box116", FT_MONEY, "Medical travel assistance", "116", 1},
    {"box117", FT_MONEY, "Loan assistance", "117", 1},
    {"box118", FT_MONEY, "Medical premium benefits", "118", 1},
    {"box119", FT_MONEY, "Premiums paid to a group term life insurance plan", "119", 1},
    {"box122", FT_MONEY, "RESP accumulated income payments paid to other", "122", 1},
    {"box123", FT_MONEY, "Payments from a revoked DPSP", "123", 1},
    {"box124", FT_MONEY, "Board and lodging at special work sites", "124", 1},
    {"box125", FT_MONEY, "Disability benefits paid out of a superannuation or pension plan", "125", 1},
    {"box126", FT_MONEY, "Pre-1990 past service contributions while a contributor", "126", 1},
    {"box127", FT_MONEY, "Veterans' benefits", "127", 1},
    {"box129", FT_MONEY, "Tax deferred cooperative share", "129", 1},
    {"box130", FT_MONEY, "Apprenticeship incentive grant or completion grant", "130", 1},
    {"box131", FT_MONEY, "Registered disability savings plan", "131", 1},
    {"box132", FT_MONEY, "Wage Earner Protection Program", "132", 1},
    {"box133", FT_MONEY, "Variable pension benefits", "133", 1},
    {"box134", FT_MONEY, "Tax-free savings account taxable amount", "134", 1},
    {"box135", FT_MONEY, "Recipient-paid premiums for private health services plans", "135", 1},
    {"box136", FT_MONEY, "Federal income support for parents of murdered or missing children", "136", 1},
    {"box142", FT_MONEY, "Status Indian: eligible retiring allowances", "142", 1},
    {"box143", FT_MONEY, "Status Indian: non-eligible retiring allowances", "143", 1},
    {"box144", FT_MONEY, "Status Indian: other income", "144", 1},
    {"box146", FT_MONEY, "Status Indian: pension or superannuation", "146", 1},
    {"box148", FT_MONEY, "Status Indian: lump-sum payments", "148", 1},
    {"box150", FT_MONEY, "Labour adjustment benefits", "150", 1},
    {"box152", FT_MONEY, "SUBP qualified under the Income Tax Act", "152", 1},
    {"box154", FT_MONEY, "Cash award or prize from payer", "154", 1},
    {"box156", FT_MONEY, "Bankruptcy settlement", "156", 1},
    {"box158", FT_MONEY, "Lump-sum payments that you cannot transfer", "158", 1},
    {"box162", FT_MONEY, "Pre-1990 past service contributions while not a contributor", "162", 1},
    {"box180", FT_MONEY, "Lump-sum payments from a PRPP that you cannot transfer", "180", 1},
    {"box190", FT_MONEY, "Lump-sum payments from an unregistered plan", "190", 1},
    {"box194", FT_MONEY, "PRPP payments", "194", 1},
    {"box195", FT_MONEY, "Status Indian: PRPP payments", "195", 1},
    {"box196", FT_MONEY, "Tuition assistance for adult basic education", "196", 1},
};

// Working fields come first, then the page from top to bottom. A code in kCodes needs a "box" row
// in kCodeBoxes, and the two lists now match one for one.
constexpr auto kFields = joinFields(kWorking, kSlip, kPairRows, kAfterPairs, kCodeBoxes);

// Scholarship income above this is earned income.
constexpr double kScholarshipExemption = 500;

// One copy of the slip. trigger_cal turns the pairs into code boxes, and the other calculations
// sum or route those boxes into per-slip amounts. Two facts steer the routing: the death_of_spouse
// mark, and whether line301_line1 on WS is non-zero, which stands for being 65 or over. The class
// has no data members, so calculations pass amounts to each other only through fields.
class FormT4A : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  bool form_validate(FieldData& f) override;
  void Form_Change(FieldData& f) override;

  void trigger_cal() { foldPairs(*this, kPairs); }
  void SIN_cal() { sinBoxCal(*this); }

  void line104_cal() {
    // These boxes are left out of line130, so an amount is not counted as income twice. Box 104 is
    // expected net of expenses, as the advice in Form_Change tells the user.
    result(fv("box104") + fv("box107") + fv("box118") + fv("box119") + fv("box127") + fv("box132") + fv("box152") +
           fv("box156"));
  }
  // Pension income counts as such from 65 on.
  void line115_cal() {
    // The annuity boxes go to exactly one of three places: line115_1 if the spouse-death mark is
    // set, whatever the age; otherwise line115 from 65 on; otherwise line130. Box 024 at 4,000 and
    // box 133 at 1,000 put 5,000 in one of them. A change to one of these tests has to be made in
    // all three methods.
    if (ticked("death_of_spouse") || fv("line301_line1", "WS") == 0) return zero();
    result(annuities());
  }
  void line115_1_cal() {
    if (!ticked("death_of_spouse")) return zero();
    result(annuities());
  }
  void line125_cal() { result(fv("box131")); }
  void line130_cal() {
    double sum = fv("box018") + fv("box026") + fv("box027") + fv("box030") + fv("box040") + fv("box042") +
                 fv("box106") + fv("box109") + fv("box117");
    sum += fv("box123") + fv("box125") + fv("box129") + fv("box130") + fv("box134") + fv("box136") + fv("box150") +
           fv("box154");
    // The no130 mark takes box 028 out of this sum because the user claims it on another line.
    // Other results that read box 028, such as line5345, do not depend on the mark.
    if (!ticked("no130")) sum += fv("box028");
    // Under 65 the annuity boxes are other income, not pension income.
    if (!ticked("death_of_spouse") && fv("line301_line1", "WS") == 0) sum += annuities();
    result(sum);
  }
  void educationAmount_cal() {
    // The mark turns this field to 0, and the full box 105 passes when it is not set.
    // tuitionAssistance does the same with box 196.
    if (ticked("education_amount_eligible")) return zero();
    result(fv("box105"));
  }
  void tuitionAssistance_cal() {
    if (ticked("education_amount_eligible")) return zero();
    result(fv("box196"));
  }
  void earnedIncome_cal() {
    // Up to and including 500 the result is 0, so the subtraction below cannot go negative: box
    // 105 at 500 gives 0, and 2,000 gives 1,500. The mark gives 0 whatever the amount.
    if (ticked("education_amount_eligible") || fv("box105") <= kScholarshipExemption) return zero();
    result(fv("box105") - kScholarshipExemption);
  }
  void nonPensionAmount_cal() {
    // This has the same condition as the annuity part of line130, but it reports box 024 alone,
    // without boxes 133 and 194.
    if (fv("line301_line1", "WS") != 0 || ticked("death_of_spouse")) return zero();
    result(fv("box024"));
  }
  // The expression reads WS as the other methods do, but this field carries the FF_SPOUSE flag in
  // kWorking, the only one here that does. spouse_nonPensionAmount tests this stored value rather
  // than WS directly, so the two must not be merged.
  void spouse_line301_line1_cal() { result(fv("line301_line1", "WS")); }
  void spouse_nonPensionAmount_cal() {
    if (fv("spouse_line301_line1") != 0 || ticked("death_of_spouse")) return zero();
    result(fv("box024"));
  }
  void pension_tax_cal() {
    // Box 022 counts as tax on pension income only if the slip has a pension amount: box 016, or
    // annuities that reached line115 or line115_1. Under 65 the annuities go to line130 and do not
    // qualify by themselves.
    if (fv("box016") == 0 && fv("line115") == 0 && fv("line115_1") == 0) return zero();
    // The user's non-pension part is taken off and the result is held at 0: box 022 at 3,000 less
    // 500 gives 2,500, while 500 less 800 gives 0 rather than -300.
    if (fv("non_pension_tax") != 0) return result(std::max(0.0, fv("box022") - fv("non_pension_tax")));
    result(fv("box022"));
  }
  void line5345_cal() {
    double v = 0;
    // The sum needs both some tax in box 022 and the user's mark. Otherwise v stays 0.
    if (fv("box022") != 0 && ticked("income_tax_withheld"))
      for (const char* box : kWithheldOn) v += fv(box);
    // An amount typed by the user replaces the sum altogether, even without the mark or any tax in
    // box 022. If boxes 018 and 028 hold 1,000 and 400, the sum is 1,400, but a typed 900 gives
    // 900.
    result(fv("amount_tax_withheld") != 0 ? fv("amount_tax_withheld") : v);
  }
  void line6827_cal() { result(fv("box040")); }
  void line6828_cal() { result(fv("box040")); }
  void SPP_pension_cal() {
    // The Saskatchewan plan share is the whole of box 016 or nothing. A payer's slip that mixes
    // plans cannot be split here.
    if (!ticked("SPP")) return zero();
    result(fv("box016"));
  }

  // The boxes whose amounts bore the tax withheld (line 5345).
  static constexpr const char* kWithheldOn[] = {
      "box018", "box020", "box026", "box027", "box028", "box030", "box040", "box042", "box104", "box105",
      "box106", "box107", "box109", "box117", "box118", "box119", "box123", "box125", "box127", "box129",
      "box130", "box132", "box134", "box136", "box150", "box152", "box154", "box156"};

 private:
  // A mark is set when its field holds any text at all, so clearing the field is what unticks it.
  bool ticked(std::string_view f) const { return !ftext(f).empty(); }
  void zero() const { resultText("0"); }
  // The one definition of the annuity boxes, shared by line115, line115_1 and line130. A box added
  // here has to be added to the links of all three.
  double annuities() const { return fv("box024") + fv("box133") + fv("box194"); }
};

// Returning false refuses the entry, with the message set first to explain why. The two codes stay
// in kCodes and keep their boxes; only entry through a code field is refused.
bool FormT4A::form_validate(FieldData& f) {
  Engine& e = eng();
  const bool code = f.fieldName.starts_with("add_box") && f.fieldName.ends_with("_num");
  // The test reads the engine's validValue, not f.value, and compares text, so only the
  // three-digit forms match. A typed "14" passes here, but fills no box.
  if (code && (e.validValue == "014" || e.validValue == "036")) {
    e.setMsgBox("Don't enter box 014 or box 036. These boxes are used by CRA only.");
    return false;
  }
  return true;
}

void FormT4A::Form_Change(FieldData& f) {
  Engine& e = eng();
  const std::string& name = f.fieldName;
  // The non-zero test keeps the message from showing when the box is cleared or set to 0.
  if (name == "box020" && f.numValue != 0)
    e.MsgBox("You need to use form T2125 to calculate your net commission income.");
  if (name == "box048" && f.numValue != 0)
    e.MsgBox("You need to use form T2125 to calculate your net business/commission income.");
  // From here on only the code fields of the pairs matter. The checks for boxes 020 and 048 have
  // to stand above this return, or they would never run.
  if (!(name.starts_with("add_box") && name.ends_with("_num"))) return;
  struct Advice {
    const char* code;
    const char* text;
  };
  // Static and constexpr, so the table is not rebuilt on each change. To advise on another code,
  // add a row; the loop below needs no change.
  static constexpr Advice kAdvice[] = {
      {"028", "If the amount of box 028 has been claimed on a line of T1 other than 130, check the flag below."},
      {"030",
       "Do not enter box 030 if it was for goods or services you consumed and for which you cannot deduct the cost "
       "when you calculate your income."},
      {"104", "Subtract your expenses from the grant you received and enter the net amount in box 104."},
      {"105",
       "If you received the amount in box 105 (other than an artist's project grant) for a program for which you can "
       "claim the education amount for this tax year, you can claim some deduction for the income.\n\nTo claim the "
       "deduction, check box Education Amount Eligible."},
      {"106",
       "You may be able to exclude up to $10,000 from income. The total tax-free amount for all years cannot be more "
       "than $10,000.\nEnter in box 106 death benefits exceed the tax-free amount."},
      {"107",
       "Enter in box 107 the amount you received, minus contributions you made to the plan after 1967, if you did "
       "not use them on a previous year's return."},
      {"135", "Please add form MEDICAL to enter the medical expenses."},
  };
  // Codes are compared as text, leading zero included. The loop does not stop at a match, so two
  // rows with the same code would show two messages; the codes here are all different.
  for (const Advice& a : kAdvice)
    if (f.value == a.code) e.MsgBox(a.text);
}

class FormT4As : public FormTypeOf<FormT4A> {
 public:
  using FormTypeOf::FormTypeOf;
  // Each row lists what the matching calculation reads, marks as well as amounts. annuities()
  // hides three boxes, so rows that depend on it spell out box024, box133 and box194.
  void add_cal_srcs() override {
    declareSinBox(*this, "SIN");
    declarePairLinks(*this, kPairs);
    links("line104", {"box104", "box107", "box118", "box119", "box127", "box132", "box152", "box156"});
    links("line115", {"death_of_spouse", "WS+line301_line1", "box024", "box133", "box194"});
    links("line115_1", {"death_of_spouse", "box024", "box133", "box194"});
    links("line125", {"box131"});
    // The marks no130 and death_of_spouse and the WS line are sources too, since each of them
    // moves amounts in or out of the sum.
    links("line130",
          {"box018", "box026", "box027", "box030",          "box040",           "box042", "box106", "box109",
           "box117", "box123", "box125", "box129",          "box130",           "box134", "box136", "box150",
           "box154", "box028", "no130",  "death_of_spouse", "WS+line301_line1", "box024", "box133", "box194"});
    links("educationAmount", {"education_amount_eligible", "box105"});
    links("tuitionAssistance", {"education_amount_eligible", "box196"});
    links("earnedIncome", {"education_amount_eligible", "box105"});
    links("nonPensionAmount", {"WS+line301_line1", "death_of_spouse", "box024"});
    links("spouse_line301_line1", {"WS+line301_line1"});
    links("spouse_nonPensionAmount", {"spouse_line301_line1", "death_of_spouse", "box024"});
    links("pension_tax", {"box016", "line115", "line115_1", "non_pension_tax", "box022"});
    // The loop takes its boxes from the same list that line5345_cal sums, so the two cannot drift
    // apart; this is why kWithheldOn is public. line5345 is linked many times over, which relies
    // on links() adding to earlier sources.
    for (const char* box : FormT4A::kWithheldOn) links("line5345", {box});
    links("line5345", {"box022", "income_tax_withheld", "amount_tax_withheld"});
    links("line6827", {"box040"});
    links("line6828", {"box040"});
    links("SPP_pension", {"SPP", "box016"});
  }
};

// Built once on the first call and shared by all copies. CRATDDHTML and AFRMsg are the two working
// fields with no calculation here. line115 and line115_1 stand before pension_tax, which reads
// them.
const CalcTable& FormT4A::calcTable() const {
  static const CalcTable t = {
      CALC(FormT4A, trigger),
      CALC(FormT4A, SIN),
      CALC(FormT4A, line104),
      CALC(FormT4A, line115),
      CALC(FormT4A, line115_1),
      CALC(FormT4A, line125),
      CALC(FormT4A, line130),
      CALC(FormT4A, educationAmount),
      CALC(FormT4A, tuitionAssistance),
      CALC(FormT4A, earnedIncome),
      CALC(FormT4A, nonPensionAmount),
      CALC(FormT4A, spouse_line301_line1),
      CALC(FormT4A, spouse_nonPensionAmount),
      CALC(FormT4A, pension_tax),
      CALC(FormT4A, line5345),
      CALC(FormT4A, line6827),
      CALC(FormT4A, line6828),
      CALC(FormT4A, SPP_pension),
  };
  return t;
}

}  // namespace

// It is the FormT4As type, which holds the links, that is registered under the name "T4A", not the
// single copy FormT4A.
QBL_REGISTER_FORM("T4A", FormT4As);

}  // namespace qbl
