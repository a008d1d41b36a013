/*
 * Runs newReturn first, then clears by hand the review marks of both returns and the engine's
 * leftover import, validation and calculation context, so nothing carries over.
 */
#include "engine/resettostart.h"

#include "engine/engine.h"

namespace qbl {

void resetToStart(Engine& e) {
  e.newReturn();
  for (int r = 0; r < 2; ++r) {
    Taxpayer& t = e.tp(r);
    t.returnReviewed = t.T1013Reviewed = t.reviewDone = t.barcodeReviewDone = false;
    t.reviewedList.clear();
  }
  e.currProvince.clear();
  e.maritalStatus = 0;
  e.importing = false;
  e.importField.clear();
  e.currPrintForm.clear();
  e.validValue.clear();
  e.validationError = false;
  e.lastRefusal.clear();
  e.calculationFormIndex = 0;
  e.localTaxpayer = 0;
}

}  // namespace qbl
