// Fuzz target of the notice page: any bytes are the notice reply kept on the
// return ("@DIGEST@" stands for the return's SIN digest), checked, given the
// return's name and masked SIN, written and put through the shipped style
// sheet. The return's whole SIN never reaches the written notice, a page is
// made exactly when no alert was shown, and only the style sheet is loaded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "efile/taxdata.h"
#include "fuzz_program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  using namespace qbl;
  static constexpr const char* kSin = "046454286";
  const efile::TaxDataFolders folders{fuzz::helpDir(), fuzz::scratch().string()};
  fuzz::watchLoads({folders.helpDir + "/enoa/notice-html.xsl"});
  // Only the kept reply and the files change from input to input.
  Engine& e = fuzz::forgetShown();
  static const bool withPerson = [&e] {
    e.setFieldValue(kSin, "SIN", "ID");
    e.setFieldValue("Marie", "first_name", "ID");
    e.setFieldValue("Tremblay", "last_name", "ID");
    return true;
  }();
  (void)withPerson;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  e.current().ENOAXML = fuzz::withSinDigest(input, efile::sinDigest(kSin));
  const std::string xml = efile::userFile(folders, efile::kNOAXmlFile);
  const std::string page = efile::userFile(folders, efile::kNOAHtmlFile);
  fs::remove(xml);
  fs::remove(page);
  const int result = efile::readXMLNOAFile(e, folders);
  const bool alerted = !fuzz::program().platform.alerts.empty();
  if ((result == 0) == alerted) std::abort();
  if ((result == 0) != fs::exists(page)) std::abort();
  // Only where the input cannot spell the SIN another way (character
  // references, another encoding) than as its digits.
  const bool plain = input.find(kSin) == std::string_view::npos && input.find("&#") == std::string_view::npos &&
                     input.find("encoding") == std::string_view::npos &&
                     input.find('\0') == std::string_view::npos;
  if (result == 0 && plain) {
    std::ifstream in(xml, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (written.find(kSin) != std::string::npos) std::abort();
  }
  return 0;
}
