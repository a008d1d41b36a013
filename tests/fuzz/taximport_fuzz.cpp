// Fuzz target of the tax-data import, imported into a return in Ontario
// with its SIN. Bytes beginning "<?xml" are the CRA's reply kept on the
// return ("@DIGEST@" stands for the return's SIN digest): its page is made by
// the shipped style sheet and imported with every group ticked, as Import CRA
// Data does. Any other bytes are the page itself, read as the headless road
// reads it, with the tick boxes as the page sets them.
//
// Either way the import writes only the boxes of the slips it makes and the
// forms the CRA's carry-forward amounts go to: any other field it changes
// aborts. Without a ticked group the alert says so.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "../efile/tddwrites.h"
#include "efile/taxdata.h"
#include "efile/tdimport.h"
#include "fuzz_program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qbl;
  static const std::map<std::string, std::string> telephones = efile::loadProgramTelephone(fuzz::helpDir());
  static const std::string sin = "046454286";
  // A return in Ontario with its SIN and every form up to date, as the page
  // shows it before the import: each input starts from it.
  static const bool inOntario = [] {
    fuzz::startFrom([](Engine& e) {
      e.setFieldValue(sin, "SIN", "ID");
      e.setFieldValue("ON", "dec31_province", "ID");
      e.bringStaleUpToDate();
    });
    return true;
  }();
  (void)inOntario;
  const efile::TaxDataFolders folders{fuzz::helpDir(), fuzz::scratch().string()};
  fuzz::watchLoads({folders.helpDir + "/cratdd/tdd.xsl"});
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  Engine& e = fuzz::freshReturns();
  // What start-up left in the fields no rule computes: the same for every input.
  static const std::map<std::string, std::string> before = tddwrites::entered(e);
  std::optional<efile::PageNode> page;
  const bool reply = input.starts_with("<?xml");
  if (reply) {
    e.current().AFRXML = fuzz::withSinDigest(input, efile::sinDigest(sin));
    const std::optional<std::string> path = efile::openTDDFile(e, folders);
    if (path) {
      std::ifstream in(*path, std::ios::binary);
      page = efile::parseTaxDataPage(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
      // The page the style sheet made always reads.
      if (!page) std::abort();
      efile::tickAllGroups(*page);
    }
  } else {
    page = efile::parseTaxDataPage(input);
  }
  if (!page) {
    fuzz::backToStart();
    return 0;
  }
  (void)efile::innerHtml(*page);
  (void)efile::textContent(*page);
  {
    efile::TaxDataImport import(e);
    import.programTelephone = telephones;
    fuzz::program().platform.alerts.clear();
    // Without a ticked group the alert says so; what stood outside any group
    // is written all the same, as the walk does.
    if (!import.importPressed(*page) && fuzz::program().platform.alerts.empty()) std::abort();
    (void)import.notesForShownForm();
    if (!tddwrites::outsideTheSlips(e, before, import.createdSlips).empty()) std::abort();
  }
  fuzz::backToStart();
  return 0;
}
