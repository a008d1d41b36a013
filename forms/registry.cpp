#include "engine/formregistry.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/formbase.h"
#include "engine/taxpayer.h"
#include "forms/formkit.h"

namespace qbl {
namespace {

// A child form type that has no class of its own yet: starts with no copies and
// knows which parent fields it feeds.
class PlainChildType : public FormBaseChild {
 public:
  PlainChildType(Taxpayer& t, std::string name, std::string number, std::vector<std::string_view> fed)
      : FormBaseChild(t, std::move(name), std::move(number)), fed_(std::move(fed)) {}
  std::vector<std::string_view> parentFieldsFed() const override { return fed_; }

 private:
  std::vector<std::string_view> fed_;
};

std::unique_ptr<FormBase> makeChild(Taxpayer& t, std::string_view name, std::string_view number) {
  std::vector<std::string_view> fed;
  if (name == "T1139") fed = {"T1139_lineL", "T1139_lineG"};
  if (name == "MOTOR") fed = {"motor_expense"};
  if (name == "T1175")
    fed = {"T1175_line_i", "T1175_line_ii", "T1175_areaB_line8", "home_expense", "line9923", "line9925",
           "line9926", "line9927", "line9928", "line9929", "line9930", "line9931", "line9932", "line9933"};
  return std::make_unique<PlainChildType>(t, std::string(name), std::string(number), std::move(fed));
}

// Registration order: name, CRA form number and, once its own file lands, the
// form's factory.
constexpr std::array<FormRegistration, 251> kRegistry = {{
#include "forms/registry.inc"
}};

std::map<std::string, FormFactory, std::less<>>& formTypes() {
  static std::map<std::string, FormFactory, std::less<>> types;
  return types;
}

}  // namespace

bool registerFormType(std::string_view name, FormFactory make) {
  // Which of two classes a return would get depends on the link order: the
  // program refuses to start rather than build either.
  if (!formTypes().try_emplace(std::string(name), make).second) {
    std::fprintf(stderr, "form type \"%.*s\" registered twice\n", static_cast<int>(name.size()), name.data());
    std::abort();
  }
  return true;
}

FormFactory registeredFormType(std::string_view name) {
  auto it = formTypes().find(name);
  return it == formTypes().end() ? nullptr : it->second;
}

std::span<const FormRegistration> formRegistry() { return kRegistry; }

std::unique_ptr<FormBase> makeFormType(Taxpayer& t, const FormRegistration& reg) {
  if (FormFactory make = registeredFormType(reg.name)) return make(t, reg.name, reg.number);
  if (reg.make) return reg.make(t, reg.name, reg.number);
  if (reg.name == "T1139" || reg.name == "T1175" || reg.name == "MOTOR") return makeChild(t, reg.name, reg.number);
  return std::make_unique<FormBase>(t, std::string(reg.name), std::string(reg.number));
}

namespace {
// The engine builds every return from this registry.
const bool kInstalled = (installFormRegistry(formRegistry, makeFormType), true);
}  // namespace

}  // namespace qbl
