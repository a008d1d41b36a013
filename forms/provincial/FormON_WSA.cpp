// Form "ON-WSA": the Ontario apprenticeship training and co-operative
// education credits of one apprenticeship or placement; a return has as many
// copies as it needs, and ON479 adds the four results of every copy. Each
// block has a base credit, an additional credit that shrinks to nothing as
// the tested amount rises from 400,000 to 600,000, and a cap per copy.
#include <algorithm>

#include "forms/formkit.h"
#include "forms/provincial/familylines.h"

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

// The shapes of the form's own lines.
enum WsaOp : int {
  kRatio = kOwnOps,  // the first key over the second; no share of an empty band
  kCapped,           // the first key up to k while the second is not 0, else up to k2
  kFlag,             // "1" when the key is not 0, else "0"
};

const FamilyLines& wsaLines() {
  static const FamilyLines lines([] {
    auto at = [](std::string_view k, double factor = 1) { return lineKey(k, factor); };
    return std::vector<FamilyLine>{
        {"ATTC_line1", kScaled, {at("ATTC_lineA")}, kATTCRateA},
        {"ATTC_line2", kScaled, {at("ATTC_lineB")}, kATTCRateB},
        {"ATTC_line3", kSum, {at("ATTC_line1"), at("ATTC_line2")}},
        {"ATTC_line4_1", kSum, {at("ATTC_lineA")}},
        {"ATTC_line4", kScaled, {at("ATTC_line4_1")}, kATTCExtraRateA},
        {"ATTC_line5_1", kSum, {at("ATTC_lineB")}},
        {"ATTC_line5", kScaled, {at("ATTC_line5_1")}, kATTCExtraRateB},
        {"ATTC_line6", kSum, {at("ATTC_line4"), at("ATTC_line5")}},
        {"ATTC_line9", kNet, {at("ATTC_line7"), at("ATTC_line8", -1)}},
        {"ATTC_line13", kSum, {at("ATTC_line11")}},
        {"ATTC_line14_1", kNet, {at("ATTC_line12"), at("ATTC_line13", -1)}},
        {"ATTC_line14", kSum, {at("ATTC_line14_1")}},
        {"ATTC_line15_1", kProduct, {at("ATTC_line6"), at("ATTC_line14")}},
        {"ATTC_line15", kSum, {at("ATTC_line15_1")}},
        {"ATTC_line16", kSum, {at("ATTC_line3"), at("ATTC_line15")}},
        {"CETC_line1", kScaled, {at("CETC_line1_1")}, kCETCRate},
        {"CETC_line2_1", kSum, {at("CETC_line1_1")}},
        {"CETC_line2", kScaled, {at("CETC_line2_1")}, kCETCExtraRate},
        {"CETC_line5", kNet, {at("CETC_line3"), at("CETC_line4", -1)}},
        {"CETC_line9", kSum, {at("CETC_line7")}},
        {"CETC_line10_1", kNet, {at("CETC_line8"), at("CETC_line9", -1)}},
        {"CETC_line10", kSum, {at("CETC_line10_1")}},
        {"CETC_line11_1", kProduct, {at("CETC_line2"), at("CETC_line10")}},
        {"CETC_line11", kSum, {at("CETC_line11_1")}},
        {"CETC_line12", kSum, {at("CETC_line1"), at("CETC_line11")}},
        {"ATTC_line11", kRatio, {at("ATTC_line9"), at("ATTC_line10")}},
        {"CETC_line7", kRatio, {at("CETC_line5"), at("CETC_line6")}},
        {"ATTC_line16_1", kCapped, {at("ATTC_line16"), at("ATTC_lineA")}, kATTCCapA, kATTCCapB},
        {"ATTC_line16_2", kFlag, {at("ATTC_line16")}},
        {"CETC_line12_1", kMin, {at("CETC_line12")}, kCETCCap},
        {"CETC_line12_2", kFlag, {at("CETC_line12")}},
    };
  }());
  return lines;
}

class FormON_WSA : public FamilyCopy {
 public:
  explicit FormON_WSA(FormBase& t) : FamilyCopy(t, wsaLines()) {}
  std::span<const FieldDef> fieldTable() const override { return kFields; }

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

  void compute(const FamilyLine& l) override {
    switch (l.op) {
      case kRatio: {
        // A band emptied by hand or by a clear gives no share rather than no number.
        const double whole = key(l, 1);
        return result(whole == 0 ? 0.0 : key(l, 0) / whole);
      }
      case kCapped:
        return result(std::min(key(l, 0), key(l, 1) != 0 ? l.k : l.k2));
      case kFlag:
        return resultText(key(l, 0) != 0 ? "1" : "0");
      default:
        return FamilyCopy::compute(l);
    }
  }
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
  void add_internal_srcs() override { wsaLines().declareAll(*this); }
};

}  // namespace

QBL_REGISTER_FORM("ON-WSA", FormON_WSAs);

}  // namespace qbl
