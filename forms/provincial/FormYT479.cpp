// Form "YT479": Yukon credits, one copy per return, built whole with the
// return. The children's fitness credit at the lowest Yukon rate, the small
// business investment and labour-sponsored venture capital credits (both
// limited by the Yukon tax, the second by what the first leaves), the research
// and development credit of T1232 and the First Nations income tax credit of
// YT432; line 23 is the total the return's line 479 takes. Under multiple
// jurisdictions, for a person living elsewhere, only the venture capital
// credit counts. The parts of the two investment credits not allowed this year
// may be carried back, within what YT(WS) leaves available.
#include <algorithm>
#include <array>

#include "engine/numtext.h"
#include "engine/severaljurisdictions.h"
#include "forms/formkit.h"
#include "forms/provincial/creditforms.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- 2017 amounts

constexpr double kSmallBusinessMax = 25000;  // allowed in the year
constexpr double kVentureCapitalMax = 1250;  // line 6383
constexpr int kSmallBusinessMinAge = 19;

constexpr FieldDef money(const char* name, const char* label, const char* line, int page = 1) {
  return {name, FT_MONEY, label, line, page};
}

constexpr FieldDef kFields[] = {
    headed("Children's fitness tax credit",
           innerColumn(money("line6392", "Children's fitness amount (Schedule 5 worksheet)", "6392"))),
    outerColumn(money("line1", "Line 6392 multiplied by the lowest Yukon tax rate", "1")),
    headed("Small business investment tax credit",
           innerColumn(money("line6387", "Small business investment tax credit of the year", "6387"))),
    innerColumn(money("line3", "Unused small business investment tax credit of earlier years", "3")),
    innerColumn(money("line4", "Credit available: line 6387 plus line 3", "4")),
    innerColumn(money("line5", "Yukon tax (line 57 of form YT428)", "5")),
    outerColumn(money("line6", "Credit allowed: line 4 or line 5, whichever is less (maximum $25,000)", "6")),
    innerColumn(money("line6380", "Credit to carry back to 2014", "6380")),
    innerColumn(money("line6381", "Credit to carry back to 2015", "6381")),
    innerColumn(money("line6382", "Credit to carry back to 2016", "6382")),
    headed("Labour-sponsored venture capital corporation tax credit",
           innerColumn(money("line6383", "Venture capital tax credit of the year (maximum $1,250)", "6383"))),
    innerColumn(money("line11", "Unused venture capital tax credit of earlier years", "11")),
    innerColumn(money("line12", "Credit available: line 6383 plus line 11", "12")),
    innerColumn(money("line13", "Yukon tax from line 5", "13")),
    innerColumn(money("line14", "Small business investment tax credit allowed from line 6", "14")),
    innerColumn(money("line15", "Line 13 minus line 14 (if negative, enter \"0\")", "15")),
    outerColumn(money("line16", "Credit allowed: line 12 or line 15, whichever is less", "16")),
    innerColumn(money("line6352", "Credit to carry back to 2014", "6352")),
    innerColumn(money("line6353", "Credit to carry back to 2015", "6353")),
    innerColumn(money("line6354", "Credit to carry back to 2016", "6354")),
    headed("Other credits",
           outerColumn(money("line6389", "Yukon research and development tax credit (form T1232)", "6389"))),
    noRow(money("line21_1", "Add lines 6, 16 and 6389", "")),
    outerColumn(money("line21", "Add lines 6, 16 and 6389", "21")),
    outerColumn(money("line6386", "Yukon First Nations income tax credit (line 8 of form YT432)", "6386")),
    headed("Total", outerColumn(money("line23", "Yukon credits: add lines 1, 21 and 6386 (enter on line 479 of your "
                                                "return)",
                                      "23"))),
};

// The lines that only add, take off or copy.
constexpr Rule kRules[] = {
    {"line1", RuleOp::Product, {"line6392", "YT428+col1_line4"}},
    {"line4", RuleOp::Sum, {"line6387", "line3"}},
    {"line12", RuleOp::Sum, {"line6383", "line11"}},
    {"line13", RuleOp::Sum, {"line5"}},
    {"line15", RuleOp::Net, {"line13", "line14"}},
    {"line6389", RuleOp::Sum, {creditSource<"YT479+line6389">}},
    {"line21_1", RuleOp::Sum, {"line6", "line16", "line6389"}},
    {"line21", RuleOp::Sum, {"line21_1"}},
    {"line6386", RuleOp::Sum, {"YT432+line8"}},
};

