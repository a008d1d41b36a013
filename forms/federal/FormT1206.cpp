// Form "T1206": tax on split income of a person under 18, federal and
// provincial. Its last line is also the return's provincial tax: T1 line 428
// takes line 34 for every return not allocated among jurisdictions, so the
// form computes for everyone, whatever the age.
#include <algorithm>

#include "forms/formkit.h"
#include "forms/provincial/foreigncredit.h"
#include "forms/provincial/splitincome.h"
#include "forms/provincial/t1feeds.h"

namespace qbl {
namespace {

// 2017: the top federal rate, the gross-up of dividends other than eligible
// dividends, and the federal dividend tax credit rates.
constexpr double kTopFederalRate = 0.33;
constexpr double kGrossUp = 1.17;
constexpr double kOtherDividendCredit = 0.105217;
constexpr double kEligibleDividendCredit = 0.150198;
// Newfoundland and Labrador's credit rate on the part of line 25 in line 25NL.
constexpr double kNLLowRate = 0.041;

constexpr FieldDef percent(const char* name, const char* label, const char* line, int page, int dec) {
  return {name, FT_PERCENT, label, line, page, 0, dec};
}

// The suffix "_1" has more than one use. lineD_1, line11_1, line24_1, line27_1 and line28_1 hold a
// computed figure that the line without the suffix copies by a rule; line6835_1 and line6834_1 are
// amounts to which the grossed-up line G is added; line6837_1 and line6838_1 are the provincial
// counterparts of the federal foreign income lines.
constexpr FieldDef kFields[] = {
    {"line22NL", FT_MONEY},
    // Only Newfoundland and Labrador reads it; the form has one page for every province.
    innerColumn({"line25NL", FT_MONEY, "Newfoundland and Labrador only: part of line 25 at the 4.1% rate", "25NL", 2}),
    headed("Taxable dividends from a private corporation through a trust or partnership",
           innerColumn({"lineA", FT_MONEY, "Taxable dividends received through a trust or partnership", "A", 1})),
    innerColumn({"lineB", FT_MONEY, "Business income from a trust or partnership", "B", 1}),
    innerColumn({"lineC", FT_MONEY, "Business losses from a trust or partnership", "C", 1}),
    noRow({"lineD_1", FT_MONEY, "Line B minus line C", "", 1}),
    innerColumn({"lineD", FT_MONEY, "Line B minus line C", "D", 1}),
    outerColumn({"lineE", FT_MONEY, "Line A plus line D (if negative, enter \"0\")", "E", 1}),
    // Schedule 3 takes these gains off its line 176.
    innerColumn({"lineF", FT_MONEY, "Taxable capital gains from T3 slips included in split income", "F", 1}),
    outerColumn({"lineG", FT_MONEY, "Line E plus line F", "G", 1}),
    innerColumn({"payable", FT_MONEY, "Amount payable", "", 1}),
    innerColumn({"proceeds", FT_MONEY, "Proceeds of disposition", "", 1}),
    innerColumn(percent("percentage", "Percentage", "", 1, 0)),
    headed("Federal tax on split income",
           innerColumn({"line6835_1", FT_MONEY, "Taxable amount of dividends included in split income", "", 2, 0, 0})),
    outerColumn({"line6835", FT_MONEY, "Taxable amount of dividends (eligible and other than eligible)", "6835", 2,
                 0, 0}),
    innerColumn({"line6834_1", FT_MONEY, "Part of those dividends that are other than eligible dividends", "", 2, 0,
                 0}),
    outerColumn({"line6834", FT_MONEY, "Taxable amount of dividends other than eligible dividends", "6834", 2, 0,
                 0}),
    innerColumn({"line3", FT_MONEY, "Split income other than taxable dividends", "3", 2}),
    outerColumn({"line6836", FT_MONEY, "Split income: line 6835 plus line 3", "6836", 2, 0, 0}),
    outerColumn({"line5", FT_MONEY, "Line 6836 multiplied by 33%", "5", 2}),
    innerColumn({"line6", FT_MONEY, "Taxable dividends (line 6835)", "6", 2}),
    innerColumn({"line7", FT_MONEY, "Dividends other than eligible dividends (line 6834)", "7", 2}),
    innerColumn({"line8", FT_MONEY, "Eligible dividends: line 6 minus line 7", "8", 2}),
    innerColumn({"line9", FT_MONEY, "Line 7 multiplied by 10.5217%", "9", 2}),
    innerColumn({"line10", FT_MONEY, "Line 8 multiplied by 15.0198%", "10", 2}),
    noRow({"line11_1", FT_MONEY, "Federal dividend tax credit", "", 2}),
    outerColumn({"line11", FT_MONEY, "Federal dividend tax credit: line 9 plus line 10", "11", 2}),
    outerColumn({"line12", FT_MONEY, "Line 5 minus line 11 (if negative, enter \"0\")", "12", 2}),
    innerColumn({"line6837", FT_MONEY, "Foreign income included in split income", "6837", 2, 0, 0}),
    innerColumn({"line6838", FT_MONEY, "Net foreign non-business and business income", "6838", 2, 0, 0}),
    noRow({"line13_1", FT_MONEY, "Federal foreign tax credit", "", 2}),
    outerColumn({"line13", FT_MONEY, "Federal foreign tax credit on split income", "13", 2}),
    outerColumn({"line14", FT_MONEY, "Federal tax on split income: line 12 minus line 13", "14", 2}),
    innerColumn({"line15", FT_MONEY, "Basic federal tax (line 406 of Schedule 1)", "15", 2}),
    innerColumn({"line16", FT_MONEY, "Line 416 of Schedule 1", "16", 2}),
    outerColumn({"line17", FT_MONEY, "Line 15 minus line 16 (if negative, enter \"0\")", "17", 2}),
    outerColumn({"line18", FT_MONEY, "Line 14 or line 17, whichever is more", "18", 2}),
    headed("Provincial or territorial tax on split income",
           innerColumn({"line19", FT_MONEY, "Split income (line 6836)", "19", 2})),
    innerColumn(percent("line20", "Top provincial or territorial tax rate", "20", 2, 2)),
    outerColumn({"line21", FT_MONEY, "Line 19 multiplied by line 20", "21", 2}),
    innerColumn({"line22", FT_MONEY, "Eligible dividends (line 8)", "22", 2}),
    innerColumn(percent("line23", "Dividend tax credit rate for eligible dividends", "23", 2, 2)),
    noRow({"line24_1", FT_MONEY, "Line 22 multiplied by line 23", "", 2}),
    innerColumn({"line24", FT_MONEY, "Line 22 multiplied by line 23", "24", 2}),
    innerColumn({"line25", FT_MONEY, "Dividends other than eligible dividends (line 7)", "25", 2}),
    innerColumn(percent("line26", "Dividend tax credit rate for dividends other than eligible dividends", "26", 2, 4)),
    noRow({"line27_1", FT_MONEY, "Line 25 multiplied by line 26", "", 2}),
    innerColumn({"line27", FT_MONEY, "Line 25 multiplied by line 26", "27", 2}),
    noRow({"line28_1", FT_MONEY, "Provincial or territorial dividend tax credit", "", 2}),
    outerColumn({"line28", FT_MONEY, "Provincial or territorial dividend tax credit: line 24 plus line 27", "28",
                 2}),
    outerColumn({"line29", FT_MONEY, "Line 21 minus line 28 (if negative, enter \"0\")", "29", 2}),
    headed("Provincial or territorial tax", outerColumn({"line30", FT_MONEY, "Amount from line 29", "30", 3})),
    innerColumn({"line6837_1", FT_MONEY, "Foreign income included in split income", "", 3}),
    innerColumn({"line6838_1", FT_MONEY, "Net foreign non-business income", "", 3}),
    innerColumn({"line31_1", FT_MONEY, "Provincial or territorial foreign tax credit", "", 3}),
    outerColumn({"line31", FT_MONEY, "Provincial or territorial foreign tax credit on split income", "31", 3}),
    outerColumn({"line32", FT_MONEY, "Provincial or territorial tax on split income: line 30 minus line 31", "32",
                 3}),
    outerColumn({"line33", FT_MONEY, "Provincial or territorial tax on other income", "33", 3}),
    outerColumn({"line34", FT_MONEY, "Provincial or territorial tax", "34", 3}),
};

constexpr Rule kRules[] = {
    {"lineD", RuleOp::Sum, {"lineD_1"}},
    {"lineG", RuleOp::Sum, {"lineE", "lineF"}},
    {"line5", RuleOp::Sum, {"line6836"}, kTopFederalRate},
    {"line6", RuleOp::Sum, {"line6835"}},
    {"line7", RuleOp::Sum, {"line6834"}},
    {"line8", RuleOp::Net, {"line6", "line7"}},
    {"line9", RuleOp::Sum, {"line7"}, kOtherDividendCredit},
    {"line10", RuleOp::Sum, {"line8"}, kEligibleDividendCredit},
    {"line11_1", RuleOp::Sum, {"line9", "line10"}},
    {"line11", RuleOp::Sum, {"line11_1"}},
    {"line12", RuleOp::Net, {"line5", "line11"}},
    {"line13_1", RuleOp::Sum, {"S1+line405"}},
    {"line14", RuleOp::Net, {"line12", "line13"}},
    {"line15", RuleOp::Sum, {"S1+line406"}},
    {"line16", RuleOp::Sum, {"S1+line416"}},
    {"line17", RuleOp::Net, {"line15", "line16"}},
    {"line19", RuleOp::Sum, {"line6836"}},
    {"line21", RuleOp::Product, {"line19", "line20"}},
    {"line22", RuleOp::Sum, {"line8"}},
    {"line24_1", RuleOp::Product, {"line22", "line23"}},
    {"line24", RuleOp::Sum, {"line24_1"}},
    {"line25", RuleOp::Sum, {"line7"}},
    {"line27", RuleOp::Sum, {"line27_1"}},
    {"line28_1", RuleOp::Sum, {"line24", "line27"}},
    {"line28", RuleOp::Sum, {"line28_1"}},
    {"line29", RuleOp::Net, {"line21", "line28"}},
    {"line30", RuleOp::Sum, {"line29"}},
    {"line32", RuleOp::Net, {"line30", "line31"}},
};

class FormT1206 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  int printNum() override { return field("line6836")->numValue != 0 ? 0 : -1; }
  // The rates follow the province; a new or reopened return holds them at once,
  // so both show the same before the province is first chosen.
  void init_value() override {
    // Runs just the three rate lines, which depend on nothing but the province. A rate field that
    // is absent is passed over.
    for (const char* rate : {"line20", "line23", "line26"})
      if (FieldData* f = field(rate)) f->calculate();
  }

