// Form "T3": trust income slip, one copy per slip. A slip held with the spouse
// counts only this person's share, and a copy split into the spouse's return
// repeats every edit there.
#include <algorithm>
#include <string>

#include "forms/formkit.h"
#include "forms/statements/slipkit.h"

namespace qbl {
namespace {

// Each code has a field in kTop named "box" plus the code, such as box35 for "35". A code added
// here needs such a field as well.
constexpr const char* kCodes[] = {"22", "24", "25", "31", "33", "34", "35", "37", "38",
                                  "40", "41", "42", "43", "45", "46", "47", "48"};
// The 6 has to agree with pairRows<6> below, which makes the fields for the pairs. trigger_cal and
// the links both use this object, so they cover the same pairs.
constexpr SlipPairs kPairs{6, false, kCodes};

// Foreign amounts kept by the country the slip's foreign_country names.
constexpr const char* kForeignBoxes[] = {"box24", "box25", "box33", "box34"};
// Each foreign box has fields for countries 0 to 4 in kTop. Raising this number calls for the
// matching fields there, because trigger1_cal uses what field() returns without testing it.
constexpr int kCountries = 5;

// The rows without a label are working fields: the totals for the return, the amounts by country
// and the triggers whose calculations fill other fields.
constexpr FieldDef kTop[] = {
    {"CRATDDHTML", FT_TEXT},
    {"trigger", FT_MONEY},
    // The boxes of the other-information area: filled only through the pairs.
    headed("Other information (from the boxes and amounts below)",
           {"box22", FT_MONEY, "Lump-sum pension benefits", "22", 1}),
    {"box24", FT_MONEY, "Foreign business income", "24", 1, ST_SHARE},
    {"box25", FT_MONEY, "Foreign non-business income", "25", 1, ST_SHARE},
    {"box31", FT_MONEY, "Qualifying pension income", "31", 1},
    {"box33", FT_MONEY, "Foreign business income tax paid", "33", 1, ST_SHARE},
    {"box34", FT_MONEY, "Foreign non-business income tax paid", "34", 1, ST_SHARE},
    {"box35", FT_MONEY, "Eligible death benefits", "35", 1},
    {"box37", FT_MONEY, "Insurance segregated fund capital losses", "37", 1, ST_SHARE},
    {"box38", FT_MONEY, "Part XII.2 tax credit", "38", 1, ST_SHARE},
    {"box40", FT_MONEY, "Investment cost or expenditures", "40", 1},
    {"box41", FT_MONEY, "Investment tax credit", "41", 1},
    {"box42", FT_MONEY, "Amount resulting in cost base adjustment", "42", 1},
    {"box43", FT_MONEY, "Other credits", "43", 1},
    {"box45", FT_MONEY, "Other information (code 45)", "45", 1},
    {"box46", FT_MONEY, "Pension income qualifying for an eligible annuity for a minor", "46", 1},
    {"box47", FT_MONEY, "Retiring allowance qualifying for transfer to an RPP or RRSP", "47", 1},
    {"box48", FT_MONEY, "Eligible amount of charitable donations", "48", 1},
    {"line130", FT_MONEY},
    {"line176", FT_MONEY},
    {"line107", FT_MONEY},
    {"line110", FT_MONEY},
    {"trigger1", FT_MONEY},
    {"box24_country0", FT_MONEY}, {"box24_country1", FT_MONEY}, {"box24_country2", FT_MONEY},
    {"box24_country3", FT_MONEY}, {"box24_country4", FT_MONEY},
    {"box25_country0", FT_MONEY}, {"box25_country1", FT_MONEY}, {"box25_country2", FT_MONEY},
    {"box25_country3", FT_MONEY}, {"box25_country4", FT_MONEY},
    {"box33_country0", FT_MONEY}, {"box33_country1", FT_MONEY}, {"box33_country2", FT_MONEY},
    {"box33_country3", FT_MONEY}, {"box33_country4", FT_MONEY},
    {"box34_country0", FT_MONEY}, {"box34_country1", FT_MONEY}, {"box34_country2", FT_MONEY},
    {"box34_country3", FT_MONEY}, {"box34_country4", FT_MONEY},
    {"percentage_internal", FT_PERCENT, "", "", 0, 0, 2, "100"},
    {"AFRMsg", FT_TEXT},
    headed("Slip", {"year", FT_TEXT, "Year", "", 1}),
    headed("Dividends", {"box49", FT_MONEY, "Actual amount of eligible dividends", "49", 1, ST_SHARE}),
    {"box50", FT_MONEY, "Taxable amount of eligible dividends", "50", 1, ST_SHARE},
    {"box51", FT_MONEY, "Dividend tax credit for eligible dividends", "51", 1, ST_SHARE},
    {"box23", FT_MONEY, "Actual amount of dividends other than eligible dividends", "23", 1, ST_SHARE},
    {"box32", FT_MONEY, "Taxable amount of dividends other than eligible dividends", "32", 1, ST_SHARE},
    {"box39", FT_MONEY, "Dividend tax credit for dividends other than eligible dividends", "39", 1, ST_SHARE},
    headed("Capital gains and other income", {"box21", FT_MONEY, "Capital gains", "21", 1, ST_SHARE_NEGATIVE}),
    {"box30", FT_MONEY, "Capital gains eligible for deduction", "30", 1, ST_SHARE},
    {"box26", FT_MONEY, "Other income", "26", 1, ST_SHARE},
    headed("Trust", {"trust_year_ending_year", FT_TEXT, "Trust year end: year", "", 1}),
    {"trust_year_ending_month", FT_TEXT, "Trust year end: month", "", 1},
    {"box12", FT_SIN, "Recipient's identification number", "12", 1},
    {"box14", FT_TEXT, "Account number", "14", 1},
    {"box16", FT_TEXT, "Report code", "16", 1},
    {"box18", FT_TEXT, "Beneficiary code", "18", 1},
};

constexpr auto kPairRows = pairRows<6, FT_NUMBER>();

// percentage holds a fraction, 0.5 for 50%, while percentage_internal in kTop holds 50. Code that
// reads the share has to use the right one of the two.
constexpr FieldDef kBottom[] = {
    headed("Footnotes", {"footnotes1", FT_TEXT, "Footnote", "", 1}),
    {"footnotes2", FT_TEXT, "Footnote", "", 1},
    {"footnotes3", FT_TEXT, "Footnote", "", 1},
    {"footnotes4", FT_TEXT, "Footnote", "", 1},
    {"footnotes5", FT_TEXT, "Footnote", "", 1},
    headed("Trust's name and address", {"trust_name1", FT_TEXT, "Trust's name and address", "", 1}),
    {"trust_name2", FT_TEXT, "Trust's name and address", "", 1},
    {"trust_name3", FT_TEXT, "Trust's name and address", "", 1},
    {"trust_name4", FT_TEXT, "Trust's name and address", "", 1},
    {"trust_name5", FT_TEXT, "Trust's name and address", "", 1},
    {"trust_name6", FT_TEXT, "Trust's name and address", "", 1},
    {"trust_name7", FT_TEXT, "Trust's name and address", "", 1},
    {"trust_name8", FT_TEXT, "Trust's name and address", "", 1},
    {"trust_name9", FT_TEXT, "Trust's name and address", "", 1},
    {"recipient_name", FT_TEXT, "Recipient's name", "", 1},
    headed("Your share and foreign income",
           {"foreign_country", FT_NUMBER, "Foreign country (0 to 4) of this slip's foreign income", "", 1}),
    {"percentage", FT_PERCENT, "Your percentage", "", 1, ST_SHARE_PERCENT, 2},
    {"box30isfarm", FT_TEXT, "Box 30 is from farm or fishing property", "", 1},
    {"104_13_4_election", FT_TEXT, "Election under subsection 104(13.4)", "", 1},
};

// Joined at compile time into a single array, with the pair rows between the slip's boxes and its
// footnotes.
constexpr auto kFields = joinFields(kTop, kPairRows, kBottom);

class FormT3 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // Only the test of the joint share can refuse an entry. The messages for codes 35 and 24 are
  // advice, and the method returns true after them.
  bool form_validate(FieldData& f) override {
    if (!jointShareValid(*this, f)) return false;
    // Lets through only the code half of a pair, a name such as add_box1_num; an amount or any
    // other field is accepted here without a message.
    if (!f.fieldName.starts_with("add_box") || !f.fieldName.ends_with("_num")) return true;
    // The code is taken from the engine's value under validation and not from the field.
    const std::string& code = eng().validValue;
    if (code == "35")
      eng().MsgBox(
          "You may be able to exclude up to $10,000 from income. The total tax-free amount for all years cannot be "
          "more than $10,000.\nEnter death benefits exceed the tax-free amount.");
    else if (code == "24")
      eng().MsgBox(
          "Please also use form T2125 to add the foreign business income to your tax return. Enter following info "
          "on T2125.\n\n 1. Business name - your name\n 2. Fiscal period - January 1st to December 31st\n 3. "
          "Industry code - 526912\n 4. Only enter on line 8000 of T2125 the amount from box 24 of T3 and don't "
          "enter other lines on T2125.\n\n(Unselect and reselect box 24 to show the message.)");
    return true;
  }

