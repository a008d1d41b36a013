// Fuzz target of the ReFILE snapshot reader: any bytes are read as the
// snapshot of a filed form. The reader must not load anything from outside
// and no value may come out longer than the note it was read from (no
// entity grows into more than was written).
#include <libxml/parser.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "review/refilesnapshot.h"

namespace {
xmlParserInputPtr refuseToLoad(const char*, const char*, xmlParserCtxtPtr) { std::abort(); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool watching = [] {
    xmlSetExternalEntityLoader(&refuseToLoad);
    return true;
  }();
  (void)watching;
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  for (std::string_view field : {"line116", "entry_month", ""}) {
    const qbl::review::SnapshotValue v = qbl::review::readSnapshotField(xml, field);
    if (v.text.size() > size) std::abort();
    if (v.fault != qbl::review::SnapshotFault::None && !v.text.empty()) std::abort();
  }
  return 0;
}