  void lineD_1_cal() { result(fv("lineB") - fv("lineC")); }
  // The floor is on the sum of the two lines, not on line A or line D taken separately.
  void lineE_cal() { result(std::max(0.0, fv("lineA") + fv("lineD"))); }
  // Line G is taxed as dividends other than eligible dividends, grossed up.
  void line6835_cal() { result(fv("line6835_1") + fv("lineG") * kGrossUp); }
  void line6834_cal() { result(fv("line6834_1") + fv("lineG") * kGrossUp); }
  void line6836_cal() {
    // Age is judged by the year of birth alone. For tax year 2017 the year must be later than
    // 1999: a birth in 2000 passes, and a birth in 1999, with the 18th birthday falling in the
    // year, does not. A birth year of 0 fails too and leaves split income at 0.
    if (fv("DOB_year", "ID") > Engine::currTaxYear - 18) return result(fv("line6835") + fv("line3"));
    resultText("0");
  }
  // The share of a foreign tax credit that belongs to split income; never
  // more than the credit itself.
  void share(std::string_view income, std::string_view total, std::string_view credit) {
    // The total is the divisor, so a 0 has to leave before the division. An income of 2,000 out of
    // 8,000 with a credit of 600 gets 150; an income of 10,000 against the same 8,000 would get
    // 750 and is held to 600.
    const double all = fv(total);
    if (all == 0) return resultText("0");
    result(std::min(fv(income) / all * fv(credit), fv(credit)));
  }
  void line13_cal() { share("line6837", "line6838", "line13_1"); }
  void line31_cal() { share("line6837_1", "line6838_1", "line31_1"); }
  void line6838_cal() { result(fieldSumValue("line433", "T2209") + fieldSumValue("line439", "T2209")); }
  void line6838_1_cal() { result(fieldSumValue("line433", "T2209")); }
  void line18_cal() { result(std::max(fv("line14"), fv("line17"))); }

