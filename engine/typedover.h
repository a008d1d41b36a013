// An entry over a computed amount that takes one: it holds until a source
// changes; emptying the field gives the rule's result back.
#pragma once

#include "engine/fielddata.h"

namespace qbl {

inline void noteTypedOver(FieldData& field, bool emptied) {
  if (!field.enterable || !field.isComputed()) return;
  if (emptied)
    field.calculate();
  else
    field.typedOver = true;
}

}  // namespace qbl
