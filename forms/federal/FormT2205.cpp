// Form "T2205": amounts from a spousal or common-law partner RRSP or RRIF to
// include in income. The amounts of the spousal plan slips are split between
// the contributing spouse (line 8 and line 19, which the other return's T1
// reads) and the person (line 9 and line 20, which this return's T1 reads),
// by the contributions of the last three years.
#include <algorithm>
#include <string>

#include "forms/formkit.h"

namespace qbl {
namespace {

// Declared right after the two results, which the return reads first.
constexpr FieldDef later(FieldDef d) {
  d.flags |= FF_INTERNAL;
  return d;
}
constexpr FieldDef money(const char* name, const char* label, const char* line) {
  return later({name, FT_MONEY, label, line, 1});
}

constexpr FieldDef kFields[] = {
    headed("Identification", later(innerColumn({"year", FT_TEXT, "Tax year", "", 1}))),
    later(innerColumn({"your_name", FT_TEXT, "Your name", "", 1})),
    later(innerColumn({"spouse_name", FT_TEXT, "Name of your spouse or common-law partner (the contributor)", "", 1,
                       ST_NAME})),
    later(innerColumn({"your_SIN", FT_SIN, "Your social insurance number", "", 1})),
    later(innerColumn({"spouse_SIN", FT_SIN, "Social insurance number of the contributor", "", 1})),
    headed("Section 1 - Amounts from a spousal or common-law partner RRSP",
           innerColumn(money("line1", "Spousal RRSP amounts shown on your T4RSP slips", "1"))),
    innerColumn(money("line2", "Part of line 1 that is not included in the contributor's income", "2")),
    noRow(money("line3_1", "Line 1 minus line 2 (if negative, enter \"0\")", "")),
    innerColumn(money("line3", "Line 1 minus line 2 (if negative, enter \"0\")", "3")),
    innerColumn(money("line4", "Contributions to spousal or common-law partner RRSPs in 2015, 2016 and 2017", "4")),
    innerColumn(money("line5", "Part of line 4 that was withdrawn or included before", "5")),
    noRow(money("line6_1", "Line 4 minus line 5 (if negative, enter \"0\")", "")),
    innerColumn(money("line6", "Line 4 minus line 5 (if negative, enter \"0\")", "6")),
    innerColumn(money("line7", "Amount from line 1", "7")),
    outerColumn(money("line8", "RRSP amount the contributor includes: line 3 or line 6, whichever is less", "8")),
    outerColumn({"line9", FT_MONEY, "RRSP amount you include: line 7 minus line 8 (if negative, enter \"0\")", "9", 1}),
    headed("Section 2 - Amounts from a spousal or common-law partner RRIF",
           innerColumn(money("line10", "Spousal RRIF amounts above the minimum amount (box 20 of your T4RIF slips)",
                             "10"))),
    innerColumn(money("line11", "Spousal RRIF amounts of box 24 of your T4RIF slips", "11")),
    innerColumn(money("line12", "Part of line 11 that is not above the minimum amount", "12")),
    noRow(money("line13_1", "Line 11 minus line 12 (if negative, enter \"0\")", "")),
    innerColumn(money("line13", "Line 11 minus line 12 (if negative, enter \"0\")", "13")),
    noRow(money("line14_1", "Line 10 plus line 13", "")),
    innerColumn(money("line14", "Line 10 plus line 13", "14")),
    innerColumn(money("line15", "Contributions to spousal or common-law partner RRSPs in 2015, 2016 and 2017", "15")),
    innerColumn(money("line16", "Part of line 15 included on line 8", "16")),
    noRow(money("line17_1", "Line 15 minus line 16 (if negative, enter \"0\")", "")),
    innerColumn(money("line17", "Line 15 minus line 16 (if negative, enter \"0\")", "17")),
    innerColumn(money("line18", "Spousal RRIF amounts of boxes 16 and 20 of your T4RIF slips", "18")),
    outerColumn(money("line19", "RRIF amount the contributor includes: line 14 or line 17, whichever is less", "19")),
    outerColumn({"line20", FT_MONEY, "RRIF amount you include: line 18 minus line 19 (if negative, enter \"0\")", "20",
                 1}),
};

constexpr Term kLine1[] = {{"T4RSP", "line129_1"}};
constexpr Term kLine10[] = {{"T4RIF", "box20_1"}};
constexpr Term kLine11[] = {{"T4RIF", "box24_1"}};
constexpr Term kLine18[] = {{"T4RIF", "box16_1"}, {"T4RIF", "box20_1"}};
constexpr SumLine kSums[] = {{"line1", kLine1}, {"line10", kLine10}, {"line11", kLine11}, {"line18", kLine18}};

constexpr Rule kRules[] = {
    {"line3_1", RuleOp::Net, {"line1", "line2"}},   {"line3", RuleOp::Sum, {"line3_1"}},
    {"line6_1", RuleOp::Net, {"line4", "line5"}},   {"line6", RuleOp::Sum, {"line6_1"}},
    {"line7", RuleOp::Sum, {"line1"}},              {"line9", RuleOp::Net, {"line7", "line8"}},
    {"line13_1", RuleOp::Net, {"line11", "line12"}}, {"line13", RuleOp::Sum, {"line13_1"}},
    {"line14_1", RuleOp::Sum, {"line10", "line13"}}, {"line14", RuleOp::Sum, {"line14_1"}},
    {"line17_1", RuleOp::Net, {"line15", "line16"}}, {"line17", RuleOp::Sum, {"line17_1"}},
    {"line20", RuleOp::Net, {"line18", "line19"}},
};

class FormT2205 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  void add_fields() override {
    FormData::add_fields();
    add_internal_fields();
  }
  int printNum() override {
    for (const char* name : {"line9", "line19", "line20"})
      if (field(name)->numValue != 0) return 0;
    return -1;
  }

  // No name at all leaves the line empty rather than a lone blank.
  void your_name_cal() {
    const std::string first = ftext("first_name", "ID"), last = ftext("last_name", "ID");
    resultText(first.empty() && last.empty() ? std::string() : first + " " + last);
  }
  void your_SIN_cal() { resultText(ftext("SIN", "ID")); }
  void line1_cal() { computeRow(*this, kSums[0]); }
  void line10_cal() { computeRow(*this, kSums[1]); }
  void line11_cal() { computeRow(*this, kSums[2]); }
  void line18_cal() { computeRow(*this, kSums[3]); }
  void line8_cal() { result(std::min(fv("line3"), fv("line6"))); }
  void line19_cal() { result(std::min(fv("line14"), fv("line17"))); }
};

class FormT2205s : public FormTypeOf<FormT2205> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    links("your_name", {"ID+first_name", "ID+last_name"});
    links("your_SIN", {"ID+SIN"});
    declareRows<SumLine>(*this, kSums);
    declareRows<Rule>(*this, kRules);
    links("line8", {"line3", "line6"});
    links("line19", {"line14", "line17"});
  }
};

const CalcTable& FormT2205::calcTable() const {
  static const CalcTable t = calcTableWithRows<FormT2205, kRules>(
      CALC(FormT2205, your_name), CALC(FormT2205, your_SIN), CALC(FormT2205, line1), CALC(FormT2205, line10),
      CALC(FormT2205, line11), CALC(FormT2205, line18), CALC(FormT2205, line8), CALC(FormT2205, line19));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T2205", FormT2205s);

}  // namespace qbl
