// Fuzz target of the return-file reader: any bytes are opened as a return
// file. Whatever opens must save, and the saved file must open again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/engine.h"
#include "files/returnfile.h"

namespace {
// One program opens input after input, as File > Open does; each open frees
// the copies of the one before.
qbl::Engine& program() {
  static std::unique_ptr<qbl::Engine> e;
  if (!e) {
    qbl::EngineConfig config;
    config.dataDir = QBL_SOURCE_DATA_DIR;
    e = std::make_unique<qbl::Engine>(std::move(config));
    e->startUp();
    e->initDone = true;
    qbl::files::installReturnFileHooks(*e);
  }
  return *e;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qbl::Engine& e = program();
  e.clearForms();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (!qbl::files::loadXMLFromBytes(e, bytes, "input").ok) return 0;
  const std::optional<std::string> saved = qbl::files::returnFileText(e);
  if (!saved) std::abort();
  e.clearForms();
  if (!qbl::files::loadXMLFromBytes(e, *saved, "saved").ok) std::abort();
  return 0;
}
