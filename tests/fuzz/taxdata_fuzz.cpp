// Fuzz target of the tax-data page: any bytes are the tax-data reply kept on
// the return ("@DIGEST@" stands for the return's SIN digest), checked, written
// and put through the shipped style sheet. A page is made exactly when no
// alert was shown, and only the style sheet is loaded from outside.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "efile/taxdata.h"
#include "fuzz_program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  using namespace qbl;
  const efile::TaxDataFolders folders{fuzz::helpDir(), fuzz::scratch().string()};
  fuzz::watchLoads({folders.helpDir + "/cratdd/tdd.xsl"});
  // Only the kept reply and the files change from input to input.
  Engine& e = fuzz::forgetShown();
  static const bool withSin = [&e] {
    e.setFieldValue("046454286", "SIN", "ID");
    return true;
  }();
  (void)withSin;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  e.current().AFRXML = fuzz::withSinDigest(input, efile::sinDigest("046454286"));
  const std::string page = efile::userFile(folders, efile::kTDDHtmlFile);
  fs::remove(page);
  const int result = efile::readXMLTDDFile(e, folders);
  const bool alerted = !fuzz::program().platform.alerts.empty();
  if ((result == 0) == alerted) std::abort();
  if ((result == 0) != fs::exists(page)) std::abort();
  return 0;
}
