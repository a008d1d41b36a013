// Form "T5": investment income slip, one copy per slip. A slip held with the
// spouse counts only this person's share, and a copy split into the spouse's
// return repeats every edit there.
#include <string>

#include "forms/formkit.h"
#include "forms/statements/slipkit.h"

namespace qbl {
namespace {

// Gathers an investment slip's boxes, including those entered as code and amount pairs, into the
// fields that the return uses. trigger_cal folds the pairs into their boxes and may move an
// annuity from box 19 to box 191; trigger1_cal then spreads foreign income and tax over country
// slots, and line174_cal adds up three boxes. Both triggers write straight into other fields, so
// those fields have no calc entries of their own. Form_Change repeats edits on the spouse's linked
// copy, except for the percentage, which belongs to each person.
constexpr const char* kCodes[] = {"14", "15", "16", "17-104", "17-121", "17-135",
                                  "19", "20", "30", "40",     "41",     "191"};
// Shared by foldPairs and declarePairLinks, so the calculation and its sources use the same codes.
// The 3 has to agree with pairRows<3> and with the three add_box names in Form_Change. Each code
// in the list has a field in kTop named "box" plus the code, such as box17-104.
constexpr SlipPairs kPairs{3, true, kCodes};

// Foreign amounts kept by the country the slip's foreign_country names.
constexpr const char* kForeignBoxes[] = {"box15", "box16"};
// Has to agree with the country rows in kTop, numbered 0 to 4 for each of the two boxes.
// trigger1_cal uses the looked-up fields without a null check, so a higher count needs new rows
// first.
constexpr int kCountries = 5;

constexpr const char* kPayerName = "Payer's name and address";
constexpr const char* kRecipientName = "Recipient's name and address";

// The trigger and trigger1 rows exist to give their methods a place in the calculation: those
// methods fill other fields and store no result of their own.
constexpr FieldDef kTop[] = {
    {"CRATDDHTML", FT_TEXT},
    {"trigger", FT_MONEY},
    // The boxes of the other-information area: filled only through the pairs.
    headed("Other information (from the boxes and amounts below)",
           {"box14", FT_MONEY, "Other income from Canadian sources", "14", 1, ST_SHARE}),
    {"box15", FT_MONEY, "Foreign income", "15", 1, ST_SHARE},
    {"box16", FT_MONEY, "Foreign tax paid", "16", 1, ST_SHARE},
    {"box17-104", FT_MONEY, "Royalties from Canadian sources: employment income (code 104)", "17", 1, ST_SHARE},
    {"box17-121", FT_MONEY, "Royalties from Canadian sources: investment income (code 121)", "17", 1, ST_SHARE},
    {"box17-135", FT_MONEY, "Royalties from Canadian sources: business income (code 135)", "17", 1, ST_SHARE},
    {"box19", FT_MONEY, "Accrued income: annuities", "19", 1, ST_SHARE},
    {"box191", FT_MONEY, "Annuities received on the death of a spouse", "19", 1, ST_SHARE},
    {"box20", FT_MONEY, "Amount eligible for resource allowance deduction", "20", 1},
    {"box30", FT_MONEY, "Other information (code 30)", "30", 1, ST_SHARE},
    {"box40", FT_MONEY, "Other information (code 40)", "40", 1, ST_SHARE},
    {"box41", FT_MONEY, "Other information (code 41)", "41", 1, ST_SHARE},
    {"line174", FT_MONEY},
    {"trigger1", FT_MONEY},
    {"box15_country0", FT_MONEY}, {"box15_country1", FT_MONEY}, {"box15_country2", FT_MONEY},
    {"box15_country3", FT_MONEY}, {"box15_country4", FT_MONEY},
    {"box16_country0", FT_MONEY}, {"box16_country1", FT_MONEY}, {"box16_country2", FT_MONEY},
    {"box16_country3", FT_MONEY}, {"box16_country4", FT_MONEY},
    {"percentage_internal", FT_PERCENT, "", "", 0, 0, 2, "100"},
    {"AFRMsg", FT_TEXT},
    headed("Slip", {"year", FT_TEXT, "Year", "", 1}),
    headed("Dividends and interest", {"box24", FT_MONEY, "Actual amount of eligible dividends", "24", 1, ST_SHARE}),
    {"box25", FT_MONEY, "Taxable amount of eligible dividends", "25", 1, ST_SHARE},
    {"box26", FT_MONEY, "Dividend tax credit for eligible dividends", "26", 1, ST_SHARE},
    {"box10", FT_MONEY, "Actual amount of dividends other than eligible dividends", "10", 1, ST_SHARE},
    {"box11", FT_MONEY, "Taxable amount of dividends other than eligible dividends", "11", 1, ST_SHARE},
    {"box12", FT_MONEY, "Dividend tax credit for dividends other than eligible dividends", "12", 1, ST_SHARE},
    {"box13", FT_MONEY, "Interest from Canadian sources", "13", 1, ST_SHARE},
    {"box18", FT_MONEY, "Capital gains dividends", "18", 1, ST_SHARE_NEGATIVE},
    headed("Recipient", {"box21", FT_TEXT, "Report code", "21", 1}),
    {"box22", FT_SIN, "Recipient identification number", "22", 1},
    {"box23", FT_TEXT, "Recipient type", "23", 1},
};

constexpr auto kPairRows = pairRows<3, FT_TEXT>();

constexpr FieldDef kBottom[] = {
    headed(kRecipientName, {"recipient_name1", FT_TEXT, kRecipientName, "", 1}),
    {"recipient_name2", FT_TEXT, kRecipientName, "", 1},
    {"recipient_name3", FT_TEXT, kRecipientName, "", 1},
    {"recipient_name4", FT_TEXT, kRecipientName, "", 1},
    {"recipient_name5", FT_TEXT, kRecipientName, "", 1},
    {"recipient_name6", FT_TEXT, kRecipientName, "", 1},
    {"recipient_name7", FT_TEXT, kRecipientName, "", 1},
    {"recipient_name8", FT_TEXT, kRecipientName, "", 1},
    {"recipient_name9", FT_TEXT, kRecipientName, "", 1},
    {"recipient_name10", FT_TEXT, kRecipientName, "", 1},
    headed(kPayerName, {"payer_name1", FT_TEXT, kPayerName, "", 1}),
    {"payer_name2", FT_TEXT, kPayerName, "", 1},
    {"payer_name3", FT_TEXT, kPayerName, "", 1},
    {"payer_name4", FT_TEXT, kPayerName, "", 1},
    {"payer_name5", FT_TEXT, kPayerName, "", 1},
    {"payer_name6", FT_TEXT, kPayerName, "", 1},
    {"payer_name7", FT_TEXT, kPayerName, "", 1},
    {"payer_name8", FT_TEXT, kPayerName, "", 1},
    {"payer_name9", FT_TEXT, kPayerName, "", 1},
    {"payer_name10", FT_TEXT, kPayerName, "", 1},
    headed("Account", {"box27", FT_TEXT, "Foreign currency", "27", 1}),
    {"box28", FT_TEXT, "Transit: payer", "28", 1},
    {"box29", FT_TEXT, "Recipient account number", "29", 1},
    headed("Your share and foreign income",
           {"death_of_spouse", FT_TEXT, "Annuity received on the death of a spouse", "", 1}),
    {"foreign_country", FT_NUMBER, "Foreign country (0 to 4) of this slip's foreign income", "", 1},
    {"percentage", FT_PERCENT, "Your percentage", "", 1, ST_SHARE_PERCENT, 2},
};

// Joined at compile time into one table, with the pair rows between the slip's boxes and the name
// and address rows. The table has static storage, so the span returned by fieldTable stays valid.
constexpr auto kFields = joinFields(kTop, kPairRows, kBottom);

class FormT5 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  bool form_validate(FieldData& f) override { return jointShareValid(*this, f); }

