// Forms "SK(S2)" and "SK(S2)MJ": Saskatchewan's amounts transferred from the
// spouse, with the spouse's child amount and senior supplementary amount
// besides the usual ones.
#include "forms/provincial/formS2.h"

#include "engine/numtext.h"

namespace qbl {
namespace {

constexpr double kChildCap = 134068;  // 22 children at 6,094
constexpr double kSeniorCap = 1292;

class FormSK_S2_ : public FormS2Copy {
 public:
  explicit FormSK_S2_(FormBase& t) : FormS2Copy(t) {}
  bool form_validate(FieldData& f) override;
};

bool FormSK_S2_::form_validate(FieldData& f) {
  const double v = leadingNumber(removeAll(eng().validValue, "$"));
  if (v == 0) return true;
  const std::string& name = f.fieldName;
  // One of the couple claims the children.
  if (name == lineOf("line5821")) {
    const double own = residence() ? own428("line6370") : ownT2203("line6370");
    if (own != 0) return refuse("Your spouse can't claim this credit since you have claimed line 5821 on form SK428.");
    if (!married()) return false;
    return v <= kChildCap || refuse("You can't claim more than 22 children (maximum $6,094 for each child).");
  }
  if (name == lineOf("line5822")) {
    if (!spouseAgeKnown(true)) return false;
    // The resident schedule's refusal has always named its line so.
    if (v > kSeniorCap)
      return refuse(variant() == Variant::MJ ? s2CapMessage(name, kSeniorCap) : "Line 5093 can't be more than $1,292.");
    return married();
  }
  return FormS2Copy::form_validate(f);
}

const bool kRegistered = registerS2Copy("SK", [](Taxpayer& t, std::string_view n, std::string_view num)
                                                  -> std::unique_ptr<FormBase> {
  return std::make_unique<FormS2Type<FormSK_S2_>>(t, n, num);
});

}  // namespace
}  // namespace qbl
