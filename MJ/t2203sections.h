// The twelve credit sections of "T2203", one per jurisdiction but Quebec:
// their fields, calculations, links and starting amounts. FormT2203 joins
// them to its own allocation, federal and part 5 lines.
#pragma once

#include <span>

#include "engine/formdata.h"

namespace qbl {

class FormBase;

// The sections' fields in the form's order (pages 3 to 6 and their work lines).
std::span<const FieldDef> t2203SectionFields();
// The by-name methods of the sections' computed fields.
std::span<const CalcEntry> t2203SectionCalcs();
// Declares the sections' calculation sources on the form type.
void declareT2203Sections(FormBase& type);
// Stores the sections' starting amounts; run again each time the copy is cleared.
void initT2203Sections(FormData& copy);

}  // namespace qbl
