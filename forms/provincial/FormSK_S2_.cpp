// Form "SK(S2)": Saskatchewan's amounts transferred from the spouse, with the
// spouse's child amount (line 5901) and senior supplementary amount (line
// 5903) besides the usual ones.
#include "forms/provincial/formS2.h"

#include "engine/numtext.h"

namespace qbl {
namespace {

constexpr const RatesS2& kSK = *ratesS2("SK");
constexpr double kChildCap = 134068;  // 22 children at 6,094
constexpr double kSeniorCap = 1292;

class FormSK_S2_ : public FormS2Copy {
 public:
  explicit FormSK_S2_(FormBase& t) : FormS2Copy(t, kSK) {}
  bool form_validate(FieldData& f) override;
};

bool FormSK_S2_::form_validate(FieldData& f) {
  const double v = leadingNumber(removeAll(eng().validValue, "$"));
  if (v == 0) return true;
  const std::string& name = f.fieldName;
  // One of the couple claims the children.
  if (name == "line5901") {
    if (own428("line6370") != 0)
      return refuse("Your spouse can't claim this credit since you have claimed line 5821 on form SK428.");
    if (!married()) return false;
    return v <= kChildCap || refuse("You can't claim more than 22 children (maximum $6,094 for each child).");
  }
  if (name == "line5903") {
    if (!spouseAgeKnown(true)) return false;
    if (v > kSeniorCap) return refuse("Line 5093 can't be more than $1,292.");
    return married();
  }
  return FormS2Copy::form_validate(f);
}

using FormSK_S2_s = FormS2Type<FormSK_S2_>;

}  // namespace

QBL_REGISTER_FORM(familyForm("SK", Family::S2), FormSK_S2_s);

}  // namespace qbl
