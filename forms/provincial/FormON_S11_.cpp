// Form "ON(S11)": Ontario tuition and education amounts. Ontario's fees and
// months are keyed here (only studies before September 5, 2017 count, at
// most 8 months in all) rather than taken from the federal schedule; the rest
// is the shared schedule with Ontario's monthly amounts and transfer limit.
#include "engine/numtext.h"
#include "forms/provincial/formS11.h"

namespace qbl {
namespace {

constexpr double kMostMonths = 8;

constexpr auto kFields = s11Fields(false, "Eligible tuition fees for studies before September 5, 2017",
                                   "Line 5 or $7,033, whichever is less");

class FormON_S11_ : public FormS11 {
 public:
  using FormS11::FormS11;
  std::span<const FieldDef> fieldTable() const override { return kFields; }

  // A keyed 0 stays in view: the review tells a zero from a line left blank.
  void init_value() override {
    FormS11::init_value();
    for (const char* f : {"line5914", "line5916_1", "line5918_1"})
      if (FieldData* d = fieldDatas.find(f)) d->noAutoClear = true;
  }

  bool form_validate(FieldData& f) override {
    const bool part = f.fieldName == "line5916_1", full = f.fieldName == "line5918_1";
    if (part || full) {
      Engine& e = eng();
      const double other = stored(part ? "line5918_1" : "line5916_1");
      if (leadingNumber(e.validValue) + other > kMostMonths) {
        e.setMsgBox("Total months can't be greater than 8.");
        return false;
      }
      return true;
    }
    return FormS11::form_validate(f);
  }
};

}  // namespace

using FormON_S11_s = FormS11Type<FormON_S11_>;
QBL_REGISTER_FORM(familyForm("ON", Family::S11), FormON_S11_s);

}  // namespace qbl