  void Form_Change(FieldData& f) override {
    if (f.fieldName == "foreign_country" && f.numValue != 0)
      eng().MsgBox("Don't designate foreign country if you only have foreign income from one country.");
    // Without a linked copy there is nothing to repeat. The messages before and after this block
    // do not depend on it.
    if (spouseForm) {
      // The linked copy holds the same slip; only the share is each person's own.
      if (f.fieldName == "percentage") {
        eng().MsgBox("You might need to adjust the percentage of corresponding T5 in your spousal return as well.");
      } else if (FieldData* theirs = spouseForm->field(f.fieldName)) {
        // Passes on the displayed text. A field that the linked copy doesn't have gives null above
        // and is skipped.
        theirs->setFieldValue(f.dispValue);
      }
    }
    // These are the code halves of the three pairs. The message appears only for the business
    // royalty code, not for 17-104 or 17-121.
    if ((f.fieldName == "add_box1_num" || f.fieldName == "add_box2_num" || f.fieldName == "add_box3_num") &&
        f.value == "17-135")
      eng().MsgBox("You need to use form T2125 to claim your royalties that have expenses associated with them.");
  }

  // The person's share as a percentage; nothing entered counts in full.
  void percentage_internal_cal() {
    // The entry is held as a fraction and the result as a percentage: 0.25 becomes 25, and 0
    // becomes 100.
    const double p = fv("percentage");
    result(p == 0 ? 100 : p * 100);
  }
  void box22_cal() { sinBoxCal(*this); }
  // An annuity received on the death of a spouse is pension income (box 191)
  // rather than investment income (box 19).
  void trigger_cal() {
    // Has to come first, since the pairs are what fill box 19, and the move below works on the
    // folded amount.
    foldPairs(*this, kPairs);
    if (ftext("death_of_spouse").empty()) return;
    FieldData* box19 = field("box19");
    // A copy of the text, not a reference, so that the stores below cannot change it before it is
    // used.
    const std::string whole = box19->value;
    // With nothing in box 19, leaving here keeps box 191 as it is; going on would overwrite it
    // with a zero amount.
    if (leadingNumber(whole) == 0) return;
    field("box191")->setFieldValue(whole);
    // The amount is moved, not copied. A box 19 of 800 ends as 800 in box 191 and 0 here, so it is
    // not counted as both kinds of income.
    box19->setFieldValue("0");
  }
  // Each country's slot is stored once, with what it ends up holding: a
  // store carries its change to the foreign tax credit, which goes over
  // every slip.
  void trigger1_cal() {
    // The cast drops any fraction. For a number outside 0 to 4 no slot matches in the inner loop,
    // and all five are set to 0.
    const int k = static_cast<int>(fv("foreign_country"));
    for (const char* box : kForeignBoxes) {
      const std::string amount = k >= 0 && k < kCountries ? formatF(fv(box)) : std::string();
      // All the slots are written on each run, so changing the country also clears the slot used
      // before. With country 2 and box 15 at 300, box15_country2 gets 300 and the other four get
      // 0.
      for (int i = 0; i < kCountries; ++i)
        field(std::string(box) + "_country" + std::to_string(i))->setFieldValue(i == k ? amount : "0");
    }
  }
  // Box 18 is entered directly, while boxes 40 and 41 are filled through the pairs, so this result
  // also depends on trigger_cal having run.
  void line174_cal() { result(fv("box18") + fv("box40") + fv("box41")); }
};

class FormT5s : public FormTypeOf<FormT5> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    declareSinBox(*this, "box22");
    // Two sources are added to those of the pairs. death_of_spouse decides the move in
    // trigger_cal, and percentage_internal is a result of percentage, so a new share arrives here
    // through that link.
    declarePairLinks(*this, kPairs, {"death_of_spouse", "percentage_internal"});
    links("trigger1", {"foreign_country", "box15", "box16"});
    // The slots are written by trigger1_cal, so trigger1 is their declared source; a form reading
    // a slot depends on the slip's boxes through it.
    for (const char* box : kForeignBoxes)
      for (int k = 0; k < kCountries; ++k) add_field_src(std::string(box) + "_country" + std::to_string(k), "trigger1");
    links("line174", {"box18", "box40", "box41"});
    links("percentage_internal", {"percentage"});
  }
};

const CalcTable& FormT5::calcTable() const {
  static const CalcTable t = {
      CALC(FormT5, percentage_internal), CALC(FormT5, box22),   CALC(FormT5, trigger),
      CALC(FormT5, trigger1),            CALC(FormT5, line174),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T5", FormT5s);

}  // namespace qbl
