// Form "S3": Schedule 3, capital gains (or losses). Each copy adds one row to
// every class; the class totals cover all copies and stand on each of them,
// while the summary and the taxable gain live on the first copy only.
#include <algorithm>
#include <string>

#include "engine/provincecode.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

// The taxable part of a capital gain in 2017.
constexpr double kInclusionRate = 0.5;

constexpr int kWhole = 0;  // decimals of a line held in whole dollars

// The cells of a class row that follow its description: proceeds, ACB
// (negative allowed), outlays and the row's gain.
#define QBL_S3_AMOUNTS(p)                                                                  \
  innerColumn({p "_proceeds", FT_MONEY, "Proceeds of disposition", "", 1}),                \
      innerColumn({p "_ACB", FT_MONEY, "Adjusted cost base", "", 1, ST_NEGATIVE}),        \
      innerColumn({p "_expenses", FT_MONEY, "Outlays and expenses", "", 1}),               \
      innerColumn({p "_gain", FT_MONEY, "Gain (or loss)", "", 1})

// The names are keys as well as labels: the term tables, the _cal methods, the links and the CALC
// entries repeat them as written, so a renamed field must change in all of those places. The cells
// of a class row must keep the form prefix plus _proceeds, _ACB, _expenses or _gain, because
// rowGain builds its names that way.
constexpr FieldDef kFields[] = {
    // Working fields, on no page.
    {"line5230", FT_MONEY, "", "", 0, 0, kWhole},
    {"capital_property_gift", FT_NUMBER},
    {"capital_property_donation", FT_MONEY},
    {"capital_property_gain", FT_MONEY},

    // Page 1: the classes of property.
    headed("Qualified small business corporation shares",
           {"first_no_of_shares", FT_NUMBER, "Number of shares", "", 1}),
    {"first_name_of_corp", FT_TEXT, "Name of corporation", "", 1},
    {"first_year", FT_YEAR, "Year of acquisition", "", 1},
    QBL_S3_AMOUNTS("first"),
    innerColumn({"line106", FT_MONEY, "Total proceeds", "106", 1, 0, kWhole}),
    outerColumn({"line107", FT_MONEY, "Gain (or loss)", "107", 1, 0, kWhole}),

    headed("Qualified farm property and qualified fishing property",
           {"second_farm_address", FT_TEXT, "Address or legal description", "", 1}),
    {"prov", FT_TEXT, "Province", "", 1, ST_PROVINCE_CODE},
    {"second_farm_year", FT_YEAR, "Year of acquisition", "", 1},
    QBL_S3_AMOUNTS("second_farm"),
    innerColumn({"line109", FT_MONEY, "Total proceeds", "109", 1, 0, kWhole}),
    outerColumn({"line110", FT_MONEY, "Gain (or loss)", "110", 1, 0, kWhole}),

    headed("Mortgage foreclosures and conditional sales repossessions of qualified farm or fishing property",
           {"second_mortgage_address", FT_TEXT, "Address or legal description", "", 1}),
    {"prov1", FT_TEXT, "Province", "", 1, ST_PROVINCE_CODE},
    {"second_mortgage_year", FT_YEAR, "Year of acquisition", "", 1},
    QBL_S3_AMOUNTS("second_mortgage"),
    innerColumn({"line123", FT_MONEY, "Total proceeds", "123", 1, 0, kWhole}),
    outerColumn({"line124", FT_MONEY, "Gain (or loss)", "124", 1, 0, kWhole}),

    headed("Publicly traded shares, mutual fund units and other shares",
           {"third_number", FT_NUMBER, "Number of shares or units", "", 1}),
    {"third_name", FT_TEXT, "Name of fund or corporation", "", 1},
    {"third_year", FT_YEAR, "Year of acquisition", "", 1},
    QBL_S3_AMOUNTS("third"),
    innerColumn({"line131", FT_MONEY, "Total proceeds (with form S3A)", "131", 1, 0, kWhole}),
    outerColumn({"line132", FT_MONEY, "Gain (or loss) (with form S3A)", "132", 1, 0, kWhole}),

    headed("Real estate, depreciable property and other properties",
           {"forth_address", FT_TEXT, "Address or legal description", "", 1}),
    {"prov4", FT_TEXT, "Province", "", 1, ST_PROVINCE_CODE},
    {"forth_year", FT_YEAR, "Year of acquisition", "", 1},
    QBL_S3_AMOUNTS("forth"),
    innerColumn({"line136", FT_MONEY, "Total proceeds", "136", 1, 0, kWhole}),
    outerColumn({"line138", FT_MONEY, "Gain (or loss)", "138", 1, 0, kWhole}),
    {"giftDonation", FT_TEXT, "This property was donated as a gift", "", 1, ST_MARK},

    headed("Bonds, debentures, promissory notes and other similar properties",
           innerColumn({"fifth_face_value", FT_MONEY, "Face value", "", 1})),
    {"fifth_matunity_date", FT_TEXT, "Maturity date", "", 1},
    {"fifth_issuser", FT_TEXT, "Name of issuer", "", 1},
    {"fifth_year", FT_YEAR, "Year of acquisition", "", 1},
    QBL_S3_AMOUNTS("fifth"),
    innerColumn({"line151", FT_MONEY, "Total proceeds", "151", 1, 0, kWhole}),
    outerColumn({"line153", FT_MONEY, "Gain (or loss)", "153", 1, 0, kWhole}),

    headed("Other mortgage foreclosures and conditional sales repossessions",
           {"sixth_address", FT_TEXT, "Address or legal description", "", 1}),
    {"prov6", FT_TEXT, "Province", "", 1, ST_PROVINCE_CODE},
    {"sixth_year", FT_YEAR, "Year of acquisition", "", 1},
    QBL_S3_AMOUNTS("sixth"),
    innerColumn({"line154", FT_MONEY, "Total proceeds", "154", 1, 0, kWhole}),
    outerColumn({"line155", FT_MONEY, "Gain (or loss)", "155", 1, 0, kWhole}),

    headed("Personal-use property (full description)", {"seventh_desc", FT_TEXT, "Description", "", 1}),
    {"seventh_year", FT_YEAR, "Year of acquisition", "", 1},
    QBL_S3_AMOUNTS("seventh"),
    {"personalLoss", FT_TEXT, "Count the loss on this property", "", 1, ST_MARK},
    outerColumn({"line158", FT_MONEY, "Gain only (with principal residence gains)", "158", 1, 0, kWhole}),

    headed("Listed personal property (full description)", {"eighth_desc", FT_TEXT, "Description", "", 1}),
    {"eighth_year", FT_YEAR, "Year of acquisition", "", 1},
    QBL_S3_AMOUNTS("eighth"),
    innerColumn({"lpp_losses", FT_MONEY, "Net listed personal property losses from other years applied", "", 1}),
    outerColumn({"line159", FT_MONEY, "Net gain only", "159", 1, 0, kWhole}),
    headed("Total of the classes",
           outerColumn({"lineA", FT_MONEY, "Total of all gains (or losses) in the classes above", "A", 1})),

    // Page 2: the summary.
    headed("Summary", outerColumn({"lineB", FT_MONEY, "Amount from line A", "B", 2})),
    innerColumn({"line161", FT_MONEY, "Capital gains reported on line 161", "161", 2, 0, kWhole}),
    outerColumn({"lineD", FT_MONEY, "Line B minus line 161", "D", 2}),
    innerColumn({"line276", FT_MONEY, "Amount on line 276", "276", 2, 0, kWhole}),
    innerColumn({"line173", FT_MONEY, "Farming/fishing income eligible for the capital gains deduction", "173", 2, 0,
                 kWhole}),
    outerColumn({"line174",
                 FT_MONEY,
                 "Capital gains (or losses) from T5, T5013, T5013A and T4PS information slips",
                 "174",
                 2,
                 0,
                 kWhole}),
    outerColumn({"line176", FT_MONEY, "Capital gains from T3 information slips", "176", 2, 0, kWhole}),
    outerColumn({"lineH", FT_MONEY, "Add lines D, 174 and 176", "H", 2}),
    outerColumn({"line178", FT_MONEY,
                 "Capital loss from a reduction in your business investment loss", "178", 2, 0, kWhole}),
    outerColumn({"line191", FT_MONEY, "Line H minus line 178", "191", 2}),
    outerColumn({"line192", FT_MONEY, "Capital gains reserve (form T2017)", "192", 2}),
    innerColumn({"line193", FT_MONEY, "Amount on line 193", "193", 2}),
    outerColumn({"line197", FT_MONEY, "Total capital gains (or losses)", "197", 2}),
    outerColumn({"line199", FT_MONEY, "Taxable capital gains (or net capital loss)", "199", 2}),
    headed("Code 179", choice("code179", {"box1", FT_TEXT, "Code 179 - 1", "", 2, ST_MARK})),
    choice("code179", {"box2", FT_TEXT, "Code 179 - 2", "", 2, ST_MARK}),
    choice("code179", {"box3", FT_TEXT, "Code 179 - 3", "", 2, ST_MARK}),
};
#undef QBL_S3_AMOUNTS

