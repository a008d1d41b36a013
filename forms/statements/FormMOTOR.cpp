// Form "MOTOR": the charts of a further motor vehicle of one statement copy.
// A child copy made when the statement's `motor` box is ticked; it writes the
// vehicle's allowable expenses and its interest and leasing cost back into
// the statement copy.
#include <string>
#include <vector>

#include "engine/numtext.h"
#include "forms/formkit.h"
#include "forms/statements/vehiclecharts.h"

namespace qbl {
namespace {

// Charts A to C on page 1, one leasing column; the daily interest amount
// starts at 10 as on the statement itself.
constexpr VehicleCharts kMotorCharts{.page = 1, .chartA = true, .secondColumn = false, .dailyAmount = true};

const std::vector<FieldDef>& motorFields() {
  static const std::vector<FieldDef> fields = [] {
    std::vector<FieldDef> t;
    // Link carriers only: their methods write the parent's fields.
    t.push_back(noRow({"parent_motor_expense", FT_MONEY}));
    t.push_back(noRow({"parent_motor_interest", FT_MONEY}));
    appendVehicleCharts(t, kMotorCharts);
    return t;
  }();
  return fields;
}

// Stores an amount into a field of the parent copy, so the parent recomputes.
void toParent(const FormDataChild& c, const char* field, double v) {
  if (!c.parentForm) return;
  if (FieldData* f = c.parentForm->field(field)) f->setFieldValue(formatF(v));
}

class FormMotor : public FormDataChild {
 public:
  using FormDataChild::FormDataChild;
  std::span<const FieldDef> fieldTable() const override { return motorFields(); }
  const CalcTable& calcTable() const override;

  void init_value() override { initVehicleCharts(*this, kMotorCharts); }
  int printNum() override { return field("chartA_line15")->numValue != 0 ? 0 : -1; }

  void parent_motor_expense_cal() { toParent(*this, "motor_expense", fv("chartA_line15")); }
  void parent_motor_interest_cal() {
    toParent(*this, "motor_interest", fv("chartB_line3") + fv("chartC_line8"));
  }
};

const CalcTable& FormMotor::calcTable() const {
  static const CalcTable table{
      QBL_VEHICLE_CALCS(kMotorCharts),
      CALC(FormMotor, parent_motor_expense),
      CALC(FormMotor, parent_motor_interest),
  };
  return table;
}

class FormMotors : public FormTypeOf<FormMotor, FormBaseChild> {
 public:
  using FormTypeOf<FormMotor, FormBaseChild>::FormTypeOf;

  // Every link stays within the copy being coupled.
  void add_cal_srcs() override {
    declareVehicleChartLinks(*this, kMotorCharts);
    links("parent_motor_expense", {"chartA_line15"});
    links("parent_motor_interest", {"chartB_line3", "chartC_line8"});
  }
  std::vector<std::string_view> parentFieldsFed() const override { return {"motor_expense", "motor_interest"}; }
  // A copy no longer attached changes nothing.
  void delete_formData(FormData* c) override {
    if (indexOf(c) < 0) return;
    FormBaseChild::delete_formData(c);
  }
};

}  // namespace

QBL_REGISTER_FORM("MOTOR", FormMotors);

}  // namespace qbl
