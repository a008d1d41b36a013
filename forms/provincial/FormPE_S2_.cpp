// Forms "PE(S2)" and "PE(S2)MJ": Prince Edward Island's amounts transferred
// from the spouse. A spouse who lived in another jurisdiction lifts the
// island's own limits: the pension amount is not capped, the age amount may
// reach the federal amount and the disability amount is not checked. The
// twin checks the island's limits only for a return that lives on the
// island. Clearing the mark brings both amounts back under the island's
// limits.
#include "forms/provincial/formS2.h"

#include "engine/numtext.h"

namespace qbl {
namespace {

constexpr const RatesS2& kPE = *ratesS2("PE");
constexpr const char* kMark = kPE.residenceMark;

class FormPE_S2_ : public FormS2Copy {
 public:
  explicit FormPE_S2_(FormBase& t) : FormS2Copy(t) {}

  bool form_validate(FieldData& f) override;
  void Form_Change(FieldData& f) override;

 private:
  bool elsewhere() const {
    const FieldData* mark = field(kMark);
    return mark && !mark->value.empty();
  }
  bool minor() const { return spouseBorn() > Engine::currTaxYear - 18; }
};

bool FormPE_S2_::form_validate(FieldData& f) {
  Engine& e = eng();
  const std::string& name = f.fieldName;
  const bool twin = variant() == Variant::MJ;
  // Both returns of a couple have one province.
  if (name == kMark)
    return twin || e.taxpayerNumber != 2 ||
           refuse("This flag does not apply to joint spousal return since both returns must have the same province "
                  "of residence.");
  const double v = leadingNumber(removeAll(e.validValue, "$"));
  if (v == 0) return true;
  // The island's limits hold for a return that lives there.
  const bool islandLimits = !twin || residence();
  if (name == lineOf("line5808")) {
    if (!spouseAgeKnown(true)) return false;
    if (islandLimits && !withinCap(name, v, elsewhere() ? federal::kAgeAmount : s2AgeCap(kPE))) return false;
    return married();
  }
  if (name == lineOf(S2From::Disability)) {
    if (!spouseAgeKnown(false)) return false;
    if (islandLimits && !elsewhere() && !withinCap(name, v, s2DisabilityCap(kPE, minor()))) return false;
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
  lower(lineOf("line5808"), s2AgeCap(kPE));
  lower(lineOf(S2From::Disability), s2DisabilityCap(kPE, minor()));
}

const bool kRegistered = registerS2Copy("PE", [](Taxpayer& t, std::string_view n, std::string_view num)
                                                  -> std::unique_ptr<FormBase> {
  return std::make_unique<FormS2Type<FormPE_S2_>>(t, n, num);
});

}  // namespace
}  // namespace qbl
