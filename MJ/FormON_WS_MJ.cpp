// Form "ON(WS)MJ": the Ontario worksheet of a return whose income is
// allocated among jurisdictions. The shared blocks come from the worksheet
// engine with Ontario's row in its MJ variant; here is what only Ontario has:
// its share of the additional tax for minimum tax purposes with the rise of
// the surtax it causes (ON428MJ line 35), and the health premium chart whose
// rows ON428MJ line 49 picks from (the chart ON428 has, shared).
#include <algorithm>

#include "forms/provincial/ontariows.h"
#include "forms/provincial/rates428.h"
#include "forms/provincial/worksheet.h"

namespace qbl {
namespace {

constexpr const RatesWS& kON = *ratesWS("ON");
constexpr const Rates428& kON428 = *rates428("ON");
// The surtax as ON428MJ computes it; the share of the federal additional tax
// is the 428's minimum tax factor.
constexpr const ClosingON& kSurtax428 = std::get<ClosingON>(kON428.closing);

constexpr FieldDef money(const char* name, const char* label, const char* line, unsigned flags = FF_INTERNAL) {
  return {name, FT_MONEY, label, line, 3, 0, -1, nullptr, flags};
}
constexpr FieldDef share(const char* name, const char* label, const char* line) {
  return {name, FT_PERCENT, label, line, 3, 0, 4, nullptr, FF_INTERNAL};
}

constexpr FieldDef kMinTaxRows[] = {
    headed("Ontario additional tax for minimum tax purposes (line 35)",
           innerColumn(money("line35_line1_1", "Federal additional tax for minimum tax purposes (Form T691)", ""))),
    innerColumn(money("line35_line1", "Multiply the federal additional tax by 33.67%", "1")),
    innerColumn(share("line35_line2", "Percentage of income allocated to Ontario (Form T2203)", "2")),
    noRow(money("line35_line3_1", "Multiply line 1 by line 2", "")),
    outerColumn(money("line35_line3", "Line 1 multiplied by line 2", "3")),
    innerColumn(money("line35_line4", "Amount from line 1", "4")),
    innerColumn(money("line35_line5", "Ontario tax on which the surtax is computed (line 26 of Form ON428MJ)", "5")),
    innerColumn(money("line35_line6", "Line 4 plus line 5", "6")),
    noRow(money("line35_line7_1", "Amount from line 6", "")),
    innerColumn(money("line35_line7", "20% of the amount on line 6 over $4,556", "7")),
    noRow(money("line35_line8_1", "Amount from line 6", "")),
    innerColumn(money("line35_line8", "36% of the amount on line 6 over $5,831", "8")),
    innerColumn(money("line35_line9", "Line 7 plus line 8", "9")),
    innerColumn(money("line35_line10", "Ontario surtax (line 29 of Form ON428MJ)", "10")),
    innerColumn(money("line35_line11", "Line 9 minus line 10 (if negative, enter \"0\")", "11")),
    innerColumn(share("line35_line12", "Percentage of income allocated to Ontario", "12")),
    noRow(money("line35_line13_1", "Multiply line 11 by line 12", "")),
    outerColumn(money("line35_line13", "Line 11 multiplied by line 12", "13")),
    outerColumn(money("line35_line14", "Line 3 plus line 13: enter on line 35 of Form ON428MJ", "14", FF_NONE)),
};

// The health premium chart: taxable income, then the bands' cells. ON428MJ
// reads taxable income and each band's premium, so those are built with the
// form; the working cells wait for its first use.
const std::vector<FieldDef>& premiumRows() {
  static const std::vector<FieldDef> rows = [] {
    std::vector<FieldDef> t = {headed(
        "Ontario health premium", outerColumn({"OHP_line1", FT_MONEY, "Taxable income (line 260 of the return)", "", 4}))};
    for (FieldDef d : kPremiumFields) {
      bool read = false;
      for (int row = 1; row <= kPremiumRows; ++row) read = read || premiumResult(row) == d.name;
      if (!read) d.flags |= FF_INTERNAL;
      t.push_back(d);
    }
    return t;
  }();
  return rows;
}

class FormON_WS_MJ : public Worksheet {
 public:
  using Worksheet::Worksheet;
  std::span<const FieldDef> fieldTable() const override {
    static const std::vector<FieldDef> fields = worksheetFields(kON, kMinTaxRows, premiumRows(), Variant::MJ);
    return fields;
  }

  // Ontario's share of the federal additional tax, then the rise of the
  // surtax on ON428MJ's tax with the whole additional tax added, taken at the
  // same share. A return without minimum tax (line35_line1_1 at 0) takes
  // nothing from ON428MJ.
  static std::vector<FamilyLine> ownLines() {
    const std::string on428(familyForm("ON", Family::Tax428, Variant::MJ));
    auto at = [](std::string_view k, double factor = 1) { return lineKey(k, factor); };
    std::vector<FamilyLine> lines = {
        {"line35_line1_1", kSum, {at("T691+line95")}},
        {"line35_line1", kScaled, {at("line35_line1_1")}, kON428.minTaxFactor / 100},
        // A fraction written as a percentage: the field holds the fraction again.
        {"line35_line2", kScaled, {at("T2203+column5_ON")}, 100},
        {"line35_line3_1", kProduct, {at("line35_line1"), at("line35_line2")}},
        {"line35_line3", kSum, {at("line35_line3_1")}},
        {"line35_line4", kSum, {at("line35_line1")}},
        {"line35_line5", kWhenGiven, {at("line35_line1_1"), {on428, "line26"}}, 1},
        {"line35_line6", kSum, {at("line35_line4"), at("line35_line5")}},
        {"line35_line7_1", kSum, {at("line35_line6")}},
        {"line35_line7", kSurtax, {at("line35_line7_1")}, kSurtax428.surtax1Threshold, kSurtax428.surtax1Rate},
        {"line35_line8_1", kSum, {at("line35_line6")}},
        {"line35_line8", kSurtax, {at("line35_line8_1")}, kSurtax428.surtax2Threshold, kSurtax428.surtax2Rate},
        {"line35_line9", kSum, {at("line35_line7"), at("line35_line8")}},
        {"line35_line10", kWhenGiven, {at("line35_line1_1"), {on428, "line29"}}, 1},
        {"line35_line11", kNet, {at("line35_line9"), at("line35_line10", -1)}},
        {"line35_line12", kScaled, {at("line35_line2")}, 100},
        {"line35_line13_1", kProduct, {at("line35_line11"), at("line35_line12")}},
        {"line35_line13", kSum, {at("line35_line13_1")}},
        {"line35_line14", kSum, {at("line35_line3"), at("line35_line13")}},
        {"OHP_line1", kSum, {at("T1+line260")}},
    };
    // The chart's cells, each with the sources the shared chart links it to.
    for (const PremiumLink& p : premiumLinks()) {
      auto it = std::find_if(lines.begin(), lines.end(), [&](const FamilyLine& l) { return l.field == p.dest; });
      if (it == lines.end())
        it = lines.insert(lines.end(), {p.dest, kPremiumCell, {}, static_cast<double>(p.row), static_cast<double>(p.col)});
      it->keys.push_back(at(p.src));
    }
    return lines;
  }

  void compute(const FamilyLine& l) override {
    if (!computeOntarioWs(*this, l)) Worksheet::compute(l);
  }
};

[[maybe_unused]] const bool kRegistered =
    registerFormType(familyForm("ON", Family::Worksheet, Variant::MJ), &makeOwnWorksheetType<FormON_WS_MJ>);

}  // namespace
}  // namespace qbl
