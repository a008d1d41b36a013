// Form "ON479": Ontario refundable credits, one copy per return. Three credits
// for an Ontario resident (line 6305, political contributions, flow-through
// shares) and the apprenticeship and co-operative education credits added up
// over every "ON-WSA" copy; line 8 is the total the return's line 479 takes.
// The contributions, the flow-through credit and the total are built with the
// return (ON(WS), T1229 and T1 read them); the rest when the form is first used.
#include <algorithm>

#include "engine/numtext.h"
#include "forms/formkit.h"
#include "forms/provincial/creditforms.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- 2017 amounts

constexpr double kLine6305Max = 1500;
constexpr double kLine6305Rate = 0.15;
constexpr double kFlowThroughRate = 0.05;
// Contributions above the chart's top band take the most the credit gives.
constexpr double kPoliticalTop = 3026;
constexpr double kPoliticalMax = 1330;

constexpr FieldDef inner(FieldDef d) {
  d.flags |= FF_INTERNAL;
  return d;
}
constexpr FieldDef money(const char* name, const char* label, const char* line) {
  return {name, FT_MONEY, label, line, 1};
}

constexpr FieldDef kFields[] = {
    headed("Credits for Ontario residents",
           inner(innerColumn(money("line6305", "Amount claimed on line 6305 (maximum $1,500)", "6305")))),
    inner(outerColumn(money("line6305_1", "Line 6305 multiplied by 15%", ""))),
    innerColumn({"line6310", FT_MONEY, "Ontario political contributions made in 2017", "6310", 1, 0, 0}),
    inner(outerColumn(money("line3", "Ontario political contribution tax credit (maximum $1,330)", "3"))),
    inner(innerColumn(money("line6266", "Ontario flow-through share base amount (Form T1221)", "6266"))),
    outerColumn(money("line6266_1", "Ontario focused flow-through share tax credit: line 6266 multiplied by 5%", "")),
    inner(outerColumn(money("line5", "Add the three credits above", "5"))),
    headed("Apprenticeship training and co-operative education credits (Form ON-WSA)",
           inner({"line6324", FT_NUMBER, "Number of apprenticeships with a credit", "6324", 1})),
    inner(outerColumn(money("line6322", "Ontario apprenticeship training tax credit", "6322"))),
    inner({"line6325", FT_NUMBER, "Number of co-operative education placements with a credit", "6325", 1}),
    inner(outerColumn(money("line6320", "Ontario co-operative education tax credit", "6320"))),
    inner(choice("line6326", {"line6326_yes", FT_TEXT, "Line 6326 - Yes", "6326", 1, ST_MARK})),
    inner(choice("line6326", {"line6326_no", FT_TEXT, "Line 6326 - No", "6326", 1, ST_MARK})),
    inner({"line6327", FT_PARTNERSHIP, "Nine-digit number (only with Yes on line 6326)", "6327", 1}),
    headed("Total",
           outerColumn(money("line8", "Ontario refundable tax credits: line 5 plus lines 6322 and 6320 (enter on line 479)",
                             "8"))),
};

// The two training credits and their counts, added over every worksheet copy;
// line 8 adds them whatever the province, only line 5 depends on it.
constexpr Term kLine6322[] = {{"ON-WSA", "ATTC_line16_1"}};
constexpr Term kLine6320[] = {{"ON-WSA", "CETC_line12_1"}};
constexpr Term kLine6324[] = {{"ON-WSA", "ATTC_line16_2"}};
constexpr Term kLine6325[] = {{"ON-WSA", "CETC_line12_2"}};
constexpr Term kLine8[] = {{"", "line5"}, {"", "line6322"}, {"", "line6320"}};
constexpr SumLine kSumLines[] = {
    {"line6322", kLine6322}, {"line6320", kLine6320}, {"line6324", kLine6324},
    {"line6325", kLine6325}, {"line8", kLine8},
};

class FormON479 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // The lines others read first; a copy made once the form is in use gets all.
  void add_fields() override {
    FormData::add_fields();
    if (!parent->internalField) add_internal_fields();
  }

  // Cleared for other work (New, Open): nothing computed for an earlier
  // client stays, also when the next one lives outside Ontario and this form
  // is not computed again.
  void init_value() override {
    if (eng().clearing) emptyComputed();
  }

  int printNum() override { return 0; }

  ValueRefusal valueRefusal(const FieldData& f, std::string_view text) const override {
    if (f.fieldName == "line6305" && roundTextHalfAway(text, 2) > kLine6305Max)
      return {"You can claim maximum $1,500 on line 6305."};
    return {};
  }

  bool form_validate(FieldData& f) override {
    Engine& e = eng();
    if (f.fieldName == "line6327" && stored("line6326_yes").empty()) {
      e.setMsgBox("Select Yes in line 6326.");
      return false;
    }
    return true;
  }

  // The number of line 6327 goes with Yes alone.
  void Form_Change(FieldData& f) override {
    if (!keepChoice(f)) return;
    if (stored("line6326_yes").empty())
      if (FieldData* number = field("line6327"); number && !number->value.empty()) number->setFieldValue("");
  }

  void line6305_1_cal() { result(fv("line6305") * kLine6305Rate); }
  void line3_cal() {
    if (fv("line6310") > kPoliticalTop) return result(kPoliticalMax);
    result(fv("line3_col1_line7", "ON(WS)") + fv("line3_col2_line7", "ON(WS)") + fv("line3_col3_line7", "ON(WS)"));
  }
  void line6266_cal() {
    if (!ftext("preBankrupt", "APPENDIX").empty()) return resultText("0");
    constexpr std::string_view flowThrough = creditSource<"ON479+line6266">;
    result(fv(keyField(flowThrough), keyForm(flowThrough)));
  }
  void line6266_1_cal() { result(fv("line6266") * kFlowThroughRate); }
  void line5_cal() {
    if (province() != "ON") return resultText("0");
    result(fv("line6305_1") + fv("line3") + fv("line6266_1"));
  }

 private:
  // A field of the copy read directly (outside any calculation).
  std::string stored(std::string_view name) const {
    const FieldData* f = fieldDatas.find(name);
    return f ? f->value : std::string();
  }
};

class FormON479s : public FormTypeOf<FormON479> {
 public:
  using FormTypeOf::FormTypeOf;
  bool hasInternalFields() const override { return true; }
  void add_cal_srcs() override {
    if (!internalField) add_internal_srcs();
  }
  void add_internal_srcs() override {
    links("line6305_1", {"line6305"});
    links("line3", {"line6310", "ON(WS)+line3_col1_line7", "ON(WS)+line3_col2_line7", "ON(WS)+line3_col3_line7"});
    links("line6266", {"APPENDIX+preBankrupt", creditSource<"ON479+line6266">});
    links("line6266_1", {"line6266"});
    // The province is not read from the field: the link recomputes line 5 on a move.
    links("line5", {"line6305_1", "line3", "line6266_1", "ID+dec31_province_internal"});
    declareRows<SumLine>(*this, kSumLines);
  }
};

const CalcTable& FormON479::calcTable() const {
  static const CalcTable t = calcTableWithRows<FormON479, kSumLines>(
      CALC(FormON479, line6305_1), CALC(FormON479, line3), CALC(FormON479, line6266),
      CALC(FormON479, line6266_1), CALC(FormON479, line5));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("ON479", FormON479s);

}  // namespace qbl
