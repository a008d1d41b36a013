#include "engine/fieldwords.h"

#include <algorithm>

#include "engine/alerttext.h"
#include "engine/copywords.h"
#include "engine/fielddata.h"
#include "engine/formdata.h"
#include "engine/engine.h"
#include "engine/fielddef.h"

namespace qbl {

std::string fieldWords(const FieldData& f) {
  if (f.def && f.def->label && *f.def->label) return f.def->label;
  if (f.def && f.def->line && *f.def->line) return std::string("Line ") + f.def->line;
  return f.fieldName;
}

std::string fieldInWords(const FieldData& f) { return fieldWords(f) + " (" + copyInWords(*f.parent) + ")"; }

std::string fieldLineInWords(const FieldData& f) {
  const bool labelled = f.def && f.def->label && *f.def->label;
  if (!labelled || !f.def->line || !*f.def->line) return fieldInWords(f);
  return fieldWords(f) + ", line " + f.def->line + " (" + copyInWords(*f.parent) + ")";
}

namespace {
bool blank(std::string_view t) { return t.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// An amount the box shows blank (a zero) as the amount it is.
std::string amountShown(const FieldData& f) {
  return f.engine().fmt.format(f.numValue, f.fieldType == FT_MONEY ? 2 : std::max(f.fieldDec, 0));
}
bool isAmount(const FieldData& f) {
  return f.fieldType == FT_MONEY || f.fieldType == FT_NUMBER || f.fieldType == FT_PERCENT;
}
}  // namespace

namespace {
// The heading of the section a field stands in: its own, or the last one
// before it among its copy's fields.
const char* sectionOf(const FieldData& f) {
  const char* heading = nullptr;
  for (const FieldData* g : f.parent->fieldDatas) {
    if (g->def && g->def->heading && *g->def->heading) heading = g->def->heading;
    if (g == &f) return heading;
  }
  return nullptr;
}
}  // namespace

std::string fieldPlaceInWords(const FieldData& f) {
  const std::string words = fieldWords(f);
  const bool shared = std::ranges::any_of(
      f.parent->fieldDatas, [&](const FieldData* g) { return g != &f && fieldWords(*g) == words; });
  const char* heading = shared ? sectionOf(f) : nullptr;
  return (heading ? std::string(heading) + ": " : std::string()) + fieldInWords(f);
}

std::string shownBeforeInWords(const FieldData& f) {
  std::string shown = f.fieldDispValue();
  // Typed, not the form's result nor its starting value.
  const bool entry = f.isComputed() ? f.typedOver : f.valueType != 2;
  if (blank(shown) && entry && isAmount(f) && !f.spouse_field && !blank(f.value)) return amountShown(f);
  return shown;
}

std::string replacedInWords(const FieldData& f, std::string_view before) {
  std::string now = f.fieldDispValue();
  // A zero some boxes show blank is still an amount given.
  if (blank(now) && isAmount(f) && !blank(f.value)) now = amountShown(f);
  return fieldPlaceInWords(f) + ": " + quotedText(before) +
         (blank(now) ? std::string(" was emptied") : " was replaced by " + quotedText(now));
}

}  // namespace qbl
