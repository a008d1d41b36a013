// Form "RC383": tax-exempt earned income for a pooled registered pension plan.
// Adds up the tax-exempt amounts of the T4 slips (box 71 and box 88) and the
// appendix, and totals the two pairs of amounts the person enters; the review
// checks that the second pair stays within the first.
#include "forms/formkit.h"

namespace qbl {
namespace {

constexpr FieldDef inner(FieldDef d) {
  d.flags |= FF_INTERNAL;
  return d;
}

// The e-file codes read the rounded values: whole dollars on the coded lines.
constexpr FieldDef kFields[] = {
    headed("Tax-exempt earned income",
           innerColumn({"line5875", FT_MONEY, "Tax-exempt employment income (box 71 of your T4 slips)", "5875", 1, 0,
                        0})),
    innerColumn({"line5881", FT_MONEY, "Other tax-exempt earned income (box 88 of your T4 slips and other amounts)",
                 "5881", 1, 0, 0}),
    outerColumn({"line3", FT_MONEY, "Total tax-exempt earned income: line 5875 plus line 5881", "3", 1, 0, 2}),
    headed("Contributions", innerColumn({"line4", FT_MONEY, "Amount", "4", 1, 0, 0})),
    innerColumn({"line5", FT_MONEY, "Amount", "5", 1, 0, 0}),
    outerColumn({"line5882", FT_MONEY, "Line 4 plus line 5", "5882", 1, 0, 2}),
    innerColumn({"line5883", FT_MONEY, "Amount", "5883", 1, 0, 0}),
    innerColumn({"line5897", FT_MONEY, "Amount", "5897", 1, 0, 0}),
    outerColumn({"line9", FT_MONEY, "Line 5883 plus line 5897 (not more than line 5882)", "9", 1, 0, 2}),
    headed("Identification", inner({"last_name", FT_TEXT, "Last name", "", 1})),
    inner({"first_name", FT_TEXT, "First name", "", 1}),
    inner({"SIN", FT_SIN, "Social insurance number", "", 1}),
};

constexpr Term kLine5875[] = {{"T4", "box71"}};
constexpr Term kLine5881[] = {{"T4", "box88"}, {"APPENDIX", "line5881", 1, kFirst}};
constexpr Term kLine3[] = {{"", "line5875"}, {"", "line5881"}};
constexpr Term kLine5882[] = {{"", "line4"}, {"", "line5"}};
constexpr Term kLine9[] = {{"", "line5883"}, {"", "line5897"}};

constexpr SumLine kLines[] = {
    {"line5875", kLine5875}, {"line5881", kLine5881}, {"line3", kLine3},
    {"line5882", kLine5882}, {"line9", kLine9},
};

class FormRC383 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // Never built on first use: the identification fields come with the copy.
  void add_fields() override {
    FormData::add_fields();
    if (!parent->internalField) add_internal_fields();
  }
  int printNum() override {
    for (const char* name : {"line3", "line5882", "line9"})
      if (const FieldData* f = field(name); f && f->numValue != 0) return 0;
    return -1;
  }

  void first_name_cal() { resultText(ftext("first_name", "ID")); }
  void last_name_cal() { resultText(ftext("last_name", "ID")); }
  void SIN_cal() { resultText(ftext("SIN", "ID")); }
};

class FormRC383s : public FormTypeOf<FormRC383> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    links("first_name", {"ID+first_name"});
    links("last_name", {"ID+last_name"});
    links("SIN", {"ID+SIN"});
    declareRows<SumLine>(*this, kLines);
  }
};

const CalcTable& FormRC383::calcTable() const {
  static const CalcTable t = calcTableWithRows<FormRC383, kLines>(
      CALC(FormRC383, first_name), CALC(FormRC383, last_name), CALC(FormRC383, SIN));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("RC383", FormRC383s);

}  // namespace qbl
