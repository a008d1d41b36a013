// Form "S12": Schedule 12, home accessibility expenses. Up to 16 expenses,
// their total capped at 10,000, less an amount the preparer takes off; the
// result goes to Schedule 1 line 398, where the federal rate applies.
#include <algorithm>
#include <iterator>
#include <string>

#include "forms/formkit.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- 2017 amounts

constexpr double kExpenseMax = 10000;
constexpr int kRows = 16;

// One expense: date, supplier, the supplier's GST/HST number, what was done and the amount.
#define QBL_S12_ROW(r)                                                             \
  headed("Expense " #r, {"date" #r, FT_TEXT, "Date of the expense", "", 1}),       \
      FieldDef{"name" #r, FT_TEXT, "Name of the supplier", "", 1},                 \
      FieldDef{"GST" #r, FT_TEXT, "Supplier's GST/HST number", "", 1},             \
      FieldDef{"desc" #r, FT_TEXT, "Description of the expense", "", 1},           \
      innerColumn({"amount" #r, FT_MONEY, "Amount of the expense", "", 1})

constexpr FieldDef kFields[] = {
    QBL_S12_ROW(1),  QBL_S12_ROW(2),  QBL_S12_ROW(3),  QBL_S12_ROW(4),  QBL_S12_ROW(5),  QBL_S12_ROW(6),
    QBL_S12_ROW(7),  QBL_S12_ROW(8),  QBL_S12_ROW(9),  QBL_S12_ROW(10), QBL_S12_ROW(11), QBL_S12_ROW(12),
    QBL_S12_ROW(13), QBL_S12_ROW(14), QBL_S12_ROW(15), QBL_S12_ROW(16),
    headed("Home accessibility expenses",
           outerColumn({"line1", FT_MONEY, "Total eligible expenses (add the amounts above)", "1", 1})),
    outerColumn({"line2", FT_MONEY, "Line 1 or $10,000, whichever is less", "2", 1}),
    innerColumn({"line3", FT_MONEY, "Part of line 2 claimed by another person or not eligible", "3", 1}),
    outerColumn({"line4", FT_MONEY, "Line 2 minus line 3 (enter on line 398 of Schedule 1)", "4", 1}),
};
#undef QBL_S12_ROW
static_assert(std::size(kFields) == 5 * kRows + 4);

std::string amountField(int row) { return "amount" + std::to_string(row); }

constexpr Rule kRules[] = {
    {"line4", RuleOp::Net, {"line2", "line3"}},
};

class FormS12 : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;
  int printNum() override { return field("line4")->numValue != 0 ? 0 : -1; }

  void line1_cal() {
    double sum = 0;
    for (int r = 1; r <= kRows; ++r) sum += fv(amountField(r));
    result(sum);
  }
  void line2_cal() { result(std::min(fv("line1"), kExpenseMax)); }
};

class FormS12s : public FormTypeOf<FormS12> {
 public:
  using FormTypeOf::FormTypeOf;
  void add_cal_srcs() override {
    for (int r = 1; r <= kRows; ++r) add_field_src("line1", amountField(r));
    links("line2", {"line1"});
    declareRows<Rule>(*this, kRules);
  }
};

const CalcTable& FormS12::calcTable() const {
  static const CalcTable t = {
      CALC(FormS12, line1),
      CALC(FormS12, line2),
      CalcEntry{calcMethodName(kRules[0].field), &rowMethod<FormS12, kRules, 0>, nullptr},
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("S12", FormS12s);

}  // namespace qbl
