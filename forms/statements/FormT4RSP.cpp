// Form "T4RSP": registered retirement savings plan slip, one copy per slip.
// Each copy sorts its amounts into the return's lines: annuity payments as
// pension or other income by age, a spousal plan's withdrawals for form T2205,
// and a negative box 28 as a deduction.
#include <algorithm>

#include "forms/formkit.h"
#include "forms/statements/slipkit.h"

namespace qbl {
namespace {

// Sorts one retirement savings slip into income, deduction and pension amounts. Box 24's "yes"
// mark decides whether withdrawals stay in line129 or move to line129_1, the sign of box 28
// decides between income and deduction, and the worksheet's age line together with death_of_spouse
// places box 16. Some results feed others: pension_tax reads the two pension amounts, and
// spouse_nonPensionAmount reads spouse_line301_line1. The links in add_cal_srcs follow those
// chains and must change along with the methods.
constexpr FieldDef kFields[] = {
    {"CRATDDHTML", FT_TEXT},
    {"line129", FT_MONEY, "RRSP income", "129"},
    {"line129_1", FT_MONEY, "Spousal plan: boxes 20, 22 and 26", "129"},
    {"line232", FT_MONEY, "Other deductions", "232"},
    {"pensionAmount", FT_MONEY, "Annuity payments that qualify for the pension amount", "314"},
    {"pensionAmount1", FT_MONEY, "Annuity payments received on the death of a spouse", "314"},
    {"nonPensionAmount", FT_MONEY, "Annuity payments that do not qualify for the pension amount", "129"},
    {"pension_tax", FT_MONEY, "Tax deducted on eligible pension income"},
    {"spouse_line301_line1", FT_MONEY, "", "", 0, 0, -1, nullptr, FF_SPOUSE},
    {"spouse_nonPensionAmount", FT_MONEY},
    {"AFRMsg", FT_TEXT},

    headed("Slip", {"year", FT_TEXT, "Year", "", 1}),
    {"box16", FT_MONEY, "Annuity payments", "16", 1},
    {"box18", FT_MONEY, "Refund of premiums", "18", 1},
    {"box20", FT_MONEY, "Refund of excess contributions", "20", 1},
    {"box22", FT_MONEY, "Withdrawal and commutation payments", "22", 1},
    {"box25", FT_MONEY, "LLP withdrawal", "25", 1},
    {"box26", FT_MONEY, "Amounts deemed received on deregistration", "26", 1},
    {"box28", FT_MONEY, "Other income or deductions", "28", 1, ST_NEGATIVE},
    {"box30", FT_MONEY, "Income tax deducted", "30", 1},
    {"box34", FT_MONEY, "Amounts deemed received on death", "34", 1},
    {"box27", FT_MONEY, "HBP withdrawal", "27", 1},
    {"box35", FT_MONEY, "Transfers on breakdown of marriage or common-law partnership", "35", 1},
    choice("box24", {"box24_yes", FT_TEXT, "Spousal or common-law partner contributor: yes", "24", 1, ST_MARK}),
    choice("box24", {"box24_no", FT_TEXT, "Spousal or common-law partner contributor: no", "24", 1, ST_MARK}),
    {"box36", FT_SIN, "Spouse's or common-law partner's SIN", "36", 1},
    headed("Recipient and payer",
           {"recipient_last_name", FT_TEXT, "Recipient's last name", "", 1, ST_NAME}),
    {"recipient_first_name", FT_TEXT, "Recipient's first name", "", 1, ST_NAME},
    {"recipient_initials", FT_TEXT, "Recipient's initials", "", 1},
    {"box12", FT_SIN, "Social insurance number", "12", 1},
    {"box14", FT_TEXT, "Contract number", "14", 1},
    {"box60", FT_TEXT, "Name of payer (issuer) of plan", "60", 1},
    {"box61", FT_TEXT, "Payer's account number", "61", 1},
    {"box40", FT_MONEY, "Tax-paid amount", "40", 1},
    headed("Annuitant",
           {"death_of_spouse", FT_TEXT, "Amounts received on the death of a spouse", "", 1, ST_MARK}),
};

class FormT4RSP : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  void Form_Change(FieldData& f) override;