  void Form_Change(FieldData& f) override {
    // Country 0 is also what an empty field amounts to, so the reminder appears only when another
    // number is entered.
    if (f.fieldName == "foreign_country" && f.numValue != 0)
      eng().MsgBox("Don't designate foreign country if you only have foreign income from one country.");
    // With no linked copy in the spouse's return there is nothing to repeat, and the edit stays in
    // this slip.
    if (!spouseForm) return;
    // The linked copy holds the same slip; only the share is each person's own.
    if (f.fieldName == "percentage") {
      // The percentage is not copied, since the two shares differ: 60% here may go with 40% there.
      // The other share is not worked out either, so the user is told to adjust it.
      eng().MsgBox("You might need to adjust the percentage of corresponding T3 in your spousal return as well.");
    } else if (FieldData* theirs = spouseForm->field(f.fieldName)) {
      // The text as displayed is passed on, and a field the other copy does not have is passed
      // over.
      theirs->setFieldValue(f.dispValue);
    }
  }

  // The person's share as a percentage; nothing entered counts in full.
  void percentage_internal_cal() {
    // The entered share is a fraction, so 0.5 becomes 50. An entered 0 cannot be told from an
    // empty field and also gives 100.
    const double p = fv("percentage");
    result(p == 0 ? 100 : p * 100);
  }
  void box12_cal() { sinBoxCal(*this); }
  void trigger_cal() { foldPairs(*this, kPairs); }
  // Writes twenty other fields and sets no result of its own. They are all cleared first, or an
  // amount would stay under the old country when the number changes. For example, country 2 with
  // 300 in box25 puts 300 in box25_country2 and leaves the other four box25 fields at 0.
  void trigger1_cal() {
    for (const char* box : kForeignBoxes)
      for (int k = 0; k < kCountries; ++k) field(std::string(box) + "_country" + std::to_string(k))->setFieldValue("0");
    // The cast drops decimals, and an empty field gives country 0, so a slip with no country named
    // still has its amounts kept.
    const int k = static_cast<int>(fv("foreign_country"));
    // A number outside 0 to 4 has no fields to write to; the method stops here with all twenty at
    // 0.
    if (k < 0 || k >= kCountries) return;
    for (const char* box : kForeignBoxes)
      field(std::string(box) + "_country" + std::to_string(k))->setFieldValue(formatF(fv(box)));
  }
  // Death benefits take the first part of the other income.
  void line130_cal() {
    // Box 31 leaves the other income first, then box 35, each time with a floor of 0. With box26
    // 10,000, box31 2,000, box35 3,000 and box22 1,000, other is 8,000 and the line is 1,000 +
    // 3,000 + 5,000 = 9,000. If box35 is larger than other, box35 still counts in full.
    const double other = std::max(0.0, fv("box26") - fv("box31"));
    result(fv("box22") + fv("box35") + std::max(0.0, other - fv("box35")));
  }
  void line176_cal() { result(fv("box21") - fv("box30") - fv("box37")); }
  // Box 30 is farm or fishing property when ticked: line 110 instead of 107.
  void line107_cal() {
    if (ftext("box30isfarm").empty())
      result(fv("box30"));
    else
      resultText("0");
  }
  void line110_cal() {
    if (!ftext("box30isfarm").empty())
      result(fv("box30"));
    else
      resultText("0");
  }
};

class FormT3s : public FormTypeOf<FormT3> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    declareSinBox(*this, "box12");
    // percentage_internal is an extra source of the pairs, so a new percentage passes through it
    // and the boxes are worked out again with the new share.
    declarePairLinks(*this, kPairs, {"percentage_internal"});
    // The four boxes are themselves filled from the pairs, so an edited pair reaches the country
    // fields by way of its box and trigger1.
    links("trigger1", {"foreign_country", "box24", "box25", "box33", "box34"});
    // The country fields have no calculation of their own; trigger1 writes them, and this makes
    // each of them depend on it instead of on the boxes.
    for (const char* box : kForeignBoxes)
      for (int k = 0; k < kCountries; ++k) add_field_src(std::string(box) + "_country" + std::to_string(k), "trigger1");
    links("line130", {"box22", "box26", "box31", "box35"});
    links("line176", {"box21", "box30", "box37"});
    links("line107", {"box30isfarm", "box30"});
    links("line110", {"box30isfarm", "box30"});
    links("percentage_internal", {"percentage"});
  }
};

// box12, trigger and trigger1 stand here beside the lines because they too run as calculations,
// though the triggers work by filling other fields.
const CalcTable& FormT3::calcTable() const {
  static const CalcTable t = {
      CALC(FormT3, percentage_internal), CALC(FormT3, box12),   CALC(FormT3, trigger),
      CALC(FormT3, trigger1),            CALC(FormT3, line130), CALC(FormT3, line176),
      CALC(FormT3, line107),             CALC(FormT3, line110),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T3", FormT3s);

}  // namespace qbl
