// Form "ON(WS)": the Ontario worksheet. The shared blocks come from the
// worksheet engine with Ontario's row; here is what only Ontario has: the
// additional tax for minimum tax purposes, Ontario's share of the federal
// additional tax with the rise of the surtax that share causes.
#include "forms/provincial/ontariows.h"
#include "forms/provincial/rates428.h"
#include "forms/provincial/worksheet.h"

namespace qbl {
namespace {

constexpr const RatesWS& kON = *ratesWS("ON");

// The surtax on Ontario tax, as ON428 computes it from its row. Ontario's
// share of the federal additional tax is the 428's minimum tax factor.
constexpr const ClosingON& kSurtax428 = std::get<ClosingON>(rates428("ON")->closing);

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
  using Worksheet::Worksheet;
  std::span<const FieldDef> fieldTable() const override {
    static const std::vector<FieldDef> fields = worksheetFields(kON, kMinTaxRows);
    return fields;
  }

  // A branch without minimum tax (line58_line1_1 at 0) takes nothing from ON428.
  static std::vector<FamilyLine> ownLines() {
    const Rates428& t = *rates428("ON");
    const std::string on428(familyForm("ON", Family::Tax428));
    auto at = [](std::string_view k, double factor = 1) { return lineKey(k, factor); };
    return {
        {"line58_line1_1", kSum, {at("T691+line95")}},
        {"line58_line1", kScaled, {at("line58_line1_1")}, t.minTaxFactor / 100},
        {"line58_line2", kSum, {at("line58_line1")}},
        {"line58_line3", kWhenGiven, {at("line58_line1_1"), {on428, "line51"}}, 1},
        {"line58_line4", kSum, {at("line58_line2"), at("line58_line3")}},
        {"line58_line5_1", kSum, {at("line58_line4")}},
        {"line58_line5", kSurtax, {at("line58_line5_1")}, kSurtax428.surtax1Threshold, kSurtax428.surtax1Rate},
        {"line58_line6_1", kSum, {at("line58_line4")}},
        {"line58_line6", kSurtax, {at("line58_line6_1")}, kSurtax428.surtax2Threshold, kSurtax428.surtax2Rate},
        {"line58_line7", kSum, {at("line58_line5"), at("line58_line6")}},
        {"line58_line8", kWhenGiven, {at("line58_line1_1"), {on428, "line54"}}, 1},
        {"line58_line9_1", kNet, {at("line58_line7"), at("line58_line8", -1)}},
        {"line58_line9", kSum, {at("line58_line9_1")}},
        {"line58_line10", kSum, {at("line58_line1"), at("line58_line9")}},
    };
  }

  void compute(const FamilyLine& l) override {
    if (!computeOntarioWs(*this, l)) Worksheet::compute(l);
  }
};

[[maybe_unused]] const bool kRegistered =
    registerFormType(familyForm("ON", Family::Worksheet), &makeOwnWorksheetType<FormON_WS_>);

}  // namespace
}  // namespace qbl
