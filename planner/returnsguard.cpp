#include "planner/returnsguard.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/enteredlimit.h"
#include "engine/fielddata.h"
#include "engine/formdata.h"

namespace qbl::planner {

ReturnsSnapshot::ReturnsSnapshot(Engine& e)
    : e_(e),
      saved_(e.saved),
      currTaxpayer_(e.currTaxpayer),
      currProvince_(e.currProvince),
      currForm_(e.currForm),
      currFormIndex_(e.currFormIndex),
      currPageIndex_(e.currPageIndex) {
  for (int r = 0; r < 2; ++r) {
    Taxpayer& t = e.tp(r);
    ReturnState& rs = returns_[r];
    for (int i = 0; i < t.formList.iFormcount(); ++i) rs.formUsed.push_back(t.formList.getFormUsed(i));
    rs.returnReviewed = t.returnReviewed;
    rs.T1013Reviewed = t.T1013Reviewed;
    rs.reviewedList = t.reviewedList;
    rs.reviewDone = t.reviewDone;
    rs.barcodeReviewDone = t.barcodeReviewDone;
    for (const auto& type : t.allForms)
      for (FormData* c : type->formDatas) {
        copies_.push_back({c, c->fields4ReFile, c->spouse_fields4ReFile, c->add4ReFile, c->spouse_add4ReFile});
        for (std::size_t i = 0; i < c->fieldDatas.size(); ++i) {
          FieldData* f = c->fieldDatas.at(i);
          fields_.push_back({f, f->value, f->dispValue, f->numValue, f->roundValue, f->typedOver, f->heldEntry()});
        }
      }
  }
}

void ReturnsSnapshot::restore(std::span<const std::string_view> mayStayOn) {
  for (int r = 0; r < 2; ++r) {
    Taxpayer& t = e_.tp(r);
    const ReturnState& rs = returns_[r];
    const int n = std::min(t.formList.iFormcount(), static_cast<int>(rs.formUsed.size()));
    for (int i = 0; i < n; ++i) {
      if (rs.formUsed[static_cast<std::size_t>(i)] || !t.formList.getFormUsed(i)) continue;
      const std::string& name = t.formList.getForm(i);
      if (std::find(mayStayOn.begin(), mayStayOn.end(), name) != mayStayOn.end()) continue;
      t.formList.setFormUsed(i, false);
    }
  }
  // The values go back as they were stored, so nothing needs recomputing and
  // no store can note a change for ReFILE.
  for (const FieldState& s : fields_) {
    s.field->value = s.value;
    s.field->dispValue = s.dispValue;
    s.field->numValue = s.numValue;
    s.field->roundValue = s.roundValue;
    s.field->typedOver = s.typedOver;
    setHeldEntry(*s.field, s.heldEntry);
  }
  for (const CopyState& s : copies_) {
    s.copy->fields4ReFile = s.fields4ReFile;
    s.copy->spouse_fields4ReFile = s.spouseFields4ReFile;
    s.copy->add4ReFile = s.add4ReFile;
    s.copy->spouse_add4ReFile = s.spouseAdd4ReFile;
  }
  for (int r = 0; r < 2; ++r) {
    Taxpayer& t = e_.tp(r);
    const ReturnState& rs = returns_[r];
    t.returnReviewed = rs.returnReviewed;
    t.T1013Reviewed = rs.T1013Reviewed;
    t.reviewedList = rs.reviewedList;
    t.reviewDone = rs.reviewDone;
    t.barcodeReviewDone = rs.barcodeReviewDone;
  }
  e_.saved = saved_;
  e_.currTaxpayer = currTaxpayer_;
  e_.currProvince = currProvince_;
  e_.currForm = currForm_;
  e_.currFormIndex = currFormIndex_;
  e_.currPageIndex = currPageIndex_;
}

}  // namespace qbl::planner
