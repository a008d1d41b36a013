// Form "T1284": Saskatchewan employee's tools tax credit. Records the one-time
// trade entry credit (line 1) and the annual maintenance credit (line 2) with
// the form's yes/no questions; no form reads it. The maintenance credit stays
// at 0 while the trade entry credit is claimed or a question of part 4 is
// answered no. Built on first use.
#include "engine/numtext.h"
#include "forms/formkit.h"
#include "forms/provincial/creditforms.h"

namespace qbl {
namespace {

constexpr const char* kNoMaintenance =
    "If you claimed the one-time trade entry credit in Part 3 or if you answer no to question A or B in this "
    "part,\nyou cannot claim the annual maintenance credit.";

constexpr FieldDef text(const char* name, const char* label, int page) {
  return creditInner({name, FT_TEXT, label, "", page});
}
// One yes/no question: two boxes of one choice.
#define QBL_T1284_QUESTION(Q, LABEL, PAGE)                        \
  choice(#Q, text(#Q "_yes", LABEL " Yes", PAGE)), choice(#Q, text(#Q "_no", LABEL " No", PAGE))

constexpr FieldDef kFields[] = {
    headed("Part 3 - One-time trade entry credit",
           outerColumn({"line1", FT_MONEY, "Trade entry credit claimed", "1", 1})),
    headed("Part 4 - Annual maintenance credit", outerColumn({"line2", FT_MONEY, "Maintenance credit claimed", "2", 2})),
    headed("Identification", creditInner(creditNameField(1))),
    creditInner(creditSinField(1)),
    text("address", "Address", 1),
    text("group1", "Trade group", 1),
    text("group2", "Trade group", 1),
    text("group3", "Trade group", 1),
    text("group4", "Trade group", 1),
    QBL_T1284_QUESTION(part3A, "Part 3, question A:", 1),
    QBL_T1284_QUESTION(part3B, "Part 3, question B:", 1),
    QBL_T1284_QUESTION(part3C, "Part 3, question C:", 1),
    QBL_T1284_QUESTION(part3D, "Part 3, question D:", 1),
    QBL_T1284_QUESTION(part4A, "Part 4, question A:", 2),
    QBL_T1284_QUESTION(part4B, "Part 4, question B:", 2),
    QBL_T1284_QUESTION(part6A, "Part 6, question A:", 2),
    QBL_T1284_QUESTION(part6B, "Part 6, question B:", 2),
    QBL_T1284_QUESTION(part6C, "Part 6, question C:", 2),
};
#undef QBL_T1284_QUESTION

// The yes/no pairs, in the order the form keeps them exclusive.
constexpr const char* kQuestions[][2] = {
    {"part3A_yes", "part3A_no"}, {"part3B_yes", "part3B_no"}, {"part3C_yes", "part3C_no"},
    {"part3D_yes", "part3D_no"}, {"part4A_yes", "part4A_no"}, {"part4B_yes", "part4B_no"},
    {"part6A_yes", "part6A_no"}, {"part6B_yes", "part6B_no"}, {"part6C_yes", "part6C_no"},
};

class FormT1284 : public CreditCopy {
 public:
  using CreditCopy::CreditCopy;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  bool form_validate(FieldData& f) override {
    if (f.fieldName != "line2" || leadingNumber(eng().validValue) == 0) return true;
    if (stored("line1") == 0 && storedText("part4A_no").empty() && storedText("part4B_no").empty()) return true;
    eng().setMsgBox(kNoMaintenance);
    return false;
  }

  void Form_Change(FieldData& f) override {
    for (const auto& q : kQuestions) optionBox(q[0], q[1], f);
    const std::string_view name = f.fieldName;
    const bool stops = (name == "line1" && f.numValue != 0) ||
                       ((name == "part4A_no" || name == "part4B_no") && !f.value.empty());
    if (!stops) return;
    if (FieldData* maintenance = fieldDatas.find("line2")) maintenance->setFieldValue(formatF(0));
  }

 private:
  double stored(std::string_view name) const {
    const FieldData* f = fieldDatas.find(name);
    return f ? f->numValue : 0;
  }
  std::string storedText(std::string_view name) const {
    const FieldData* f = fieldDatas.find(name);
    return f ? f->value : std::string();
  }
};

const CalcTable& FormT1284::calcTable() const {
  static const CalcTable t = creditCalcTable(*creditForm("T1284"));
  return t;
}

}  // namespace

using FormT1284s = CreditFormTypeOf<FormT1284>;
QBL_REGISTER_FORM("T1284", FormT1284s);

}  // namespace qbl
