#include "engine/jurisdictionfacts.h"

#include <algorithm>

namespace qbl {
namespace {
// Constant-initialized: the forms install theirs during static initialisation.
std::span<const std::string_view> gForms;
}  // namespace

std::span<const std::string_view> allocatedCreditsForms() { return gForms; }

bool installAllocatedCreditsForms(std::span<const std::string_view> forms) {
  gForms = forms;
  return true;
}

bool isAllocatedCreditsForm(std::string_view form) {
  return !form.empty() && std::find(gForms.begin(), gForms.end(), form) != gForms.end();
}

}  // namespace qbl
