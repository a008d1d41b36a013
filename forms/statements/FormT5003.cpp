// Form "T5003": tax shelter slip, one copy per slip; box 11 goes to the
// return line that box 12 names.
#include "forms/formkit.h"
#include "forms/statements/slipkit.h"

namespace qbl {
namespace {

// Sends one amount, box 11, to one of eight line fields according to the line number typed in box
// 12. The eight line methods differ only in the number they give to route, which compares it with
// box 12 and stores either the amount or 0. The remaining boxes are only kept, apart from the
// investor's number in box 2, which has the shared SIN calculation.
constexpr const char* kInvestor = "Investor's name and address";
constexpr const char* kShelter = "Tax shelter's name and address";

constexpr FieldDef kFields[] = {
    {"line126", FT_MONEY},
    {"line135", FT_MONEY},
    {"line141", FT_MONEY},
    {"line143", FT_MONEY},
    {"line217", FT_MONEY},
    {"line221", FT_MONEY},
    {"line224", FT_MONEY},
    {"line232", FT_MONEY},
    headed("Slip", {"year", FT_YEAR, "Year", "", 1}),
    {"box1", FT_TEXT, "Tax shelter identification number", "1", 1},
    {"box2", FT_SIN, "Investor's identification number", "2", 1},
    {"box3", FT_NUMBER, "Number of units acquired", "3", 1},
    headed("Amounts", {"box4", FT_MONEY, "Cost per unit", "4", 1}),
    {"box5", FT_MONEY, "Total cost of units", "5", 1},
    {"box6", FT_MONEY, "Limited-recourse amounts", "6", 1},
    {"box7", FT_MONEY, "At-risk adjustment", "7", 1},
    {"box8", FT_MONEY, "Other indirect reductions", "8", 1},
    {"box9", FT_MONEY, "Business or property income (loss)", "9", 1},
    {"box10", FT_MONEY, "Carrying charges", "10", 1},
    {"box11", FT_MONEY, "Other amounts", "11", 1},
    {"box12", FT_TEXT, "Line number of the return for box 11", "12", 1},
    {"box13", FT_MONEY, "Eligible amount of gift", "13", 1},
    {"box14", FT_MONEY, "Federal political contributions", "14", 1},
    headed(kInvestor, {"investor_name1", FT_TEXT, kInvestor, "", 1}),
    {"investor_name2", FT_TEXT, kInvestor, "", 1},
    {"investor_name3", FT_TEXT, kInvestor, "", 1},
    {"investor_name4", FT_TEXT, kInvestor, "", 1},
    headed(kShelter, {"tax_shelter_name1", FT_TEXT, kShelter, "", 1}),
    {"tax_shelter_name2", FT_TEXT, kShelter, "", 1},
    {"tax_shelter_name3", FT_TEXT, kShelter, "", 1},
    {"tax_shelter_name4", FT_TEXT, kShelter, "", 1},
};

class FormT5003 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void box2_cal() { sinBoxCal(*this); }
  void line126_cal() { route(126); }
  void line135_cal() { route(135); }
  void line141_cal() { route(141); }
  void line143_cal() { route(143); }
  void line217_cal() { route(217); }
  void line221_cal() { route(221); }
  void line224_cal() { route(224); }
  void line232_cal() { route(232); }

 private:
  // Box 12 names the line by the number its text starts with ("135.0" is 135).
  void route(int line) {
    // At most one line can match. With box 12 at "135" and box 11 at 900, line135 gets 900 and the
    // other seven get 0. A number outside the eight leaves every line at 0, so box 11 then reaches
    // no line. The amount keeps its sign, so a negative box 11 is passed on as negative.
    if (fv("box12") == line)
      result(fv("box11"));
    else
      resultText("0");
  }
};

class FormT5003s : public FormTypeOf<FormT5003> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    // The SIN is in box 2 on this slip. sinBoxCal is not told which box it serves, so the box is
    // named here and in the calc table, and both must agree.
    declareSinBox(*this, "box2");
    // Every line depends on the same two boxes, because route reads both. A further line needs its
    // name here, a row in the field table, a method calling route and a calc entry.
    for (const char* line : {"line126", "line135", "line141", "line143", "line217", "line221", "line224", "line232"})
      links(line, {"box12", "box11"});
  }
};

const CalcTable& FormT5003::calcTable() const {
  // Lists box 2 and the eight lines, the same set that add_cal_srcs declares.
  static const CalcTable t = {
      CALC(FormT5003, box2),    CALC(FormT5003, line126), CALC(FormT5003, line135),
      CALC(FormT5003, line141), CALC(FormT5003, line143), CALC(FormT5003, line217),
      CALC(FormT5003, line221), CALC(FormT5003, line224), CALC(FormT5003, line232),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T5003", FormT5003s);

}  // namespace qbl
