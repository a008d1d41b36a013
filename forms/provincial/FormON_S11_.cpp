// Form "ON(S11)": Ontario tuition and education amounts. Ontario's fees and
// months are keyed here (only studies before September 5, 2017 count, at
// most 8 months in all, as the row says) rather than taken from the federal
// schedule; the rest is the shared schedule with Ontario's monthly amounts and
// transfer limit.
#include "forms/provincial/formS11.h"

namespace qbl {
namespace {

constexpr auto kFields = s11Fields(false, kS11KeyedTuitionLabel, kS11OntarioLimitLabel);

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
};

}  // namespace

using FormON_S11_s = FormS11Type<FormON_S11_>;
QBL_REGISTER_FORM(familyForm("ON", Family::S11), FormON_S11_s);

}  // namespace qbl
