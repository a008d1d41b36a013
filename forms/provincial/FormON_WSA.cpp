// Form "ON-WSA": the Ontario apprenticeship training and co-operative
// education credits of one apprenticeship or placement; a return has as many
// copies as it needs, and ON479 adds the four results of every copy. Each
// block has a base credit, an additional credit that shrinks to nothing as
// the tested amount rises from 400,000 to 600,000, and a cap per copy.
#include <algorithm>

#include "forms/formkit.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- 2017 amounts

constexpr double kATTCRateA = 0.35;        // base credit on the amount taking the higher rates
constexpr double kATTCRateB = 0.25;        // and on the one taking the lower rates
constexpr double kATTCExtraRateA = 0.10;   // additional credit
constexpr double kATTCExtraRateB = 0.05;
constexpr double kATTCCapA = 10000;        // a copy with an amount at the higher rates
constexpr double kATTCCapB = 5000;
constexpr double kCETCRate = 0.25;
constexpr double kCETCExtraRate = 0.05;
constexpr double kCETCCap = 3000;
constexpr double kThreshold = 400000;
constexpr double kBand = 200000;

constexpr FieldDef inner(FieldDef d) {
  d.flags |= FF_INTERNAL;
  return d;
}
constexpr FieldDef money(const char* name, const char* label, const char* line) {
  return inner({name, FT_MONEY, label, line, 1});
}
// A share of the band, to six decimals.
constexpr FieldDef share(const char* name, const char* label, const char* line) {
  return inner({name, FT_NUMBER, label, line, 1, 0, 6});
}
constexpr FieldDef preset(const char* name, const char* label, const char* line, const char* start) {
  return inner({name, FT_MONEY, label, line, 1, 0, -1, start});
}
constexpr FieldDef one(const char* name, const char* line) {
  return inner({name, FT_NUMBER, "One", line, 1, 0, 0, "0"});
}

