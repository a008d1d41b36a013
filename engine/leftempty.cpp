#include "engine/leftempty.h"

#include "engine/fielddata.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/taxpayer.h"

namespace qbl {

std::string fieldPlace(std::string_view form, int copy, std::string_view field, bool spouse) {
  std::string where(form);
  if (copy >= 0) where += " (" + std::to_string(copy + 1) + ")";
  where += " ";
  where += field;
  if (spouse) where += " of the spouse's return";
  return where;
}

std::string fieldPlace(const FieldData& f) {
  const FormData& c = *f.parent;
  const bool several = c.parent && c.parent->formMultiFormData;
  return fieldPlace(c.formName(), several ? c.copyIndex() : -1, f.fieldName, c.taxpayer().index == 1);
}

std::string leftEmptyText(const std::vector<std::string>& places, std::string_view one, std::string_view several) {
  if (places.empty()) return {};
  std::string text(places.size() == 1 ? one : several);
  // A file may hold thousands: the alert names the first few.
  constexpr std::size_t kNamed = 10;
  for (std::size_t i = 0; i < places.size() && i < kNamed; ++i) text += "\n" + places[i];
  if (places.size() > kNamed) text += "\nand " + std::to_string(places.size() - kNamed) + " more.";
  return text;
}

}  // namespace qbl