constexpr const char* kMessageTooYoung = "You must be 19 years or older to claim the credit. (form ID)";
constexpr const char* kMessageCarryBack = "Check form YT(WS) for the amount available to carry back.";
constexpr const char* kMessageVentureMax = "Line 6383 can't be more than $1,250.";

// The three years of a carry-back and the YT(WS) line that limits them.
struct CarryBack {
  std::array<const char*, 3> years;
  const char* available;
};
constexpr CarryBack kCarryBacks[] = {
    {{"line6380", "line6381", "line6382"}, "line7_9_line3"},
    {{"line6352", "line6353", "line6354"}, "line17_19_line3"},
};

class FormYT479 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void init_value() override {
    // Cleared for other work (New, Open): nothing computed for an earlier
    // client stays, also when the next one lives elsewhere.
    if (eng().clearing) emptyComputed();
  }

  ValueRefusal valueRefusal(const FieldData& f, std::string_view text) const override {
    if (f.fieldName == "line6383" && roundTextHalfAway(removeAll(text, "$"), 2) > kVentureCapitalMax)
      return {kMessageVentureMax};
    return {};
  }

  bool form_validate(FieldData& f) override {
    Engine& e = eng();
    const int ret = taxpayer().index;
    if (f.fieldName == "line6387") {
      const double born = e.getNum("DOB_year", "ID", 0, ret);
      if (born == 0 || born > Engine::currTaxYear - kSmallBusinessMinAge) {
        e.setMsgBox(kMessageTooYoung);
        return false;
      }
    }
    return true;
  }

  int printNum() override { return 1; }


  // Every dependant's fees.
  void line6392_cal() { result(fieldSumValue("chart2_amount6392", "S5A")); }
  void line5_cal() { result(filesInSeveralJurisdictions(*this) ? fv("part5_line10", "T2203") : fv("line57", "YT428")); }
  void line6_cal() { result(std::min(kSmallBusinessMax, std::min(fv("line4"), fv("line5")))); }
  // The small business credit goes first only for a Yukon resident.
  void line14_cal() { province() == "YT" ? result(fv("line6")) : resultText("0"); }
  void line16_cal() { result(std::min(fv("line12"), fv("line15"))); }
  void line23_cal() {
    if (province() == "YT") return result(fv("line1") + fv("line21") + fv("line6386"));
    result(fv("line16"));
  }

 private:
  // A line of the copy read directly (outside any calculation).
  double stored(std::string_view name) const {
    const FieldData* f = fieldDatas.find(name);
    return f ? f->numValue : 0.0;
  }
};

class FormYT479s : public FormTypeOf<FormYT479> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    // Each carry-back's three years together stay within what YT(WS) leaves
    // available (nothing while the worksheet is not used), the latest year
    // giving way first.
    for (const CarryBack& c : kCarryBacks)
      for (auto year = c.years.rbegin(); year != c.years.rend(); ++year)
        limitEntered(
            *year,
            [&c](const FormData& copy, const FieldData& amount) {
              double room = copy.eng().getNum(c.available, "YT(WS)", 0, copy.taxpayer().index);
              for (const char* y : c.years)
                if (const FieldData* f = copy.field(y); f && f != &amount) room -= f->numValue;
              return room;
            },
            kMessageCarryBack);
    declareRows<Rule>(*this, kRules);
    links("line6392", {"S5A+chart2_amount6392"});
    links("line5", {"ID+self_employ_province", "T2203+part5_line10", "YT428+line57"});
    links("line6", {"line4", "line5"});
    links("line14", {"line6", "ID+dec31_province_internal"});
    links("line16", {"line12", "line15"});
    links("line23", {"line1", "line21", "line6386", "line16", "ID+dec31_province_internal"});
  }
};

const CalcTable& FormYT479::calcTable() const {
  static const CalcTable t = calcTableWithRows<FormYT479, kRules>(
      CALC(FormYT479, line6392), CALC(FormYT479, line5), CALC(FormYT479, line6), CALC(FormYT479, line14),
      CALC(FormYT479, line16), CALC(FormYT479, line23));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("YT479", FormYT479s);

}  // namespace qbl
