// Form "T1255": designation of a property as a principal residence by the
// legal representative of a deceased individual, one copy per property (the
// lines are in designation.cpp).
#include "forms/federal/designation.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

std::unique_ptr<FormBase> makeT1255(Taxpayer& t, std::string_view name, std::string_view number) {
  return makeDesignationType(t, name, number, DesignationBy::LegalRepresentative);
}

[[maybe_unused]] const bool kRegistered = registerFormType("T1255", &makeT1255);

}  // namespace
}  // namespace qbl
