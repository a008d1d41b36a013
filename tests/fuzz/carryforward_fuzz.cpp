// Fuzz target of carry-forward: any bytes are last year's return file,
// carried into an empty return. Either person of a couple's file is taken
// (the input's length decides), and nothing outside the input is loaded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "files/carryforward.h"
#include "files/returnlist.h"
#include "fuzz_program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qbl::fuzz::watchLoads();
  qbl::Engine& e = qbl::fuzz::freshReturns();
  const std::string path = (qbl::fuzz::scratch() / "last.X16").string();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::abort();
  }
  // A file that does not parse is refused before anything is carried.
  const bool unread = !qbl::openReturnFileQuery(e, path);
  {
    qbl::CarryForward cf(e);
    cf.choosePerson = [size](const std::string&, const std::string&, const std::string&) { return size % 2 ? 2 : 1; };
    cf.getTaxpayer(path);
  }
  if (unread) qbl::fuzz::returnsUntouched();
  qbl::fuzz::backToStart();
  return 0;
}
