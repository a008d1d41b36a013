// What an engine is made with: its data, its platform, its clock.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace qbl {

class FormBase;
class Platform;
class Taxpayer;

// The settings an engine is made with.
struct EngineConfig {
  std::string dataDir;             // folder holding config/form.lst and the other shipped files
  Platform* platform = nullptr;    // none: alerts answer No/OK and nothing is shown
  std::function<std::chrono::system_clock::time_point()> clock;  // none: the system clock
  std::string documentsDir;        // the user's Documents folder; none: $HOME/Documents
  // Makes a form type in place of the registered one (tests plug small forms in);
  // returning none keeps the registered type.
  std::function<std::unique_ptr<FormBase>(Taxpayer&, std::string_view name)> formFactory;
};

}  // namespace qbl
