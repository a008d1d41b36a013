// Fuzz target of the return-file reader: any bytes are opened as a return
// file, as File > Open does. Whatever opens must save, the saved file must
// open again, and nothing outside the input may be loaded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "files/returnfile.h"
#include "fuzz_program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qbl::fuzz::watchLoads();
  qbl::Engine& e = qbl::fuzz::freshReturns();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // A file the open refuses leaves the returns as they were.
  if (!qbl::files::loadXMLFromBytes(e, bytes, "input").ok) {
    qbl::fuzz::returnsUntouched();
    return 0;
  }
  const std::optional<std::string> saved = qbl::files::returnFileText(e);
  if (!saved) std::abort();
  // Within one input every step follows from the input: New, as the
  // preparer's own, is enough before the saved file opens.
  e.newReturn();
  if (!qbl::files::loadXMLFromBytes(e, *saved, "saved").ok) std::abort();
  qbl::fuzz::backToStart();
  return 0;
}
