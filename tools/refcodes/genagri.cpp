// genagri OUT_DIR: writes the program code files CAIS/agriN.js of the
// harmonized AgriStability statements into OUT_DIR (the form-page folder),
// from the compiled-in reference code lists.
#include <filesystem>
#include <iostream>
#include <string>

#include "forms/statements/programcodes.h"
#include "tools/common/writeifchanged.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: genagri OUT_DIR\n";
    return 2;
  }
  const std::filesystem::path dir = std::filesystem::path(argv[1]) / "CAIS";
  for (int n : qbl::programcodes::kCodeFiles) {
    const auto path = dir / ("agri" + std::to_string(n) + ".js");
    if (!qbl::tools::writeIfChanged(path, qbl::programcodes::codeFileText(n))) {
      std::cerr << "genagri: cannot write " << path.string() << "\n";
      return 1;
    }
  }
  return 0;
}
