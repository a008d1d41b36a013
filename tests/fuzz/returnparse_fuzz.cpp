// Fuzz target of the first step of every open: any bytes parsed safely and
// validated against the template's document type, without reading them into
// the returns (thousands of inputs a second). A document that passes is a
// "file" with its internal document type only; nothing outside is loaded.
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "files/xmlutil.h"
#include "fuzz_program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qbl;
  static const files::XmlDocPtr tmpl = [] {
    fuzz::watchLoads();
    files::XmlDocPtr t = files::readXML(fuzz::program().platform, files::templatePath(*fuzz::program().e));
    if (!t || !t->intSubset) std::abort();
    return t;
  }();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  files::XmlDocPtr doc = files::parseSafely(bytes);
  if (!doc || !files::validReturnDocument(doc.get(), tmpl->intSubset)) return 0;
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  if (!root || !files::named(root, "file") || doc->extSubset) std::abort();
  return 0;
}
