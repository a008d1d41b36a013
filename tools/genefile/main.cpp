// genefile OUT_DIR: writes every EFILE document's field map, body and
// envelope templates and stand-in schemas, and the statements' financial-data
// maps and barcode layouts, into OUT_DIR (the help folder), all from the
// declarations in declarations.cpp; and the pages and the program list of the
// CRA service commands (servicepages.cpp).
#include <filesystem>
#include <iostream>
#include <map>
#include <stdexcept>

#include "tools/common/writeifchanged.h"
#include "tools/genefile/declarations.h"
#include "tools/genefile/servicepages.h"
#include "tools/genefile/writer.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: genefile OUT_DIR\n";
    return 2;
  }
  const fs::path out = argv[1];
  try {
    std::map<std::string, std::string> files;
    auto put = [&](const std::string& path, const std::string& text) {
      auto [it, fresh] = files.emplace(path, text);
      if (!fresh && it->second != text) throw std::runtime_error("two documents write " + path + " differently");
    };
    for (const qbl::genefile::Document& d : qbl::genefile::documents()) {
      put(d.mapFile, qbl::genefile::mapText(d));
      put(d.bodyTemplate, qbl::genefile::bodyTemplateText(d));
      put(d.envelopeTemplate, qbl::genefile::envelopeText(d));
      for (const auto& [path, text] : qbl::genefile::schemaTexts(d)) put(path, text);
    }
    for (const auto& [path, text] : qbl::genefile::servicePages()) put(path, text);
    for (const qbl::genefile::StatementMap& m : qbl::genefile::statementMaps())
      put(m.name + ".xml", qbl::genefile::statementMapText(m));
    for (const qbl::genefile::StatementMap& m : qbl::genefile::t1135Maps())
      put(m.name + ".xml", qbl::genefile::statementMapText(m));
    for (const qbl::genefile::BarcodeLayout& l : qbl::genefile::barcodeLayouts())
      put(l.form + ".2D", qbl::genefile::layoutText(l));
    for (const auto& [path, text] : files)
      if (!qbl::tools::writeIfChanged(out / path, text)) throw std::runtime_error("cannot write " + path);
  } catch (const std::exception& ex) {
    std::cerr << "genefile: " << ex.what() << "\n";
    return 1;
  }
  return 0;
}
