// Form "PE(S2)": Prince Edward Island's amounts transferred from the spouse.
// A spouse who lived in another jurisdiction lifts the island's own limits:
// the pension amount is not capped, the age amount may reach the federal
// amount and the disability amount is not checked. Clearing the mark brings
// both amounts back under the island's limits.
#include "forms/provincial/formS2.h"

#include "engine/numtext.h"

namespace qbl {
namespace {

constexpr const RatesS2& kPE = *ratesS2("PE");
constexpr const char* kMark = kPE.residenceMark;

class FormPE_S2_ : public FormS2Copy {
 public:
  explicit FormPE_S2_(FormBase& t) : FormS2Copy(t, kPE) {}

  bool form_validate(FieldData& f) override;
  void Form_Change(FieldData& f) override;

 private:
  bool elsewhere() const {
    const FieldData* mark = field(kMark);
    return mark && !mark->value.empty();
  }
};

bool FormPE_S2_::form_validate(FieldData& f) {
  Engine& e = eng();
  const std::string& name = f.fieldName;
  // Both returns of a couple have one province.
  if (name == kMark)
    return e.taxpayerNumber != 2 ||
           refuse("This flag does not apply to joint spousal return since both returns must have the same province "
                  "of residence.");
  const double v = leadingNumber(removeAll(e.validValue, "$"));
  if (v == 0) return true;
  if (name == "line5902")
    return spouseAgeKnown(true) && withinCap(name, v, elsewhere() ? s2::kFederalAge : s2AgeCap(kPE)) && married();
  if (name == "line5907") {
    if (!spouseAgeKnown(false)) return false;
    if (!elsewhere()) {
      const bool minor = spouseBorn() > Engine::currTaxYear - 18;
      if (!withinCap(name, v, s2DisabilityCap(kPE, minor))) return false;
    }
    return married();
  }
  return FormS2Copy::form_validate(f);
}

void FormPE_S2_::Form_Change(FieldData& f) {
  if (f.fieldName != kMark || !f.value.empty() || parent->internalField) return;
  auto lower = [this](std::string_view name, double cap) {
    FieldData* fd = field(name);
    if (fd && fd->numValue > cap) fd->setFieldValue(formatFixed(cap, 0));
  };
  lower("line5902", s2AgeCap(kPE));
  lower("line5907", s2DisabilityCap(kPE, spouseBorn() > Engine::currTaxYear - 18));
}

using FormPE_S2_s = FormS2Type<FormPE_S2_>;

}  // namespace

QBL_REGISTER_FORM(familyForm("PE", Family::S2), FormPE_S2_s);

}  // namespace qbl
