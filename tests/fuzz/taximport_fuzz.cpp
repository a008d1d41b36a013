// Fuzz target of the tax-data import: any bytes are the tax-data page, read
// as the headless road reads it and imported into an empty return in
// Ontario, with the tick boxes as the page sets them. Without a ticked group
// the alert says so.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "efile/tdimport.h"
#include "fuzz_program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qbl;
  static const std::map<std::string, std::string> telephones = efile::loadProgramTelephone(fuzz::helpDir());
  // A return in Ontario with every form up to date, as the page shows it
  // before the import: each input starts from it.
  static const bool inOntario = [] {
    fuzz::startFrom([](Engine& e) {
      e.setFieldValue("ON", "dec31_province", "ID");
      e.bringStaleUpToDate();
    });
    return true;
  }();
  (void)inOntario;
  fuzz::watchLoads();
  const std::string_view html(reinterpret_cast<const char*>(data), size);
  const std::optional<efile::PageNode> page = efile::parseTaxDataPage(html);
  if (!page) return 0;
  Engine& e = fuzz::freshReturns();
  (void)efile::innerHtml(*page);
  (void)efile::textContent(*page);
  {
    efile::TaxDataImport import(e);
    import.programTelephone = telephones;
    // Without a ticked group the alert says so; what stood outside any group
    // is written all the same, as the walk does.
    if (!import.importPressed(*page) && fuzz::program().platform.alerts.empty()) std::abort();
    (void)import.notesForShownForm();
  }
  fuzz::backToStart();
  return 0;
}
