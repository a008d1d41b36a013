// Form "S13": Schedule 13, EI premiums on self-employment and other eligible
// earnings of a person who has an agreement with the Canada Employment
// Insurance Commission. Without the agreement nothing is payable.
#include <algorithm>

#include "engine/numtext.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- 2017 amounts

constexpr double kEIMaxInsurable = 51300;  // line 5
constexpr double kEIRate = 1.63;           // line 9, in percent
constexpr double kEIRateQuebec = 1.27;     // line 9 for a resident of Quebec

constexpr FieldDef kFields[] = {
    headed("Employment insurance premiums on self-employment and other eligible earnings",
           {"agreement", FT_TEXT,
            "You have an agreement with the Canada Employment Insurance Commission to participate in the EI program",
            "", 1, ST_MARK}),
    innerColumn({"line1", FT_MONEY, "Net self-employment earnings", "1", 1}),
    innerColumn({"line5493_1", FT_MONEY, "Eligible employment earnings from T4 slips, if less than the slips show",
                 "", 1}),
    innerColumn({"line5493", FT_MONEY, "Eligible employment earnings from T4 slips", "5493", 1}),
    innerColumn({"line5494", FT_MONEY, "Other eligible earnings", "5494", 1}),
    innerColumn({"line4", FT_MONEY, "Total eligible earnings: add lines 1, 5493 and 5494", "4", 1}),
    innerColumn({"line5", FT_MONEY, "Maximum insurable earnings", "5", 1, 0, 2, "0"}),
    innerColumn({"line5478", FT_MONEY, "EI insurable earnings from employment", "5478", 1}),
    innerColumn({"line7", FT_MONEY, "Line 5 minus line 5478 (if negative, enter \"0\")", "7", 1}),
    innerColumn({"line8", FT_MONEY, "Line 4 or line 7, whichever is less", "8", 1}),
    innerColumn({"line9", FT_PERCENT, "EI premium rate", "9", 1, 0, 2, amountText<kEIRate>}),
    outerColumn({"line10", FT_MONEY,
                 "EI premiums payable on self-employment and other eligible earnings (enter on lines 317 and 430)",
                 "10", 1}),
};

// The T1 lines of self-employment and partnership income, and the parts of
// them that came from T4 slips (already counted on those slips).
constexpr const char* kSelfEmploymentLines[] = {"line122", "line135", "line137", "line139", "line141", "line143"};
constexpr std::pair<const char*, const char*> kFromT4[] = {
    {"T2125", "line135fromT4"}, {"T2125", "line139fromT4"}, {"T2125", "line137fromT4"}, {"T2121", "line143fromT4"}};

class FormS13 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void init_value() override { field("line5")->setFieldValue(formatFixed(kEIMaxInsurable, 0)); }
  int printNum() override {
    const FieldData* f = field("line10");
    return f && f->numValue != 0 ? 0 : -1;
  }

  bool agreed() const { return !ftext("agreement").empty(); }

  void line1_cal() {
    if (!agreed()) return result(0);
    double v = 0;
    for (const char* line : kSelfEmploymentLines) v += fv(line, "T1");
    for (const auto& [form, line] : kFromT4) v -= fieldSumValue(line, form);
    result(std::max(0.0, v));
  }
  void line5493_cal() {
    double v = agreed() ? fieldSumValue("line5493", "T4") : 0.0;
    // An upper limit counts once it shows an amount.
    if (const FieldData* limit = field("line5493_1"); limit && !limit->dispValue.empty())
      v = std::min(v, fv("line5493_1"));
    result(v);
  }
  void line4_cal() {
    if (!agreed()) return resultText("0");
    result(fv("line1") + fv("line5493") + fv("line5494"));
  }
  void line5478_cal() { result(fieldSumValue("line5478", "T4") + fv("line104", "T1")); }
  void line7_cal() { result(std::max(0.0, fv("line5") - fv("line5478"))); }
  void line8_cal() { result(std::min(fv("line4"), fv("line7"))); }
  // Stored in percent; the province is a declared source so a move recomputes it.
  void line9_cal() { result(province() == "QC" ? kEIRateQuebec : kEIRate); }
  void line10_cal() { result(fv("line8") * fv("line9")); }
};

class FormS13s : public FormTypeOf<FormS13> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    links("line1", {"agreement"});
    for (const char* line : kSelfEmploymentLines) add_field_src("line1", line, "T1");
    for (const auto& [form, line] : kFromT4) add_field_src("line1", line, form);
    links("line5493", {"agreement", "T4+line5493", "line5493_1"});
    links("line4", {"agreement", "line1", "line5493", "line5494"});
    links("line5478", {"T4+line5478", "T1+line104"});
    links("line7", {"line5", "line5478"});
    links("line8", {"line4", "line7"});
    links("line9", {"ID+dec31_province_internal"});
    links("line10", {"line8", "line9"});
  }
};

const CalcTable& FormS13::calcTable() const {
  static const CalcTable t = {
      CALC(FormS13, line1), CALC(FormS13, line5493), CALC(FormS13, line4), CALC(FormS13, line5478),
      CALC(FormS13, line7), CALC(FormS13, line8),    CALC(FormS13, line9), CALC(FormS13, line10),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("S13", FormS13s);

}  // namespace qbl
