// An entry over a computed amount that takes one: it holds until a source
// changes; emptying the field gives the rule's result back. A typed 0 is an
// entry like any other (its display is blank, its value is not).
#pragma once

#include "engine/fielddata.h"
#include "engine/formdata.h"

namespace qbl {

inline void noteTypedOver(FieldData& field, bool emptied) {
  if (!field.enterable || !field.isComputed()) return;
  if (emptied)
    field.calculate();
  else
    field.typedOver = true;
}

// The copy's entries over computed amounts give way to their rules: a copy
// deleted or a return emptied keeps nothing that was typed in it.
inline void releaseTypedOver(FormData& copy) {
  for (std::size_t i = 0; i < copy.fieldDatas.size(); ++i)
    if (FieldData* fd = copy.fieldDatas.at(i); fd->typedOver) fd->calculate();
}

}  // namespace qbl
