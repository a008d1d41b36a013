// The 251 form types every return registers, in registration order. The
// engine builds a return from this table; the forms fill it in.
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

std::span<const FormRegistration> formRegistry();
// Creates the form type registered under the name (a plain one when it has no class yet).
std::unique_ptr<FormBase> makeFormType(Taxpayer& t, const FormRegistration& reg);

}  // namespace qbl
