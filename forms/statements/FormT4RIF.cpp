// Form "T4RIF": registered retirement income fund slip, one copy per slip. Each
// copy sorts its amounts into the return's lines: pension or other income by
// the person's age, a spousal fund's amounts for form T2205, a deceased
// annuitant's fund, and a negative box 22 as a deduction.
#include "forms/formkit.h"
#include "forms/statements/slipkit.h"

namespace qbl {
namespace {

// Turns one slip's boxes into amounts for the return's lines. The table lists the calculated
// fields first and the slip's own boxes after them. Each _cal method reads fields by name and
// stores its answer with result or resultText, while the calc table ties methods to fields and
// add_cal_srcs names their sources. The texts in box26, deceased_RRIF and death_of_spouse steer
// the sorting, each tested only for being empty or not. A new calculated field needs a row, a
// method, a calc entry and its links.
constexpr FieldDef kFields[] = {
    {"CRATDDHTML", FT_TEXT},
    {"box16_1", FT_MONEY, "Spousal fund: box 16", "16"},
    {"box20_1", FT_MONEY, "Spousal fund: box 20", "20"},
    {"box24_1", FT_MONEY, "Spousal fund: box 24", "24"},
    {"line130", FT_MONEY, "Other income", "130"},
    {"line1301", FT_MONEY, "Pension income received on the death of a spouse", "115"},
    {"line1302", FT_MONEY, "Pension or other income by age", "115"},
    {"line232", FT_MONEY, "Other deductions", "232"},
    {"line5345", FT_MONEY, "Other income with income tax withheld", "5345"},
    {"pension_tax", FT_MONEY, "Tax deducted on eligible pension income"},
    {"AFRMsg", FT_TEXT},

    headed("Slip", {"year", FT_TEXT, "Year", "", 1}),
    {"income_tax_withheld", FT_TEXT, "Income tax was withheld on box 22", "", 1, ST_MARK},
    {"box16", FT_MONEY, "Taxable amounts", "16", 1},
    {"box18", FT_MONEY, "Amounts deemed received on death", "18", 1},
    {"box20", FT_MONEY, "Amounts deemed received on deregistration", "20", 1},
    {"box22", FT_MONEY, "Other income or deductions", "22", 1, ST_NEGATIVE},
    {"box24", FT_MONEY, "Excess amount", "24", 1},
    {"box26", FT_TEXT, "Spouse's or common-law partner's SIN (spousal fund)", "26", 1},
    {"box28", FT_MONEY, "Income tax deducted", "28", 1},
    {"box30_year", FT_TEXT, "Date of death: year", "30", 1},
    {"box30_month", FT_TEXT, "Date of death: month", "30", 1},
    {"box30_day", FT_TEXT, "Date of death: day", "30", 1},
    {"box35", FT_MONEY, "Transfers on breakdown of marriage or common-law partnership", "35", 1},
    {"box32", FT_SIN, "Deceased annuitant's SIN", "32", 1},
    headed("Recipient and payer", {"box12", FT_SIN, "Social insurance number", "12", 1}),
    {"box14", FT_TEXT, "Contract number", "14", 1},
    {"box60", FT_TEXT, "Name of payer (issuer) of fund", "60", 1},
    {"box61", FT_TEXT, "Payer's account number", "61", 1},
    {"box36", FT_MONEY, "Amount in box 36", "36", 1},
    {"recipient_first_name", FT_TEXT, "Recipient's first name", "", 1, ST_NAME},
    {"recipient_last_name", FT_TEXT, "Recipient's last name", "", 1, ST_NAME},
    {"recipient_initials", FT_TEXT, "Recipient's initials", "", 1},
    headed("Annuitant", {"death_of_spouse", FT_TEXT, "Amounts received on the death of a spouse", "", 1, ST_MARK}),
    {"deceased_RRIF", FT_TEXT, "Fund of a deceased annuitant", "", 1, ST_MARK},
};

class FormT4RIF : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  void Form_Change(FieldData& f) override;

