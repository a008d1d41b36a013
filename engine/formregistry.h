// The 251 form types every return registers, in registration order. The
// engine builds a return from this table; the forms fill it in and install it
// at start-up (forms/registry.cpp), so the engine never links the forms.
#pragma once

#include <memory>
#include <span>
#include <string_view>

namespace qbl {

class FormBase;
class Taxpayer;

using FormFactory = std::unique_ptr<FormBase> (*)(Taxpayer&, std::string_view name, std::string_view number);

struct FormRegistration {
  std::string_view name;
  std::string_view number;  // the CRA form number
  FormFactory make = nullptr;  // none: a plain form type of that name, filled in later
};

// Defined by the forms.
std::span<const FormRegistration> formRegistry();
// Creates the form type registered under the name (a plain one when it has no class yet).
std::unique_ptr<FormBase> makeFormType(Taxpayer& t, const FormRegistration& reg);

// What the engine builds a return from: the forms install both functions
// above; without them (a program without the forms) a return has no forms.
void installFormRegistry(std::span<const FormRegistration> (*registry)(),
                         std::unique_ptr<FormBase> (*make)(Taxpayer&, const FormRegistration&));
std::span<const FormRegistration> installedFormRegistry();
std::unique_ptr<FormBase> makeInstalledFormType(Taxpayer& t, const FormRegistration& reg);

}  // namespace qbl