constexpr FieldDef kFields[] = {
    // The results ON479 adds, built with the return.
    noRow({"ATTC_line16_2", FT_NUMBER, "Copy with an apprenticeship training tax credit", "", 1}),
    noRow({"CETC_line12_2", FT_NUMBER, "Copy with a co-operative education tax credit", "", 1}),

    headed("Apprenticeship training tax credit",
           innerColumn(money("ATTC_lineA", "Eligible expenditures taking the rates of 35% and 10%", "A"))),
    outerColumn(money("ATTC_line1", "Line A multiplied by 35%", "1")),
    innerColumn(money("ATTC_lineB", "Eligible expenditures taking the rates of 25% and 5%", "B")),
    outerColumn(money("ATTC_line2", "Line B multiplied by 25%", "2")),
    outerColumn(money("ATTC_line3", "Base credit: line 1 plus line 2", "3")),
    noRow(money("ATTC_line4_1", "Amount from line A", "")),
    innerColumn(money("ATTC_line4", "Line A multiplied by 10%", "4")),
    noRow(money("ATTC_line5_1", "Amount from line B", "")),
    innerColumn(money("ATTC_line5", "Line B multiplied by 5%", "5")),
    outerColumn(money("ATTC_line6", "Additional credit: line 4 plus line 5", "6")),
    innerColumn(money("ATTC_line7", "Salaries and wages of the associated group for the year", "7")),
    innerColumn(preset("ATTC_line8", "Threshold", "8", amountText<kThreshold>)),
    innerColumn(money("ATTC_line9", "Line 7 minus line 8 (if negative, enter \"0\")", "9")),
    innerColumn(preset("ATTC_line10", "Width of the reduction band", "10", amountText<kBand>)),
    share("ATTC_line11", "Line 9 divided by line 10", "11"),
    one("ATTC_line12", "12"),
    share("ATTC_line13", "Amount from line 11", "13"),
    noRow(share("ATTC_line14_1", "Line 12 minus line 13 (if negative, enter \"0\")", "")),
    share("ATTC_line14", "Line 12 minus line 13 (if negative, enter \"0\")", "14"),
    noRow(money("ATTC_line15_1", "Line 6 multiplied by line 14", "")),
    outerColumn(money("ATTC_line15", "Additional credit allowed: line 6 multiplied by line 14", "15")),
    outerColumn(money("ATTC_line16", "Line 3 plus line 15", "16")),
    outerColumn({"ATTC_line16_1", FT_MONEY,
                 "Apprenticeship training tax credit: line 16, at most $10,000 with an amount on line A, "
                 "else at most $5,000 (enter on line 6322 of Form ON479)",
                 "", 1}),

    headed("Co-operative education tax credit",
           innerColumn(money("CETC_line1_1", "Eligible expenditures for the work placement", ""))),
    outerColumn(money("CETC_line1", "Base credit: eligible expenditures multiplied by 25%", "1")),
    noRow(money("CETC_line2_1", "Eligible expenditures for the work placement", "")),
    outerColumn(money("CETC_line2", "Additional credit: eligible expenditures multiplied by 5%", "2")),
    innerColumn(money("CETC_line3", "Salaries and wages of the associated group for the year", "3")),
    innerColumn(preset("CETC_line4", "Threshold", "4", amountText<kThreshold>)),
    innerColumn(money("CETC_line5", "Line 3 minus line 4 (if negative, enter \"0\")", "5")),
    innerColumn(preset("CETC_line6", "Width of the reduction band", "6", amountText<kBand>)),
    share("CETC_line7", "Line 5 divided by line 6", "7"),
    one("CETC_line8", "8"),
    share("CETC_line9", "Amount from line 7", "9"),
    noRow(share("CETC_line10_1", "Line 8 minus line 9 (if negative, enter \"0\")", "")),
    share("CETC_line10", "Line 8 minus line 9 (if negative, enter \"0\")", "10"),
    noRow(money("CETC_line11_1", "Line 2 multiplied by line 10", "")),
    outerColumn(money("CETC_line11", "Additional credit allowed: line 2 multiplied by line 10", "11")),
    outerColumn(money("CETC_line12", "Line 1 plus line 11", "12")),
    outerColumn({"CETC_line12_1", FT_MONEY,
                 "Co-operative education tax credit: line 12, at most $3,000 (enter on line 6320 of Form ON479)", "",
                 1}),
};

constexpr Rule kRows[] = {
    {"ATTC_line1", RuleOp::Sum, {"ATTC_lineA"}, kATTCRateA},
    {"ATTC_line2", RuleOp::Sum, {"ATTC_lineB"}, kATTCRateB},
    {"ATTC_line3", RuleOp::Sum, {"ATTC_line1", "ATTC_line2"}},
    {"ATTC_line4_1", RuleOp::Sum, {"ATTC_lineA"}},
    {"ATTC_line4", RuleOp::Sum, {"ATTC_line4_1"}, kATTCExtraRateA},
    {"ATTC_line5_1", RuleOp::Sum, {"ATTC_lineB"}},
    {"ATTC_line5", RuleOp::Sum, {"ATTC_line5_1"}, kATTCExtraRateB},
    {"ATTC_line6", RuleOp::Sum, {"ATTC_line4", "ATTC_line5"}},
    {"ATTC_line9", RuleOp::Net, {"ATTC_line7", "ATTC_line8"}},
    {"ATTC_line13", RuleOp::Sum, {"ATTC_line11"}},
    {"ATTC_line14_1", RuleOp::Net, {"ATTC_line12", "ATTC_line13"}},
    {"ATTC_line14", RuleOp::Sum, {"ATTC_line14_1"}},
    {"ATTC_line15_1", RuleOp::Product, {"ATTC_line6", "ATTC_line14"}},
    {"ATTC_line15", RuleOp::Sum, {"ATTC_line15_1"}},
    {"ATTC_line16", RuleOp::Sum, {"ATTC_line3", "ATTC_line15"}},
    {"CETC_line1", RuleOp::Sum, {"CETC_line1_1"}, kCETCRate},
    {"CETC_line2_1", RuleOp::Sum, {"CETC_line1_1"}},
    {"CETC_line2", RuleOp::Sum, {"CETC_line2_1"}, kCETCExtraRate},
    {"CETC_line5", RuleOp::Net, {"CETC_line3", "CETC_line4"}},
    {"CETC_line9", RuleOp::Sum, {"CETC_line7"}},
    {"CETC_line10_1", RuleOp::Net, {"CETC_line8", "CETC_line9"}},
    {"CETC_line10", RuleOp::Sum, {"CETC_line10_1"}},
    {"CETC_line11_1", RuleOp::Product, {"CETC_line2", "CETC_line10"}},
    {"CETC_line11", RuleOp::Sum, {"CETC_line11_1"}},
    {"CETC_line12", RuleOp::Sum, {"CETC_line1", "CETC_line11"}},
};