  void box12_cal() { sinBoxCal(*this); }
  // The spouse's SIN as entered on "ID": a SIN is text (a leading 0 stays).
  void box36_cal() { resultText(ftext("spouse_SIN", "ID")); }
  void line129_cal() {
    // Only a positive box 28 is income. The max stops a negative one from lowering the withdrawals
    // here as well as being deducted in line232_cal: -200 adds 0 here and gives 200 there.
    double v = std::max(0.0, fv("box28"));
    // A spousal plan's withdrawals go to form T2205 instead.
    if (ftext("box24_yes").empty()) v += fv("box20") + fv("box22") + fv("box26");
    result(v);
  }
  // Complements line129_cal, so boxes 20, 22 and 26 count in one of the two and never in both.
  // With box 20 at 100, box 22 at 500, box 26 at 0 and box 28 at 50, an empty box24_yes gives
  // line129 650 and this field 0; a marked one gives 50 and 600.
  void line129_1_cal() {
    if (ftext("box24_yes").empty())
      resultText("0");
    else
      result(fv("box20") + fv("box22") + fv("box26"));
  }
  // A negative box 28 is a deduction.
  void line232_cal() {
    if (fv("box28") < 0)
      result(-fv("box28"));
    else
      resultText("0");
  }
  // Box 16 goes to exactly one of the three: 65 or older, on the death of a
  // spouse (any age), or under 65.
  void pensionAmount_cal() {
    // A nonzero worksheet line stands for the age condition. The death_of_spouse mark comes before
    // age: once it is filled, this field and nonPensionAmount are both 0 and pensionAmount1 holds
    // box 16.
    if (fv("line301_line1", "WS") != 0 && ftext("death_of_spouse").empty())
      result(fv("box16"));
    else
      resultText("0");
  }
  void pensionAmount1_cal() {
    if (ftext("death_of_spouse").empty())
      resultText("0");
    else
      result(fv("box16"));
  }
  void nonPensionAmount_cal() {
    // The age test is the exact opposite of the one in pensionAmount_cal. With box 16 at 4000, the
    // worksheet line at 0 and no mark, this field gets 4000 and the other two get 0; changing one
    // test alone would drop or double the 4000.
    if (fv("line301_line1", "WS") == 0 && ftext("death_of_spouse").empty())
      result(fv("box16"));
    else
      resultText("0");
  }
  void pension_tax_cal() {
    // Box 30 is taken whole as soon as either pension amount is nonzero, with no proration against
    // the slip's other income. An empty box 16 makes both amounts 0, and so the tax too.
    if (fv("pensionAmount") != 0 || fv("pensionAmount1") != 0)
      result(fv("box30"));
    else
      resultText("0");
  }
  void spouse_line301_line1_cal() { result(fv("line301_line1", "WS")); }
  // Follows the rule of nonPensionAmount_cal, except that the age condition comes from
  // spouse_line301_line1 on the slip instead of directly from the worksheet.
  void spouse_nonPensionAmount_cal() {
    if (fv("spouse_line301_line1") == 0 && ftext("death_of_spouse").empty())
      result(fv("box16"));
    else
      resultText("0");
  }
};

class FormT4RSPs : public FormTypeOf<FormT4RSP> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    declareSinBox(*this, "box12");
    links("box36", {"ID+spouse_SIN"});
    links("line129", {"box24_yes", "box20", "box22", "box26", "box28"});
    links("line129_1", {"box24_yes", "box20", "box22", "box26"});
    links("line232", {"box28"});
    links("pensionAmount", {"WS+line301_line1", "death_of_spouse", "box16"});
    links("pensionAmount1", {"death_of_spouse", "box16"});
    // Boxes and marks are not repeated here: a change in box 16 reaches pension_tax through the
    // two pension amounts, which have box 16 among their own sources.
    links("pension_tax", {"pensionAmount", "pensionAmount1", "box30"});
    links("nonPensionAmount", {"WS+line301_line1", "death_of_spouse", "box16"});
    links("spouse_nonPensionAmount", {"spouse_line301_line1", "death_of_spouse", "box16"});
    links("spouse_line301_line1", {"WS+line301_line1"});
  }
};

void FormT4RSP::Form_Change(FieldData& f) {
  // Runs for every changed field, ahead of the messages. The two box 24 marks share the choice
  // group "box24", and the calculations read only box24_yes.
  keepChoice(f);
  if (f.fieldName == "box24_yes" && !f.value.empty())
    eng().MsgBox(
        "Your spouse or common-law partner may have to include in income part or all of the amounts in boxes 20, 22, "
        "or 26.\nUse form T2205 to calculate the income.");
  // Any nonzero amount brings up the message, while setting the box back to 0 stays silent. Box 34
  // enters none of the calculations here.
  if (f.fieldName == "box34" && f.numValue != 0)
    eng().MsgBox(
        "The amount reported on the deceased annuitant's final return may be reduced.\nFor more information, refer to "
        "CRA Guide T4040, RRSPs and Other Registered Plans for Retirement.");
}

const CalcTable& FormT4RSP::calcTable() const {
  // A _cal method takes part only through its entry here; the macro is given the class and the
  // field name without the _cal ending.
  static const CalcTable t = {
      CALC(FormT4RSP, box12),
      CALC(FormT4RSP, box36),
      CALC(FormT4RSP, line129),
      CALC(FormT4RSP, line129_1),
      CALC(FormT4RSP, line232),
      CALC(FormT4RSP, pensionAmount),
      CALC(FormT4RSP, pensionAmount1),
      CALC(FormT4RSP, nonPensionAmount),
      CALC(FormT4RSP, pension_tax),
      CALC(FormT4RSP, spouse_line301_line1),
      CALC(FormT4RSP, spouse_nonPensionAmount),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T4RSP", FormT4RSPs);

}  // namespace qbl
