// Form "S9": Schedule 9, donations and gifts. Takes the donations available
// this year from the worksheet "DONATION" (after the carry-forward and the
// transfers between the spouses), limits the charitable donations to 75 % of
// net income (plus 25 % of the gifts of property, never above net income),
// adds the cultural and ecological gifts without limit and applies the three
// federal rates: 15 % on the first 200, 33 % on what lies above 200 up to the
// taxable income above the top bracket, 29 % on the rest. The result goes to
// Schedule 1 line 349; the provinces take lines 16 and 17.
#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/numtext.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- 2017 amounts

constexpr double kIncomeLimitRate = 0.75;   // of net income
constexpr double kPropertyRate = 0.25;      // of the gifts of property, added to the limit
constexpr double kLowPart = 200;            // the part that takes the lowest rate
constexpr double kLowRate = 0.15;
constexpr double kTopRate = 0.33;
constexpr double kMiddleRate = 0.29;
constexpr double kTopBracket = 202800;      // taxable income above which 33 % applies
constexpr double kFirstTimeDonorMax = 1000;
constexpr double kFirstTimeDonorRate = 0.25;

constexpr int kFirstRows = 12;      // rows of the worksheet's first chart
constexpr int kContinuedRows = 53;  // rows of its continuation chart

constexpr FieldDef money(const char* name, const char* label, const char* line, int page = 1) {
  return {name, FT_MONEY, label, line, page};
}
constexpr FieldDef dollars(FieldDef d) {
  d.dec = 0;
  return d;
}

constexpr FieldDef kFields[] = {
    // Working amounts: this year's cultural and ecological gifts, which the
    // worksheet reads back, and the donations available after the carry-forward.
    {"line342_1", FT_MONEY},
    {"line1_3", FT_MONEY},

    headed("Donations available this year",
           innerColumn(money("line1", "Charitable donations of the year (worksheet)", "1"))),
    innerColumn(money("line329", "Gifts to Canada, a province or a territory", "329")),
    innerColumn(money("line333", "Allowable U.S. donations of U.S. residents' income", "333")),
    innerColumn(money("line334", "Other allowable U.S. donations", "334")),
    outerColumn(money("line5", "Donations available after the carry-forward and transfers", "5")),
    headed("Income limit", innerColumn(money("line6", "Net income (line 236 of your return)", "6"))),
    innerColumn(money("line7", "Line 6 multiplied by 75%", "7")),
    innerColumn(money("line337", "Taxable capital gains on gifts of depreciable property", "337")),
    innerColumn(dollars(money("line339", "Taxable capital gains on gifts of capital property", "339"))),
    innerColumn(money("line10", "Add lines 337 and 339", "10")),
    innerColumn(money("line11", "Line 10 multiplied by 25%", "11")),
    innerColumn(money("line12", "Income limit: line 7 plus line 11 (at most line 6)", "12")),
    headed("Donations and gifts",
           outerColumn(dollars(money("line340", "Allowable charitable donations and government gifts", "340")))),
    outerColumn(dollars(money("line342", "Eligible amount of cultural and ecological gifts", "342"))),
    outerColumn(money("line15", "Total donations and gifts: add lines 340 and 342", "15")),
    innerColumn(money("line16", "Line 15 or $200, whichever is less", "16")),
    innerColumn(money("line17", "Line 15 minus line 16 (if negative, enter \"0\")", "17")),
    headed("Donations above $200", innerColumn(money("line18", "Amount from line 17", "18"))),
    innerColumn(dollars(money("line354", "Part of line 15 that does not take the 33% rate", "354"))),
    innerColumn(money("line20", "Line 18 minus line 354 (if negative, enter \"0\")", "20")),
    innerColumn(money("line21", "Line 16 or line 354, whichever is less", "21")),
    innerColumn(money("line22", "Add lines 20 and 21", "22")),
    innerColumn(money("line23", "Taxable income (line 260 of your return)", "23")),
    innerColumn({"line24", FT_MONEY, "Threshold of the 33% bracket", "24", 1, 0, -1, amountText<kTopBracket>}),
    innerColumn(money("line25", "Line 23 minus line 24 (if negative, enter \"0\")", "25")),
    innerColumn(money("line26", "Line 22 or line 25, whichever is less", "26")),
    outerColumn(money("line27", "Line 26 multiplied by 33%", "27")),
    innerColumn(money("line28", "Line 17 minus line 26 (if negative, enter \"0\")", "28")),
    outerColumn(money("line29", "Line 28 multiplied by 29%", "29")),
    innerColumn(money("line30", "Amount from line 16", "30")),
    outerColumn(money("line31", "Line 30 multiplied by 15%", "31")),
    outerColumn(money("line32", "Add lines 27, 29 and 31", "32")),

    headed("Total federal donation credit", outerColumn(money("line33", "Amount from line 32", "33", 2))),
    innerColumn(dollars(money("line343", "First-time donor's super credit: eligible amount (at most $1,000)", "343", 2))),
    outerColumn(money("line35", "Line 343 multiplied by 25%", "35", 2)),
    outerColumn(money("line36", "Total federal donations and gifts amount (enter on line 349 of Schedule 1)", "36", 2)),
};

