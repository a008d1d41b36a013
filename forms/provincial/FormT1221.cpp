// Form "T1221": Ontario focused flow-through share resource expenses. Up to
// ten rows, filled by the form from the person's T101, T5013 and T5013A
// slips (in that order, the slips without an amount left out); line 11, their
// total, goes to ON479 line 6266. The rows cannot be typed. Built whole.
#include <string>

#include "forms/formkit.h"
#include "forms/provincial/creditforms.h"

namespace qbl {
namespace {

constexpr int kRows = 10;

#define T1221_ID(n) inGrid("slips", {"ID" #n, FT_TEXT, "Identification number of the slip", "", 1})
#define T1221_ROW(n) T1221_ID(n), inGrid("slips", {"line" #n, FT_MONEY, "Ontario resource expenses", #n, 1})

constexpr FieldDef kFields[] = {
    noRow({"trigger", FT_MONEY, "", "", 0}),
    headed("Identification", creditNameField()),
    {"address", FT_TEXT, "Address", "", 1},
    creditSinField(),
    headed("Ontario focused flow-through share resource expenses from your slips", T1221_ID(1)),
    inGrid("slips", {"line1", FT_MONEY, "Ontario resource expenses", "1", 1}),
    T1221_ROW(2),
    T1221_ROW(3),
    T1221_ROW(4),
    T1221_ROW(5),
    T1221_ROW(6),
    T1221_ROW(7),
    T1221_ROW(8),
    T1221_ROW(9),
    T1221_ROW(10),
    outerColumn({"line11", FT_MONEY, "Total of lines 1 to 10 (enter on line 6266 of Form ON479)", "11", 1}),
};
#undef T1221_ROW
#undef T1221_ID

// The slips, in the order their rows are filled: the form, its amount box, and
// its identification number (none on the partnership slips).
struct SlipSource {
  const char* form;
  const char* amount;
  const char* id;
};
constexpr SlipSource kSlips[] = {
    {"T101", "box145", "id_number"},
    {"T5013", "box200", nullptr},
    {"T5013A_", "box145", nullptr},
};

std::string rowField(const char* prefix, int row) { return prefix + std::to_string(row); }

class FormT1221 : public CreditCopy {
 public:
  using CreditCopy::CreditCopy;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // Fills the rows from the slips of this copy's own return; stores nothing
  // in the trigger itself. Slips beyond the tenth are counted but take no row
  // (the review lists them).
  void trigger_cal() {
    int row = 0;
    for (const SlipSource& s : kSlips) {
      const FormBase* type = taxpayer().form(s.form);
      if (!type) continue;
      for (const FormData* slip : type->formDatas) {
        const FieldData* amount = slip->fieldDatas.find(s.amount);
        if (!amount || amount->numValue == 0) continue;
        if (++row > kRows) continue;
        const FieldData* id = s.id ? slip->fieldDatas.find(s.id) : nullptr;
        put("ID", row, id ? id->value : std::string());
        put("line", row, formatF(amount->numValue));
      }
    }
    for (int n = row + 1; n <= kRows; ++n) {
      put("ID", n, "");
      put("line", n, "0");
    }
  }
  void line11_cal() {
    double total = 0;
    for (int n = 1; n <= kRows; ++n) total += fv(rowField("line", n));
    result(total);
  }

 private:
  void put(const char* prefix, int row, const std::string& text) {
    if (FieldData* f = field(rowField(prefix, row))) f->setFieldValue(text);
  }
};

class FormT1221s : public CreditFormTypeOf<FormT1221> {
 public:
  using CreditFormTypeOf::CreditFormTypeOf;
  void declareLinks() override {
    for (const SlipSource& s : kSlips) {
      add_field_src("trigger", s.amount, s.form);
      if (s.id) add_field_src("trigger", s.id, s.form);
    }
    for (int n = 1; n <= kRows; ++n) {
      add_field_src(rowField("ID", n), "trigger");
      add_field_src(rowField("line", n), "trigger");
      add_field_src("line11", rowField("line", n));
    }
  }
};

const CalcTable& FormT1221::calcTable() const {
  static const CalcTable t =
      creditCalcTable(*creditForm("T1221"), CALC(FormT1221, trigger), CALC(FormT1221, line11));
  return t;
}

}  // namespace

QBL_REGISTER_FORM("T1221", FormT1221s);

}  // namespace qbl
