// Forms "NU(S2)" and "NU(S2)MJ": Nunavut's amounts transferred from the
// spouse, with the spouse's amount for young children besides the usual ones.
#include "forms/provincial/formS2.h"

#include "engine/numtext.h"

namespace qbl {
namespace {

constexpr double kChildCap = 26400;  // 22 children at 1,200

class FormNU_S2_ : public FormS2Copy {
 public:
  explicit FormNU_S2_(FormBase& t) : FormS2Copy(t) {}
  bool form_validate(FieldData& f) override;
};

bool FormNU_S2_::form_validate(FieldData& f) {
  Engine& e = eng();
  const double v = leadingNumber(removeAll(e.validValue, "$"));
  const std::string_view children = lineOf("line5823");
  if (v == 0 || f.fieldName != children) return FormS2Copy::form_validate(f);
  if (!married()) return false;
  // A plain alert: the person's own claim of the children rules the spouse's out.
  const double own = residence() ? own428("line6371") : ownT2203("NU_line6371");
  if (own != 0) {
    e.MsgBox("You have claimed line 6371 of NU428. You can't claim line " + std::string(children.substr(4)) + ".");
    return false;
  }
  return v <= kChildCap || refuse("You can't claim more than 22 children (maximum $1,200 for each child).");
}

const bool kRegistered = registerS2Copy("NU", [](Taxpayer& t, std::string_view n, std::string_view num)
                                                  -> std::unique_ptr<FormBase> {
  return std::make_unique<FormS2Type<FormNU_S2_>>(t, n, num);
});

}  // namespace
}  // namespace qbl