// The class lines: the same totals over all copies on every copy.
constexpr Term kLine106[] = {{"S3", "first_proceeds"}};
constexpr Term kLine107[] = {{"S3", "first_gain"}, {"T3", "line107"}};
constexpr Term kLine109[] = {{"S3", "second_farm_proceeds"}};
constexpr Term kLine110[] = {{"S3", "second_farm_gain"}, {"T3", "line110"}};
constexpr Term kLine123[] = {{"S3", "second_mortgage_proceeds"}};
constexpr Term kLine124[] = {{"S3", "second_mortgage_gain"}};
// Each transactions copy counts the person's share of its totals.
constexpr Term kLine131[] = {{"S3", "third_proceeds"}, {"S3A", "line131_split"}, {"T1170", "line6822", 1, kFirst}};
constexpr Term kLine132[] = {{"S3", "third_gain"}, {"S3A", "line132_split"}, {"T1170", "line1", 1, kFirst}};
constexpr Term kLine136[] = {{"S3", "forth_proceeds"}};
constexpr Term kLine138[] = {{"S3", "forth_gain"}};
constexpr Term kLine151[] = {{"S3", "fifth_proceeds"}, {"T1170", "line6824", 1, kFirst}};
constexpr Term kLine153[] = {{"S3", "fifth_gain"}, {"T1170", "line2", 1, kFirst}};
constexpr Term kLine154[] = {{"S3", "sixth_proceeds"}};
constexpr Term kLine155[] = {{"S3", "sixth_gain"}};
// Gains the slips, the partnerships and the appendix report.
constexpr Term kLine174[] = {{"T5", "line174"},   {"T4PS", "box34"},   {"APPENDIX", "line174_1", 1, kFirst},
                             {"T5013", "box151"}, {"T5013_", "box70"}, {"T5013A_", "box70"}};