// A donation row of the worksheet: its kind code, Canadian and U.S. amounts.
struct DonationRow {
  std::string code, amount, us;
};
const std::vector<DonationRow>& donationRows() {
  static const std::vector<DonationRow> rows = [] {
    std::vector<DonationRow> out;
    auto add = [&](const char* chart, int count) {
      for (int r = 1; r <= count; ++r) {
        const std::string n = std::to_string(r);
        out.push_back({std::string(chart) + "_number" + n, std::string(chart) + "_amount" + n,
                       std::string(chart) + "_amount" + n + "_1"});
      }
    };
    add("chart01", kFirstRows);
    add("chart31", kContinuedRows);
    return out;
  }();
  return rows;
}

constexpr const char* kW = "DONATION";
// This year's donations and the carry-in years that may still go forward
// (the oldest carry-in year must be used this year or lost).
constexpr const char* kCarryBase[] = {"chart03_amount2", "chart03_amount3", "chart03_amount4", "chart03_amount5",
                                      "chart01_total"};

constexpr Term kLine342_1[] = {
    {"T5013", "box183"}, {"T5013_", "box104"}, {"T5013A_", "box104"}, {"DONATION", "chart02_total", 1, kFirst}};
constexpr Term kLine337[] = {{"DONATION", "chart2_line3", 1, kFirst}, {"DONATION", "chart21_line3", 1, kFirst}};
constexpr Term kLine339[] = {{"DONATION", "chart1_line3", 1, kFirst}};
constexpr Term kLine10[] = {{"", "line337", 1, kFirst}, {"", "line339", 1, kFirst}};
constexpr Term kLine6[] = {{"T1", "line236", 1, kFirst}};
constexpr Term kLine23[] = {{"T1", "line260", 1, kFirst}};
constexpr Term kLine15[] = {{"", "line340", 1, kFirst}, {"", "line342", 1, kFirst}};
constexpr Term kCopy17[] = {{"", "line17", 1, kFirst}};
constexpr Term kCopy16[] = {{"", "line16", 1, kFirst}};
constexpr Term kLine22[] = {{"", "line20", 1, kFirst}, {"", "line21", 1, kFirst}};
constexpr Term kLine32[] = {{"", "line27", 1, kFirst}, {"", "line29", 1, kFirst}, {"", "line31", 1, kFirst}};
constexpr Term kCopy32[] = {{"", "line32", 1, kFirst}};
constexpr Term kLine36[] = {{"", "line33", 1, kFirst}, {"", "line35", 1, kFirst}};
constexpr SumLine kSumLines[] = {
    {"line342_1", kLine342_1}, {"line337", kLine337}, {"line339", kLine339}, {"line10", kLine10},
    {"line6", kLine6},         {"line23", kLine23},   {"line15", kLine15},   {"line18", kCopy17},
    {"line30", kCopy16},       {"line22", kLine22},   {"line32", kLine32},   {"line33", kCopy32},
    {"line36", kLine36},
};

constexpr Rule kRules[] = {
    {"line7", RuleOp::Sum, {"line6"}, kIncomeLimitRate},
    {"line11", RuleOp::Sum, {"line10"}, kPropertyRate},
    {"line17", RuleOp::Net, {"line15", "line16"}},
    {"line20", RuleOp::Net, {"line18", "line354"}},
    {"line25", RuleOp::Net, {"line23", "line24"}},
    {"line27", RuleOp::Sum, {"line26"}, kTopRate},
    {"line28", RuleOp::Net, {"line17", "line26"}},
    {"line29", RuleOp::Sum, {"line28"}, kMiddleRate},
    {"line31", RuleOp::Sum, {"line30"}, kLowRate},
    {"line35", RuleOp::Sum, {"line343"}, kFirstTimeDonorRate},
};

