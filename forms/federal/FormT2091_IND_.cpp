// Form "T2091(IND)": designation of a property as a principal residence by an
// individual, one copy per property (the lines are in designation.cpp).
#include "forms/federal/designation.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

std::unique_ptr<FormBase> makeT2091(Taxpayer& t, std::string_view name, std::string_view number) {
  return makeDesignationType(t, name, number, DesignationBy::Individual);
}

[[maybe_unused]] const bool kRegistered = registerFormType("T2091(IND)", &makeT2091);

}  // namespace
}  // namespace qbl