// Box 21 only makes the line follow the slip; its parts come through line 176.
constexpr Term kLine176[] = {{"T3", "line176"}, {"T1206", "lineF", -1, kFirst}, {"T3", "box21", 0}};
// The loss enters with a plus sign; line191_cal does the subtraction. A factor of -1 here would
// turn it into an increase.
constexpr Term kLine178[] = {{"ABIL", "line15"}};
constexpr Term kLine192[] = {{"T2017", "line6706"}};

// These lines have no _cal method and no links of their own. Both add_cal_srcs and calcTable read
// this table, so one entry gives a line its sources and its calculation.
constexpr SumLine kSumLines[] = {
    {"line106", kLine106}, {"line107", kLine107}, {"line109", kLine109}, {"line110", kLine110},
    {"line123", kLine123}, {"line124", kLine124}, {"line131", kLine131}, {"line132", kLine132},
    {"line136", kLine136}, {"line138", kLine138}, {"line151", kLine151}, {"line153", kLine153},
    {"line154", kLine154}, {"line155", kLine155}, {"line174", kLine174}, {"line176", kLine176},
    {"line178", kLine178}, {"line192", kLine192},
};

// The classes whose row gain is proceeds less ACB less outlays (class 8 has its own rule).
constexpr const char* kPlainRows[] = {"first", "second_farm", "second_mortgage", "third",
                                      "forth", "fifth",       "sixth",           "eighth"};

// The class lines that make up line A; line 159 counts only a gain.
constexpr const char* kClassGains[] = {"line107", "line110", "line124", "line132",
                                       "line138", "line153", "line155", "line158"};

