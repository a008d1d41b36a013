// Form "MEDICAL": medical expenses, any number of copies. Each copy lists up
// to 30 receipts and three items with federal caps (attendant care, adapting
// a van, moving to accessible housing); Schedule 1 line 330 adds the totals of
// every copy. Ontario allows more for the capped items: the ON fields hold
// what lies above the federal cap, up to Ontario's own. Until the form is
// first used a copy holds only its four results, which other forms read.
#include <algorithm>
#include <iterator>
#include <string>

#include "forms/formkit.h"

namespace qbl {
namespace {

// ---------------------------------------------------------------- 2017 amounts

constexpr double kAttendantCareMax = 10000;  // without the no-disability mark
constexpr double kVanShare = 0.2;            // of the cost of adapting a van
constexpr double kVanMax = 5000;
constexpr double kMovingMax = 2000;
// Ontario's caps above the federal ones: 14,065, 7,033 and 2,813 in all.
constexpr double kONAttendantCareExtra = 4065;
constexpr double kONVanExtra = 2033;
constexpr double kONMovingExtra = 813;
constexpr int kRows = 30;

constexpr FieldDef inner(FieldDef d) {
  d.flags |= FF_INTERNAL;
  return d;
}

#define QBL_MEDICAL_ROW(r)                                                                  \
  headed("Receipt " #r, inner({"date" #r, FT_TEXT, "Date paid", "", 1})),                   \
      inner({"name" #r, FT_TEXT, "Patient or payee", "", 1}),                               \
      inner({"desc" #r, FT_TEXT, "Description of the expense", "", 1}),                     \
      inner(innerColumn({"amount" #r, FT_MONEY, "Amount paid", "", 1}))

constexpr FieldDef kFields[] = {
    // The Ontario excess of the capped items, read by Ontario's forms.
    {"ONcost", FT_MONEY},
    {"ONvan", FT_MONEY},
    {"ONmoving", FT_MONEY},
    QBL_MEDICAL_ROW(1),  QBL_MEDICAL_ROW(2),  QBL_MEDICAL_ROW(3),  QBL_MEDICAL_ROW(4),  QBL_MEDICAL_ROW(5),
    QBL_MEDICAL_ROW(6),  QBL_MEDICAL_ROW(7),  QBL_MEDICAL_ROW(8),  QBL_MEDICAL_ROW(9),  QBL_MEDICAL_ROW(10),
    QBL_MEDICAL_ROW(11), QBL_MEDICAL_ROW(12), QBL_MEDICAL_ROW(13), QBL_MEDICAL_ROW(14), QBL_MEDICAL_ROW(15),
    QBL_MEDICAL_ROW(16), QBL_MEDICAL_ROW(17), QBL_MEDICAL_ROW(18), QBL_MEDICAL_ROW(19), QBL_MEDICAL_ROW(20),
    QBL_MEDICAL_ROW(21), QBL_MEDICAL_ROW(22), QBL_MEDICAL_ROW(23), QBL_MEDICAL_ROW(24), QBL_MEDICAL_ROW(25),
    QBL_MEDICAL_ROW(26), QBL_MEDICAL_ROW(27), QBL_MEDICAL_ROW(28), QBL_MEDICAL_ROW(29), QBL_MEDICAL_ROW(30),
    headed("Items with a limit",
           inner({"no_disability", FT_TEXT,
                  "No disability amount is claimed for the patient (attendant care in full)", "", 1, ST_MARK})),
    inner(innerColumn({"cost1", FT_MONEY, "Attendant care paid", "", 1})),
    inner(outerColumn({"cost", FT_MONEY, "Attendant care allowed (at most $10,000 unless marked)", "", 1})),
    inner(innerColumn({"van1", FT_MONEY, "Cost of adapting a van", "", 1})),
    inner(outerColumn({"van", FT_MONEY, "Van adaptation allowed (20% of the cost, at most $5,000)", "", 1})),
    inner(innerColumn({"moving1", FT_MONEY, "Moving to accessible housing paid", "", 1})),
    inner(outerColumn({"moving", FT_MONEY, "Moving expenses allowed (at most $2,000)", "", 1})),
    headed("Total", inner(outerColumn({"subtotal", FT_MONEY, "Total of the receipts", "", 1}))),
    outerColumn({"total", FT_MONEY, "Total medical expenses (receipts and allowed items)", "", 1}),
};
#undef QBL_MEDICAL_ROW
static_assert(std::size(kFields) == 3 + 4 * kRows + 9);

std::string amountField(int row) { return "amount" + std::to_string(row); }

// The part above a cap, up to a further limit.
double above(double amount, double cap, double extra) { return std::min(std::max(0.0, amount - cap), extra); }

class FormMEDICAL : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kFields; }
  const CalcTable& calcTable() const override;

  // The results first; a copy added once the form is in use gets every field.
  void add_fields() override {
    FormData::add_fields();
    if (!parent->internalField) add_internal_fields();
  }

  bool marked() const { return !ftext("no_disability").empty(); }

  void subtotal_cal() {
    double sum = 0;
    for (int r = 1; r <= kRows; ++r) sum += fv(amountField(r));
    result(sum);
  }
  void cost_cal() { result(marked() ? fv("cost1") : std::min(fv("cost1"), kAttendantCareMax)); }
  void van_cal() { result(std::min(fv("van1") * kVanShare, kVanMax)); }
  void moving_cal() { result(std::min(fv("moving1"), kMovingMax)); }
  void total_cal() { result(fv("subtotal") + fv("cost") + fv("van") + fv("moving")); }
  void ONcost_cal() {
    if (marked()) return resultText("0");
    result(above(fv("cost1"), kAttendantCareMax, kONAttendantCareExtra));
  }
  void ONvan_cal() { result(above(fv("van1") * kVanShare, kVanMax, kONVanExtra)); }
  void ONmoving_cal() { result(above(fv("moving1"), kMovingMax, kONMovingExtra)); }
};

class FormMEDICALs : public FormTypeOf<FormMEDICAL> {
 public:
  FormMEDICALs(Taxpayer& t, std::string_view name, std::string_view number) : FormTypeOf(t, name, number) {
    formAlias = "Medical Expenses";
  }
  // The receipts and their links are built when the form is first used.
  bool hasInternalFields() const override { return true; }
  void add_cal_srcs() override {
    if (!internalField) add_internal_srcs();
  }
  void add_internal_srcs() override {
    for (int r = 1; r <= kRows; ++r) add_field_src("subtotal", amountField(r));
    links("cost", {"no_disability", "cost1"});
    links("van", {"van1"});
    links("moving", {"moving1"});
    links("total", {"subtotal", "cost", "van", "moving"});
    links("ONcost", {"no_disability", "cost1"});
    links("ONvan", {"van1"});
    links("ONmoving", {"moving1"});
  }
};

const CalcTable& FormMEDICAL::calcTable() const {
  static const CalcTable t = {
      CALC(FormMEDICAL, subtotal), CALC(FormMEDICAL, cost),   CALC(FormMEDICAL, van),
      CALC(FormMEDICAL, moving),   CALC(FormMEDICAL, total),  CALC(FormMEDICAL, ONcost),
      CALC(FormMEDICAL, ONvan),    CALC(FormMEDICAL, ONmoving),
  };
  return t;
}

}  // namespace

QBL_REGISTER_FORM("MEDICAL", FormMEDICALs);

}  // namespace qbl
