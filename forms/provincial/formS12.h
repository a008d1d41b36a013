// The shape both seniors' home renovation schedules share: 24 expense rows,
// their total less an amount not eligible, capped at 10,000, less a second
// amount taken off after the cap. Each jurisdiction's file gives the field
// table around the rows and what it does with the eligible amount.
//
// Only the result other forms read exists with the return; the rows, lines
// and links come when the schedule is first used.
#pragma once

#include <algorithm>
#include <string>

#include "forms/formkit.h"

namespace qbl {

inline constexpr int kS12Rows = 24;
inline constexpr double kS12ExpenseMax = 10000;

// A row built when the schedule is first used.
constexpr FieldDef firstUse(FieldDef d) {
  d.flags |= FF_INTERNAL;
  return d;
}

// One expense: date, supplier, the supplier's GST/HST number, what was done and the amount.
#define QBL_S12_RENOVATION_ROW(r)                                                           \
  firstUse(headed("Expense " #r, {"date" #r, FT_TEXT, "Date of the expense", "", 1})),      \
      firstUse({"name" #r, FT_TEXT, "Name of the supplier", "", 1}),                         \
      firstUse({"GST" #r, FT_TEXT, "Supplier's GST/HST number", "", 1}),                     \
      firstUse({"desc" #r, FT_TEXT, "Description of the renovation", "", 1}),                \
      firstUse(innerColumn({"amount" #r, FT_MONEY, "Amount of the expense", "", 1}))

inline constexpr FieldDef kS12ExpenseRows[] = {
    QBL_S12_RENOVATION_ROW(1),  QBL_S12_RENOVATION_ROW(2),  QBL_S12_RENOVATION_ROW(3),
    QBL_S12_RENOVATION_ROW(4),  QBL_S12_RENOVATION_ROW(5),  QBL_S12_RENOVATION_ROW(6),
    QBL_S12_RENOVATION_ROW(7),  QBL_S12_RENOVATION_ROW(8),  QBL_S12_RENOVATION_ROW(9),
    QBL_S12_RENOVATION_ROW(10), QBL_S12_RENOVATION_ROW(11), QBL_S12_RENOVATION_ROW(12),
    QBL_S12_RENOVATION_ROW(13), QBL_S12_RENOVATION_ROW(14), QBL_S12_RENOVATION_ROW(15),
    QBL_S12_RENOVATION_ROW(16), QBL_S12_RENOVATION_ROW(17), QBL_S12_RENOVATION_ROW(18),
    QBL_S12_RENOVATION_ROW(19), QBL_S12_RENOVATION_ROW(20), QBL_S12_RENOVATION_ROW(21),
    QBL_S12_RENOVATION_ROW(22), QBL_S12_RENOVATION_ROW(23), QBL_S12_RENOVATION_ROW(24),
};
#undef QBL_S12_RENOVATION_ROW
static_assert(std::size(kS12ExpenseRows) == 5 * kS12Rows);

// Lines 1 to 4: the total, the amount not eligible, the capped amount, the
// amount taken off after the cap.
inline constexpr FieldDef kS12Lines[] = {
    firstUse(headed("Eligible expenses",
                    outerColumn({"line1", FT_MONEY, "Total expenses (add the amounts above)", "1", 1}))),
    firstUse(innerColumn({"line2", FT_MONEY, "Expenses not eligible or reimbursed", "2", 1})),
    firstUse(outerColumn({"line3", FT_MONEY, "Line 1 minus line 2, or $10,000, whichever is less", "3", 1})),
    firstUse(innerColumn({"line4", FT_MONEY, "Part of line 3 claimed by another member of the household", "4", 1})),
};

// The address of the eligible dwelling, after each schedule's own lines.
inline constexpr FieldDef kS12Address[] = {
    firstUse(headed("Eligible dwelling",
                    {"same_address", FT_TEXT, "The dwelling is at the address on page 1 of the return", "", 1})),
    firstUse({"address1", FT_TEXT, "Address of the dwelling (line 1)", "", 1}),
    firstUse({"address2", FT_TEXT, "Address of the dwelling (line 2)", "", 1}),
    firstUse({"address3", FT_TEXT, "Address of the dwelling (line 3)", "", 1}),
};

inline std::string s12AmountField(int row) { return "amount" + std::to_string(row); }

class FormS12Renovation : public FormData {
 public:
  using FormData::FormData;

  void add_fields() override {
    FormData::add_fields();
    if (!parent->internalField) add_internal_fields();
  }

  void line1_cal() {
    double sum = 0;
    for (int r = 1; r <= kS12Rows; ++r) sum += fv(s12AmountField(r));
    result(sum);
  }
  void line3_cal() { result(std::min(kS12ExpenseMax, std::max(0.0, fv("line1") - fv("line2")))); }
  // The eligible amount, under the schedule's own name for it.
  void eligible_cal() { result(std::max(0.0, fv("line3") - fv("line4"))); }

  // The links of the shared lines; `eligible` names the schedule's eligible amount.
  static void declareShared(FormBase& t, std::string_view eligible) {
    for (int r = 1; r <= kS12Rows; ++r) t.add_field_src("line1", s12AmountField(r));
    t.links("line3", {"line1", "line2"});
    t.links(eligible, {"line3", "line4"});
  }
};

// The calculation methods of a schedule, by name.
template <class Copy, auto Method>
void calcS12(FormData& f) {
  (static_cast<Copy&>(f).*Method)();
}

// The form type of a schedule: built lazily, its links declared with the
// inner lines.
template <class Copy>
class FormS12Type : public FormTypeOf<Copy> {
 public:
  using FormTypeOf<Copy>::FormTypeOf;
  bool hasInternalFields() const override { return true; }
  void add_cal_srcs() override {
    if (!this->internalField) add_internal_srcs();
  }
  void add_internal_srcs() override { Copy::declare(*this); }
};

}  // namespace qbl
