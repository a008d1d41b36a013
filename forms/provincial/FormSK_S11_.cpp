// Form "SK(S11)": Saskatchewan tuition and education amounts. Saskatchewan
// counts six months of study at most, full-time months first; the rest is the
// shared schedule.
#include <algorithm>

#include "forms/provincial/formS11.h"

namespace qbl {
namespace {

constexpr double kMostMonths = 6;

enum SkOp : int {
  kFullMonths = kOwnOps,  // full-time months (key 1, with key 2 when key 0 counts them so), six at most
  kPartMonths,            // part-time months (key 2) filling what the full-time ones (key 1) leave
};

class FormSK_S11_ : public FormS11 {
 public:
  using FormS11::FormS11;

  static std::vector<FamilyLine> ownLines() {
    return {
        {"line5918_1", kFullMonths, {lineKey("S11+line345"), lineKey("S11+line328"), lineKey("S11+line325")}},
        {"line5916_1", kPartMonths, {lineKey("S11+line345"), lineKey("line5918_1"), lineKey("S11+line325")}},
    };
  }

  void compute(const FamilyLine& l) override {
    const bool asFullTime = !keyText(l, 0).empty();
    switch (l.op) {
      case kFullMonths:
        return result(std::min(kMostMonths, key(l, 1) + (asFullTime ? key(l, 2) : 0.0)));
      case kPartMonths: {
        if (asFullTime) return result(0.0);
        const double full = key(l, 1);
        if (full >= kMostMonths) return result(0.0);
        return result(std::min(key(l, 2), kMostMonths - full));
      }
      default:
        return FormS11::compute(l);
    }
  }
};

}  // namespace

using FormSK_S11_s = FormS11Type<FormSK_S11_>;
QBL_REGISTER_FORM(familyForm("SK", Family::S11), FormSK_S11_s);

}  // namespace qbl