// Floors one amount before it joins a sum, so that a loss in one place cannot eat a gain in
// another: notBelow0(-300) + notBelow0(1000) is 1000, not 700.
double notBelow0(double v) { return std::max(0.0, v); }

class FormS3 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  int printNum() override {
    // Text, years and share counts do not matter here, only money. The class totals stand on each
    // copy, so a copy with an empty row still returns 0 when another copy has given a class line
    // an amount.
    for (const FieldData* f : fieldDatas)
      if (f->fieldType == FT_MONEY && f->numValue != 0) return 0;
    return -1;
  }
  // The code 179 boxes are the fields here declared as a choice, all in one group.
  void Form_Change(FieldData& f) override { keepChoice(f); }

  // The row methods differ only in the prefix they pass on. Personal-use property is the
  // exception, because its loss depends on a mark.
  void first_gain_cal() { rowGain("first"); }
  void second_farm_gain_cal() { rowGain("second_farm"); }
  void second_mortgage_gain_cal() { rowGain("second_mortgage"); }
  void third_gain_cal() { rowGain("third"); }
  void forth_gain_cal() { rowGain("forth"); }
  void fifth_gain_cal() { rowGain("fifth"); }
  void sixth_gain_cal() { rowGain("sixth"); }
  void eighth_gain_cal() { rowGain("eighth"); }
  // A loss on personal-use property counts only when the preparer says so.
  void seventh_gain_cal() {
    const double gain = fv("seventh_proceeds") - fv("seventh_ACB") - fv("seventh_expenses");
    // Proceeds of 300 against an ACB of 500 give -200, stored as 0 while personalLoss is empty and
    // as -200 once it is marked. The test runs per copy, so an unmarked loss does not reduce a
    // gain on another copy.
    if (gain < 0 && ftext("personalLoss").empty())
      resultText("0");
    else
      result(gain);
  }

  // The class 5 row of a copy given away, for the donation worksheet.
  void capital_property_donation_cal() { giftPart("forth_proceeds"); }
  void capital_property_gain_cal() { giftPart("forth_gain"); }
  void capital_property_gift_cal() {
    const bool gift = !ftext("giftDonation").empty() && (fv("line136") != 0 || fv("line138") != 0);
    resultText(gift ? "1" : "0");
  }

  // Class 8 takes a principal residence gain only when it is one.
  void line158_cal() {
    // The row gains are added unfloored, so a loss marked to count can lower the line or turn it
    // negative. Each residence form is floored by itself: rows of -200, 1000 from T2091(IND) and
    // -300 from T1255 give 800.
    result(fieldSumValue("seventh_gain", "S3") + notBelow0(fieldSumValue("line56", "T2091(IND)")) +
           notBelow0(fieldSumValue("line56", "T1255")));
  }
  // Listed-property losses of other years reduce only a gain of this year.
  void lpp_losses_cal() {
    result(std::min(notBelow0(fieldSumValue("eighth_gain", "S3")), fv("personal_thisyear", "LOSS")));
  }
  // Gains of 500 less 300 applied leave 200. Rows that net to -100 apply nothing and give 0, so a
  // listed-property loss does not reach line A.
  void line159_cal() { result(notBelow0(fieldSumValue("eighth_gain", "S3") - fv("lpp_losses", "S3"))); }

  // The summary stands on the first copy; the others hold 0.
  void lineA_cal() {
    if (notFirst()) return;
    double sum = notBelow0(fv("line159"));
    for (const char* line : kClassGains) sum += fv(line);
    result(sum);
  }
  // Needs no check for the first copy: line A is already 0 on the others.
  void lineB_cal() { result(fv("lineA")); }
  void lineD_cal() {
    if (notFirst()) return;
    result(fv("lineB") - fieldSumValue("line161"));
  }
  void lineH_cal() {
    if (notFirst()) return;
    result(fv("lineD") + fv("line174") + fv("line176"));
  }
  void line191_cal() {
    if (notFirst()) return;
    result(fv("lineH") - fv("line178"));
  }
  void line197_cal() {
    if (notFirst()) return;
    result(fv("line191") + fv("line192"));
  }
  // A net loss stays negative: the return shows it, and line 5230 takes none of it.
  void line199_cal() {
    if (notFirst()) return;
    result(fv("line197") * kInclusionRate);
  }
  void line5230_cal() {
    const double taxable = (notBelow0(fv("line124")) + notBelow0(fv("line155"))) * kInclusionRate;
    result(std::min(taxable, notBelow0(fv("line199"))));
  }

 private:
  // A negative ACB raises the gain: 1000 less -200 less 50 is 1150. A loss is kept as a negative
  // number.
  void rowGain(const std::string& p) { result(fv(p + "_proceeds") - fv(p + "_ACB") - fv(p + "_expenses")); }
  void giftPart(const char* amount) {
    if (ftext("giftDonation").empty())
      resultText("0");
    else
      result(notBelow0(fv(amount)));
  }
  // Not a pure test: on a later copy it also stores the 0. The caller must return at once when it
  // gets true, or its own result would replace that 0.
  bool notFirst() const {
    if (copyIndex() == 0) return false;
    resultText("0");
    return true;
  }
};