class FormON_WSA : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // The results first; a copy added once the form is in use gets every line.
  void add_fields() override {
    FormData::add_fields();
    if (!parent->internalField) add_internal_fields();
  }

  // Cleared for other work (New, Open), nothing computed for an earlier
  // client stays; then the two "one" lines start at 1, which computes the
  // factors kept of the additional credits again.
  void init_value() override {
    if (eng().clearing) emptyComputed();
    for (const char* name : {"ATTC_line12", "CETC_line8"})
      if (FieldData* f = fieldDatas.find(name)) f->setFieldValue("1");
  }

  // A band emptied by hand or by a clear gives no share rather than no number.
  double ratio(const char* part, const char* whole) const {
    const double w = fv(whole);
    return w == 0 ? 0.0 : fv(part) / w;
  }
  void ATTC_line11_cal() { result(ratio("ATTC_line9", "ATTC_line10")); }
  void CETC_line7_cal() { result(ratio("CETC_line5", "CETC_line6")); }
  void ATTC_line16_1_cal() { result(std::min(fv("ATTC_line16"), fv("ATTC_lineA") != 0 ? kATTCCapA : kATTCCapB)); }
  void ATTC_line16_2_cal() { resultText(fv("ATTC_line16") != 0 ? "1" : "0"); }
  void CETC_line12_1_cal() { result(std::min(fv("CETC_line12"), kCETCCap)); }
  void CETC_line12_2_cal() { resultText(fv("CETC_line12") != 0 ? "1" : "0"); }
};

class FormON_WSAs : public FormTypeOf<FormON_WSA> {
 public:
  FormON_WSAs(Taxpayer& t, std::string_view name, std::string_view number) : FormTypeOf(t, name, number) {
    formAlias = "Worksheet for Apprenticeship Training/Co-operative Education Tax Credits";
  }
  bool hasInternalFields() const override { return true; }
  void add_cal_srcs() override {
    if (!internalField) add_internal_srcs();
  }
  void add_internal_srcs() override {
    declareRows<Rule>(*this, kRows);
    links("ATTC_line11", {"ATTC_line9", "ATTC_line10"});
    links("CETC_line7", {"CETC_line5", "CETC_line6"});
    links("ATTC_line16_1", {"ATTC_line16", "ATTC_lineA"});
    links("ATTC_line16_2", {"ATTC_line16"});
    links("CETC_line12_1", {"CETC_line12"});
    links("CETC_line12_2", {"CETC_line12"});
  }
};

const CalcTable& FormON_WSA::calcTable() const {
  static const CalcTable t = calcTableWithRows<FormON_WSA, kRows>(
      CALC(FormON_WSA, ATTC_line11), CALC(FormON_WSA, CETC_line7), CALC(FormON_WSA, ATTC_line16_1),
      CALC(FormON_WSA, ATTC_line16_2), CALC(FormON_WSA, CETC_line12_1), CALC(FormON_WSA, CETC_line12_2));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("ON-WSA", FormON_WSAs);

}  // namespace qbl
