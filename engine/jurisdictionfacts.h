// The one thing the engine knows of the jurisdictions beyond who they are
// (engine/jurisdiction.h): the credits form of each that an allocation of
// income under "MJ" switches on ("ON479"). The forms install them at start-up;
// the engine reads no form of its own accord.
#pragma once

#include <span>
#include <string_view>

namespace qbl {

// Empty until the forms install them.
std::span<const std::string_view> allocatedCreditsForms();
bool installAllocatedCreditsForms(std::span<const std::string_view> forms);
// Whether a form is one of them.
bool isAllocatedCreditsForm(std::string_view form);

}  // namespace qbl
