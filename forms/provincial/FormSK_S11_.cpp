// Form "SK(S11)": Saskatchewan tuition and education amounts. Saskatchewan
// counts six months of study at most, full-time months first; the rest is the
// shared schedule.
#include <algorithm>

#include "forms/provincial/formS11.h"

namespace qbl {
namespace {

constexpr double kMostMonths = 6;

class FormSK_S11_ : public FormS11 {
 public:
  using FormS11::FormS11;

  void line5918_1_cal() {
    const double months = fv("line328", "S11") + (partTimeAsFullTime() ? fv("line325", "S11") : 0.0);
    result(std::min(kMostMonths, months));
  }
  // Part-time months fill what the full-time ones leave of the six.
  void line5916_1_cal() {
    if (partTimeAsFullTime()) return result(0.0);
    const double full = fv("line5918_1");
    if (full >= kMostMonths) return result(0.0);
    result(std::min(fv("line325", "S11"), kMostMonths - full));
  }

  const CalcTable& calcTable() const override {
    static const CalcTable t =
        calcTableS11<FormSK_S11_>(rates(), CALCS11(FormSK_S11_, line5918_1), CALCS11(FormSK_S11_, line5916_1));
    return t;
  }

  static void declare(FormBase& t, const RatesS11& r) {
    declareShared(t, r);
    t.add_field_src("line5916_1", "line5918_1");
  }
};

}  // namespace

using FormSK_S11_s = FormS11Type<FormSK_S11_>;
QBL_REGISTER_FORM("SK(S11)", FormSK_S11_s);

}  // namespace qbl
