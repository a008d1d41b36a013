#include "MJ/t2203sections.h"

#include "engine/formbase.h"

namespace qbl {

std::span<const FieldDef> t2203SectionFields() { return {}; }
std::span<const CalcEntry> t2203SectionCalcs() { return {}; }
void declareT2203Sections(FormBase&) {}
void initT2203Sections(FormData&) {}

}  // namespace qbl