class FormS9 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  int printNum() override { return field("line36")->numValue != 0 ? 0 : -1; }

  ValueRefusal valueRefusal(const FieldData& f, std::string_view text) const override {
    if (f.fieldName == "line343" && roundTextHalfAway(text, 2) > kFirstTimeDonorMax)
      return {"Line 343 can't be greater than $1,000."};
    return {};
  }

  double carryBase() const {
    double sum = 0;
    for (const char* f : kCarryBase) sum += fv(f, kW);
    return sum;
  }
  // The part of the carry-forward that the ordinary donations cannot cover.
  double carriedGifts() const { return std::max(0.0, fv("chart04_carry", kW) - carryBase()); }

  void line1_3_cal() {
    result(fv("chart01_total", kW) + fv("chart03_total", kW) + fv("allow_US_donation", kW) -
           std::min(fv("chart04_carry", kW), carryBase()));
  }
  // Rows of kind "2" are gifts to a government (line 329); the rest line 1.
  void line1_cal() { rowSum(&DonationRow::amount, [](const std::string& code) { return code != "2"; }); }
  void line329_cal() { rowSum(&DonationRow::amount, [](const std::string& code) { return code == "2"; }); }
  // The U.S. donations in proportion to the part the U.S. limit allows.
  void line333_cal() { usShare([](const std::string& code) { return code == "3"; }); }
  void line334_cal() { usShare([](const std::string& code) { return code != "3"; }); }
  void line5_cal() {
    result(std::max(0.0, fv("line1_3") - fv("transferTo1", kW) + fv("transferFrom1", kW)));
  }
  void line12_cal() { result(std::min(fv("line7") + fv("line11"), fv("line236", "T1"))); }
  void line340_cal() {
    const double available = fv("line5");
    result(available < fv("line7") ? available : std::min(available, fv("line12")));
  }
  // No income limit; the carry-forward takes these gifts only for what the
  // ordinary donations leave.
  void line342_cal() {
    result(fv("line342_1") - carriedGifts() - fv("transferTo2", kW) + fv("transferFrom2", kW));
  }
  void line16_cal() { result(std::min(fv("line15"), kLowPart)); }
  void line21_cal() { result(std::min(fv("line16"), fv("line354"))); }
  void line26_cal() { result(std::min(fv("line22"), fv("line25"))); }

 private:
  template <class Pick>
  void rowSum(std::string DonationRow::*column, Pick pick) {
    double sum = 0;
    for (const DonationRow& r : donationRows())
      if (pick(ftext(r.code, kW))) sum += fv(r.*column, kW);
    result(sum);
  }
  template <class Pick>
  void usShare(Pick pick) {
    const double total = fv("total_US_donation", kW);
    if (total == 0) return resultText("0");
    double sum = 0;
    for (const DonationRow& r : donationRows())
      if (pick(ftext(r.code, kW))) sum += fv(r.us, kW);
    result(sum * fv("allow_US_donation", kW) / total);
  }
};

class FormS9s : public FormTypeOf<FormS9> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    declareRows<SumLine>(*this, kSumLines);
    declareRows<Rule>(*this, kRules);
    for (const char* f : {"chart01_total", "chart03_total", "allow_US_donation", "chart04_carry", "US_donation_carry",
                          "chart04_carry_1", "chart03_amount1", "chart03_amount1_1"})
      add_field_src("line1_3", f, kW);
    for (const char* f : kCarryBase) add_field_src("line1_3", f, kW);
    for (const DonationRow& r : donationRows()) {
      for (const char* line : {"line1", "line329"}) {
        add_field_src(line, r.code, kW);
        add_field_src(line, r.amount, kW);
      }
      for (const char* line : {"line333", "line334"}) {
        add_field_src(line, r.code, kW);
        add_field_src(line, r.us, kW);
      }
    }
    for (const char* line : {"line333", "line334"}) {
      add_field_src(line, "allow_US_donation", kW);
      add_field_src(line, "total_US_donation", kW);
    }
    links("line5", {"line1_3", "DONATION+transferTo1", "DONATION+transferFrom1"});
    links("line12", {"line7", "line11", "T1+line236"});
    links("line340", {"line5", "line7", "line12"});
    links("line342", {"line342_1", "DONATION+chart04_carry", "DONATION+transferTo2", "DONATION+transferFrom2"});
    for (const char* f : kCarryBase) add_field_src("line342", f, kW);
    links("line16", {"line15"});
    links("line21", {"line16", "line354"});
    links("line26", {"line22", "line25"});
  }
};

// The form's own methods, one per sum line and one per rule.
template <std::size_t... I>
CalcTable s9Methods(std::index_sequence<I...>) {
  return calcTableWithRows<FormS9, kSumLines>(
      CALC(FormS9, line1_3), CALC(FormS9, line1), CALC(FormS9, line329), CALC(FormS9, line333),
      CALC(FormS9, line334), CALC(FormS9, line5), CALC(FormS9, line12), CALC(FormS9, line340),
      CALC(FormS9, line342), CALC(FormS9, line16), CALC(FormS9, line21), CALC(FormS9, line26),
      CalcEntry{calcMethodName(kRules[I].field), &rowMethod<FormS9, kRules, I>, nullptr}...);
}

const CalcTable& FormS9::calcTable() const {
  static const CalcTable t = s9Methods(std::make_index_sequence<std::size(kRules)>{});
  return t;
}

}  // namespace

QBL_REGISTER_FORM("S9", FormS9s);

}  // namespace qbl
