// build/qbl: drives both returns headless, one command per line, from a file
// named as the argument or from standard input.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/engine.h"
#include "platform/headless.h"
#include "tools/qbl/driver.h"

namespace {
std::string dataDir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const auto beside = exe.parent_path() / "data";
    if (std::filesystem::exists(beside / "config" / "form.lst", ec)) return beside.string();
  }
  return QBL_SOURCE_DATA_DIR;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::cerr << "usage: qbl [SCRIPT]\n";
    return 2;
  }
  qbl::HeadlessPlatform platform;
  qbl::Engine engine(qbl::EngineConfig{.dataDir = dataDir(), .platform = &platform});
  engine.startUp();
  engine.initDone = true;
  qbl::Driver driver(engine, platform, std::cout, std::cerr);
  if (argc == 2) {
    std::ifstream in(argv[1]);
    if (!in) {
      std::cerr << "qbl: cannot read " << argv[1] << "\n";
      return 2;
    }
    return driver.run(in);
  }
  return driver.run(std::cin);
}
