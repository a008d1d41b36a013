// Form "ON(WS)": the Ontario worksheet. The shared blocks come from the
// worksheet engine with Ontario's row; here is what only Ontario has: the
// additional tax for minimum tax purposes, Ontario's share of the federal
// additional tax with the rise of the surtax that share causes.
#include "forms/provincial/worksheet.h"

namespace qbl {
namespace {

constexpr const RatesWS& kON = *ratesWS("ON");

// Ontario's share of the federal additional tax for minimum tax purposes.
constexpr double kMinTaxShare = 0.3367;
// The surtax on Ontario tax, as ON428 computes it.
constexpr double kSurtax1Threshold = 4556;
constexpr double kSurtax1Rate = 0.20;
constexpr double kSurtax2Threshold = 5831;
constexpr double kSurtax2Rate = 0.36;

constexpr FieldDef money(const char* name, const char* label, const char* line) {
  return {name, FT_MONEY, label, line, 3, 0, -1, nullptr, FF_INTERNAL};
}

constexpr FieldDef kMinTaxRows[] = {
    headed("Ontario additional tax for minimum tax purposes (line 58)",
           innerColumn(money("line58_line1_1", "Federal additional tax for minimum tax purposes (Form T691)", ""))),
    outerColumn(money("line58_line1", "Multiply the federal additional tax by 33.67%", "1")),
    innerColumn(money("line58_line2", "Amount from line 1", "2")),
    innerColumn(money("line58_line3", "Ontario tax on which the surtax is computed (line 51 of Form ON428)", "3")),
    innerColumn(money("line58_line4", "Line 2 plus line 3", "4")),
    noRow(money("line58_line5_1", "Amount from line 4", "")),
    innerColumn(money("line58_line5", "20% of the amount on line 4 over $4,556", "5")),
    noRow(money("line58_line6_1", "Amount from line 4", "")),
    innerColumn(money("line58_line6", "36% of the amount on line 4 over $5,831", "6")),
    innerColumn(money("line58_line7", "Line 5 plus line 6", "7")),
    innerColumn(money("line58_line8", "Ontario surtax (line 54 of Form ON428)", "8")),
    noRow(money("line58_line9_1", "Line 7 minus line 8 (if negative, enter \"0\")", "")),
    outerColumn(money("line58_line9", "Line 7 minus line 8 (if negative, enter \"0\")", "9")),
    {"line58_line10", FT_MONEY, "Line 1 plus line 9: enter on line 58 of Form ON428", "10", 3, 0, -1, nullptr,
     FF_NONE, nullptr, FC_OUTER},
};

class FormON_WS_ : public Worksheet {
 public:
  static constexpr const RatesWS& kRates = kON;
  explicit FormON_WS_(FormBase& t) : Worksheet(t, kON) {}
  std::span<const FieldDef> fieldTable() const override {
    static const std::vector<FieldDef> fields = worksheetFields(kON, kMinTaxRows);
    return fields;
  }
  const CalcTable& calcTable() const override;

  // A branch without minimum tax takes nothing from ON428.
  bool minimumTax() const { return fv("line58_line1_1") != 0; }
  void line58_line1_1_cal() { result(fv("line95", "T691")); }
  void line58_line1_cal() { result(fv("line58_line1_1") * kMinTaxShare); }
  void line58_line2_cal() { result(fv("line58_line1")); }
  void line58_line3_cal() { minimumTax() ? result(fv("line51", "ON428")) : resultText("0"); }
  void line58_line4_cal() { result(fv("line58_line2") + fv("line58_line3")); }
  void line58_line5_1_cal() { result(fv("line58_line4")); }
  void line58_line5_cal() { result(kSurtax1Rate * std::max(0.0, fv("line58_line5_1") - kSurtax1Threshold)); }
  void line58_line6_1_cal() { result(fv("line58_line4")); }
  void line58_line6_cal() { result(kSurtax2Rate * std::max(0.0, fv("line58_line6_1") - kSurtax2Threshold)); }
  void line58_line7_cal() { result(fv("line58_line5") + fv("line58_line6")); }
  void line58_line8_cal() { minimumTax() ? result(fv("line54", "ON428")) : resultText("0"); }
  void line58_line9_1_cal() { result(std::max(0.0, fv("line58_line7") - fv("line58_line8"))); }
  void line58_line9_cal() { result(fv("line58_line9_1")); }
  void line58_line10_cal() { result(fv("line58_line1") + fv("line58_line9")); }

  static void declareOwn(FormBase& t) {
    t.links("line58_line1_1", {"T691+line95"});
    t.links("line58_line1", {"line58_line1_1"});
    t.links("line58_line2", {"line58_line1"});
    t.links("line58_line3", {"line58_line1_1", "ON428+line51"});
    t.links("line58_line4", {"line58_line2", "line58_line3"});
    t.links("line58_line5_1", {"line58_line4"});
    t.links("line58_line5", {"line58_line5_1"});
    t.links("line58_line6_1", {"line58_line4"});
    t.links("line58_line6", {"line58_line6_1"});
    t.links("line58_line7", {"line58_line5", "line58_line6"});
    t.links("line58_line8", {"line58_line1_1", "ON428+line54"});
    t.links("line58_line9_1", {"line58_line7", "line58_line8"});
    t.links("line58_line9", {"line58_line9_1"});
    t.links("line58_line10", {"line58_line1", "line58_line9"});
  }
};

const CalcTable& FormON_WS_::calcTable() const {
  static const CalcTable t = worksheetCalcTable(
      kON, WSCALC(FormON_WS_, line58_line1_1), WSCALC(FormON_WS_, line58_line1), WSCALC(FormON_WS_, line58_line2),
      WSCALC(FormON_WS_, line58_line3), WSCALC(FormON_WS_, line58_line4), WSCALC(FormON_WS_, line58_line5_1),
      WSCALC(FormON_WS_, line58_line5), WSCALC(FormON_WS_, line58_line6_1), WSCALC(FormON_WS_, line58_line6),
      WSCALC(FormON_WS_, line58_line7), WSCALC(FormON_WS_, line58_line8), WSCALC(FormON_WS_, line58_line9_1),
      WSCALC(FormON_WS_, line58_line9), WSCALC(FormON_WS_, line58_line10));
  return t;
}

[[maybe_unused]] const bool kRegistered = registerFormType("ON(WS)", &makeOwnWorksheetType<FormON_WS_>);

}  // namespace
}  // namespace qbl
