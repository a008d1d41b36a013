/*
 * Derives a return's marital status code and whether the spouse's income is known, both by testing
 * fields for non-empty text.
 */
#include "forms/maritalstatus.h"

#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/taxpayer.h"

namespace qbl {

int maritalStatusCode(const Engine& e, int ret) {
  const auto ticked = [&](std::string_view field, std::string_view form) {
    return !e.getText(field, form, 0, ret).empty();
  };
  int tens = 0;
  // The first ticked box wins; with none ticked the tens digit stays 0.
  for (std::size_t i = 0; i < kMaritalStatusBoxes.size(); ++i) {
    if (ticked(kMaritalStatusBoxes[i], "ID")) {
      tens = static_cast<int>(i) + 1;
      break;
    }
  }
  // Marriage wins if both are ticked. Box common_law with commonLawThisYear gives 2 * 10 + 2 = 22.
  const int units = ticked("marriedThisYear", "APPENDIX")     ? 1
                    : ticked("commonLawThisYear", "APPENDIX") ? 2
                                                              : 0;
  return tens * 10 + units;
}

bool spouseIncomeKnown(const FormData& c) {
  c.fv("spouse_net_income", "ID");  // the declared read
  if (c.eng().taxpayerNumber != 1) return true;
  const FormBase* id = c.taxpayer().form("ID");
  // A missing form or first copy means unknown.
  const FormData* copy = id && id->copyCount() > 0 ? id->copy(0) : nullptr;
  const FieldData* f = copy ? copy->field("spouse_net_income") : nullptr;
  return f && !f->dispValue.empty();
}

}  // namespace qbl
