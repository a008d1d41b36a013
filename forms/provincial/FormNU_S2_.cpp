// Form "NU(S2)": Nunavut's amounts transferred from the spouse, with the
// spouse's amount for young children (line 5900) besides the usual ones.
#include "forms/provincial/formS2.h"

#include "engine/numtext.h"

namespace qbl {
namespace {

constexpr const RatesS2& kNU = *ratesS2("NU");
constexpr double kChildCap = 26400;  // 22 children at 1,200

class FormNU_S2_ : public FormS2Copy {
 public:
  explicit FormNU_S2_(FormBase& t) : FormS2Copy(t, kNU) {}
  bool form_validate(FieldData& f) override;
};

bool FormNU_S2_::form_validate(FieldData& f) {
  Engine& e = eng();
  const double v = leadingNumber(removeAll(e.validValue, "$"));
  if (v == 0 || f.fieldName != "line5900") return FormS2Copy::form_validate(f);
  if (!married()) return false;
  // A plain alert: the person's own claim of the children rules the spouse's out.
  if (own428("line6371") != 0) {
    e.MsgBox("You have claimed line 6371 of NU428. You can't claim line 5900.");
    return false;
  }
  return v <= kChildCap || refuse("You can't claim more than 22 children (maximum $1,200 for each child).");
}

using FormNU_S2_s = FormS2Type<FormNU_S2_>;

}  // namespace

QBL_REGISTER_FORM(familyForm("NU", Family::S2), FormNU_S2_s);

}  // namespace qbl