class FormS3s : public FormTypeOf<FormS3> {
 public:
  FormS3s(Taxpayer& t, std::string_view name, std::string_view number) : FormTypeOf(t, name, number) {
    formAlias = "Capital Gain Calculation";
  }
  // Must mirror what the _cal methods read, so that a change in a source reaches the line. A bare
  // name is a field of the same copy; a form code and a plus sign mark a read across copies or
  // from another form.
  void add_cal_srcs() override {
    declareRows<SumLine>(*this, kSumLines);
    // The prefix is held as std::string because p + "_gain" would not compile with two C strings.
    for (const std::string p : kPlainRows)
      for (const char* cell : {"_proceeds", "_ACB", "_expenses"}) add_field_src(p + "_gain", p + cell);
    // Kept out of the loop for its fourth source: setting or clearing the mark has to recalculate
    // the row even when no amount changes.
    links("seventh_gain", {"seventh_proceeds", "seventh_ACB", "seventh_expenses", "personalLoss"});
    links("capital_property_donation", {"giftDonation", "forth_proceeds"});
    links("capital_property_gain", {"giftDonation", "forth_gain"});
    links("capital_property_gift", {"giftDonation", "line136", "line138"});
    links("line158", {"S3+seventh_gain", "T2091(IND)+line56", "T1255+line56"});
    links("lpp_losses", {"S3+eighth_gain", "LOSS+personal_thisyear"});
    links("line159", {"S3+eighth_gain", "S3+lpp_losses"});
    links("lineA", {"line107", "line110", "line124", "line132", "line138", "line153", "line155", "line158", "line159"});
    links("lineB", {"lineA"});
    links("lineD", {"lineB", "line161"});
    links("lineH", {"lineD", "line174", "line176"});
    links("line191", {"lineH", "line178"});
    links("line197", {"line191", "line192"});
    links("line199", {"line197"});
    links("line5230", {"line124", "line155", "line199"});
  }
};

const CalcTable& FormS3::calcTable() const {
  // Each entry pairs a field with the method of the same name plus _cal. A new calculated field
  // needs its entry here, its method and its links; a plain sum needs just a row in kSumLines.
  static const CalcTable t = calcTableWithRows<FormS3, kSumLines>(
      CALC(FormS3, first_gain), CALC(FormS3, second_farm_gain), CALC(FormS3, second_mortgage_gain),
      CALC(FormS3, third_gain), CALC(FormS3, forth_gain), CALC(FormS3, fifth_gain), CALC(FormS3, sixth_gain),
      CALC(FormS3, seventh_gain), CALC(FormS3, eighth_gain), CALC(FormS3, capital_property_donation),
      CALC(FormS3, capital_property_gain), CALC(FormS3, capital_property_gift), CALC(FormS3, line158),
      CALC(FormS3, lpp_losses), CALC(FormS3, line159), CALC(FormS3, lineA), CALC(FormS3, lineB),
      CALC(FormS3, lineD), CALC(FormS3, lineH), CALC(FormS3, line191), CALC(FormS3, line197),
      CALC(FormS3, line199), CALC(FormS3, line5230));
  return t;
}

}  // namespace

// The code given here is the one the term tables and links use to name this form.
QBL_REGISTER_FORM("S3", FormS3s);

}  // namespace qbl