  // The province of residence's code; none without a 428 (Quebec among them).
  std::string residence() const {
    // An empty result is the signal that rate, copy428 and line34_cal test before they look
    // anything up, so the tables are not asked about a province that has no 428.
    std::string p = province();
    return form428(p).empty() ? std::string() : p;
  }
  void rate(double SplitRates::*column) {
    const std::string j = residence();
    if (j.empty()) return resultText("0");
    result(splitRates(j).*column);  // the percentage itself: the field holds it as a fraction
  }
  void line20_cal() { rate(&SplitRates::top); }
  void line23_cal() { rate(&SplitRates::eligible); }
  void line26_cal() { rate(&SplitRates::other); }
  void line27_1_cal() {
    if (province() != "NL") return result(fv("line25") * fv("line26"));
    const double low = fv("line25NL");
    result(std::max(0.0, fv("line25") - low) * fv("line26") + low * kNLLowRate);
  }
  // The argument is a lookup from a province code to a form and field; this reads the field it
  // names. Going through the lookup keeps the layout of the provincial forms out of this class,
  // since the field names differ from one 428 to another.
  void copy428(FormField (*line)(std::string_view)) {
    const std::string j = residence();
    if (j.empty()) return resultText("0");
    const FormField f = line(j);
    result(fv(f.field, f.form));
  }
  void line31_1_cal() { copy428(&foreignCreditOf); }
  void line33_cal() { copy428(&splitFinalLine); }
  void line34_cal() {
    const std::string j = residence();
    if (j.empty()) return resultText("0");
    // A 428 whose final line already compares with line 32 is taken whole.
    if (splitFinalLine(j).field != taxOf(j).field) return copy428(&taxOf);
    result(std::max(fv("line32"), fv("line33")));
  }
};

class FormT1206s : public FormTypeOf<FormT1206> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    // A source on another form is written as form, plus sign, field; a bare name is a line of this
    // form. A method that asks for the province must have this source, or its line would keep the
    // old province's figure after a change of residence.
    constexpr std::string_view kProvince = "ID+dec31_province_internal";
    links("lineD_1", {"lineB", "lineC"});
    links("lineE", {"lineA", "lineD"});
    links("line6835", {"line6835_1", "lineG"});
    links("line6834", {"line6834_1", "lineG"});
    links("line6836", {"ID+DOB_year", "line6835", "line3"});
    links("line13", {"line6837", "line6838", "line13_1"});
    links("line18", {"line14", "line17"});
    links("line20", {kProvince});
    links("line23", {kProvince});
    links("line26", {kProvince});
    links("line27_1", {"line25", "line26", kProvince, "line25NL"});
    links("line31_1", {kProvince});
    links("line31", {"line6837_1", "line6838_1", "line31_1"});
    links("line33", {kProvince});
    links("line34", {kProvince, "line32", "line33"});
    // The sources are declared for all jurisdictions in the table and not for the current
    // residence, which can change later. The methods then read the one form that applies.
    for (const JurisdictionId& j : kJurisdictionIds) {
      const FormField tax = taxOf(j.code), final = splitFinalLine(j.code);
      // A jurisdiction without such a line gives an empty FormField, and no source is added for
      // it.
      for (const auto& [line, from] : {std::pair{"line31_1", foreignCreditOf(j.code)}, std::pair{"line33", final}})
        if (!from.empty()) add_field_src(line, from.field, from.form);
      if (final.field != tax.field) add_field_src("line34", tax.field, tax.form);
    }
    links("line6838", {"T2209+line433", "T2209+line439"});
    links("line6838_1", {"T2209+line433"});
    // Links for the rule lines come from the same table that gives them their calculation below,
    // so a new rule needs no links call of its own.
    declareRows<Rule>(*this, kRules);
  }
};

// The table is built once, on the first call, and shared by all copies of the form. A method
// missing from this list would leave its line with links but no calculation.
const CalcTable& FormT1206::calcTable() const {
  static const CalcTable t = calcTableWithRows<FormT1206, kRules>(
      CALC(FormT1206, lineD_1), CALC(FormT1206, lineE), CALC(FormT1206, line6835), CALC(FormT1206, line6834),
      CALC(FormT1206, line6836), CALC(FormT1206, line6838), CALC(FormT1206, line6838_1), CALC(FormT1206, line13),
      CALC(FormT1206, line31), CALC(FormT1206, line18), CALC(FormT1206, line20), CALC(FormT1206, line23),
      CALC(FormT1206, line26), CALC(FormT1206, line27_1), CALC(FormT1206, line31_1), CALC(FormT1206, line33),
      CALC(FormT1206, line34));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T1206", FormT1206s);

}  // namespace qbl
