/*
 * Holds the pair of functions through which the engine reaches the forms, in one function-local
 * static shared by the three calls. Installing again replaces both.
 */
#include "engine/formregistry.h"

#include "engine/formbase.h"

namespace qbl {
namespace {

struct Installed {
  std::span<const FormRegistration> (*registry)() = nullptr;
  std::unique_ptr<FormBase> (*make)(Taxpayer&, const FormRegistration&) = nullptr;
};

Installed& installed() {
  static Installed i;
  return i;
}

}  // namespace

void installFormRegistry(std::span<const FormRegistration> (*registry)(),
                         std::unique_ptr<FormBase> (*make)(Taxpayer&, const FormRegistration&)) {
  installed() = {registry, make};
}

std::span<const FormRegistration> installedFormRegistry() {
  // Before an installation this span is empty, so a loop over it hands no row to the maker below.
  return installed().registry ? installed().registry() : std::span<const FormRegistration>();
}

std::unique_ptr<FormBase> makeInstalledFormType(Taxpayer& t, const FormRegistration& reg) {
  return installed().make(t, reg);
}

}  // namespace qbl