  void box12_cal() { sinBoxCal(*this); }
  // A spousal fund's amounts go to form T2205.
  void box16_1_cal() { spousal("box16"); }
  void box20_1_cal() { spousal("box20"); }
  void box24_1_cal() { spousal("box24"); }
  // A positive box 22 lands in exactly one of line130, line1301 and line1302. Without the
  // deceased_RRIF mark it is this one; with the mark, death_of_spouse picks line1301 when filled
  // and line1302 when empty. Changing one condition means checking the other two, or the amount is
  // counted twice or lost.
  void line130_cal() {
    if (ftext("deceased_RRIF").empty() && fv("box22") > 0)
      result(fv("box22"));
    else
      resultText("0");
  }
  void line1301_cal() {
    if (!ftext("deceased_RRIF").empty() && !ftext("death_of_spouse").empty() && fv("box22") > 0)
      result(fv("box22"));
    else
      resultText("0");
  }
  void line1302_cal() {
    // Boxes 16 and 20 count here only while box26 is empty, because box16_1 and box20_1 take them
    // once it is filled. With box 16 at 1000, box 20 at 200, box 22 at 50 and only deceased_RRIF
    // marked, the result is 1250; filling box26 leaves 50.
    double v = ftext("box26").empty() ? fv("box16") + fv("box20") : 0;
    if (!ftext("deceased_RRIF").empty() && ftext("death_of_spouse").empty() && fv("box22") > 0) v += fv("box22");
    result(v);
  }
  // A negative box 22 is a deduction.
  void line232_cal() {
    // The sign is turned, so -300 gives a deduction of 300. Zero fails this test and the positive
    // tests above, so it adds to no line.
    if (fv("box22") < 0)
      result(-fv("box22"));
    else
      resultText("0");
  }
  void line5345_cal() {
    // Box 28 serves only as a condition; the amount stored is box 22.
    if (fv("box28") != 0 && !ftext("income_tax_withheld").empty())
      result(fv("box22"));
    else
      resultText("0");
  }
  // The tax deducted goes with the pension amounts to form T1032 when they
  // pass the amounts transferred out of the fund.
  void pension_tax_cal() {
    // Any nonzero value on the worksheet line counts as the age condition being met. Without it
    // line1302 is left out of the test below, while line1301 counts at any age.
    const bool older = fv("line301_line1", "WS") != 0;
    const double p2 = fv("line1302");
    const double p1 = fv("line1301");
    const bool pension = (older && p2 != 0) || p1 != 0;
    // The whole of box 28 is taken or none of it. With the age condition met, line1302 at 1000,
    // line1301 at 0 and line314_line4 at 400, 1000 passes 400 and box 28 is stored; an equal
    // amount does not pass. The pension flag keeps the result at 0 when there is no pension
    // amount, even against a negative line314_line4.
    result(pension && (older ? p2 : 0.0) + p1 > fv("line314_line4", "WS") ? fv("box28") : 0.0);
  }

 private:
  // The test is the opposite of the one in line1302_cal, which keeps boxes 16 and 20 from counting
  // in both places.
  void spousal(const char* box) {
    if (ftext("box26").empty())
      result(0);
    else
      result(fv(box));
  }
};

class FormT4RIFs : public FormTypeOf<FormT4RIF> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    declareSinBox(*this, "box12");
    links("box16_1", {"box26", "box16"});
    links("box20_1", {"box26", "box20"});
    links("box24_1", {"box26", "box24"});
    links("line130", {"deceased_RRIF", "box22"});
    links("line1301", {"deceased_RRIF", "death_of_spouse", "box22"});
    links("line1302", {"box26", "box16", "box20", "deceased_RRIF", "death_of_spouse", "box22"});
    // line1301 and line1302 are results themselves, so a change in box 22 gets here through them.
    // The WS+ prefix names the fields that the method reads from "WS".
    links("pension_tax", {"WS+line301_line1", "line130", "line1301", "line1302", "box28", "WS+line314_line4"});
    links("line232", {"box22"});
    links("line5345", {"box28", "box22", "income_tax_withheld"});
  }
};

void FormT4RIF::Form_Change(FieldData& f) {
  if (f.fieldName == "box26" && !f.value.empty())
    eng().MsgBox(
        "Your spouse or common-law partner may have to include in income part or all of the amounts in boxes 20 or "
        "24.\nUse form T2205 to calculate the income.");
}

const CalcTable& FormT4RIF::calcTable() const {
  // Built once, on the first call, and shared by all slips of this type, so the returned reference
  // stays valid.
  static const CalcTable t = {
      CALC(FormT4RIF, box12),   CALC(FormT4RIF, box16_1),  CALC(FormT4RIF, box20_1),
      CALC(FormT4RIF, box24_1), CALC(FormT4RIF, line130),  CALC(FormT4RIF, line1301),
      CALC(FormT4RIF, line1302), CALC(FormT4RIF, line232), CALC(FormT4RIF, line5345),
      CALC(FormT4RIF, pension_tax),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T4RIF", FormT4RIFs);

}  // namespace qbl
