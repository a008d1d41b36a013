// geninterview OUT_DIR: writes every interview page, the templates of the
// pages rewritten before each load, and the pages' link target into OUT_DIR,
// from the page and flag rows.
#include <filesystem>
#include <iostream>

#include "interview/pagegen.h"
#include "tools/common/writeifchanged.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: geninterview OUT_DIR\n";
    return 2;
  }
  const std::filesystem::path out = argv[1];
  int pages = 0;
  int templates = 0;
  for (const qbl::interview::GeneratedFile& f : qbl::interview::interviewFiles()) {
    if (!qbl::tools::writeIfChanged(out / f.path, f.text)) {
      std::cerr << "geninterview: cannot write " << (out / f.path).string() << "\n";
      return 1;
    }
    if (f.path.rfind("templat/", 0) == 0)
      ++templates;
    else if (f.path.front() == 'I')
      ++pages;
  }
  std::cout << "geninterview: " << pages << " pages, " << templates << " templates in " << out.string() << "\n";
  return 0;
}
