// build/qbl: drives both returns headless, one command per line, from a file
// named as the argument or from standard input. The commands are the driver's
// table (Driver::commands); "qbl --help" and the script command "help" list them.
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string_view>

#include "engine/engine.h"
#include "files/returnfile.h"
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

void usage(std::ostream& out) {
  out << "usage: qbl [SCRIPT]\n"
         "Runs SCRIPT, or standard input, one command per line; \"#\" starts a comment line.\n";
  qbl::Driver::printCommands(out, "  ");
  out << "Every alert prints \"alert: TEXT\". A bad command stops the run with status 2.\n";
}
}  // namespace

int main(int argc, char** argv) {
  const bool wantsHelp = argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h");
  if (argc > 2 || wantsHelp) {
    usage(wantsHelp ? std::cout : std::cerr);
    return wantsHelp ? 0 : 2;
  }
  qbl::HeadlessPlatform platform;
  qbl::EngineConfig config;
  config.dataDir = dataDir();
  config.platform = &platform;
  auto clock = std::make_shared<qbl::ScriptClock>();
  config.clock = [clock] { return clock->now(); };
  qbl::Engine engine(std::move(config));
  try {
    engine.startUp();
  } catch (const std::exception& e) {
    // A shipped map file that cannot be used: its file and line are in the message.
    std::cerr << "qbl: " << e.what() << "\n";
    return 2;
  }
  qbl::files::installReturnFileHooks(engine);
  engine.initDone = true;
  qbl::Driver driver(engine, platform, std::cout, std::cerr);
  driver.setClock(clock);
  if (argc == 2) {
    std::ifstream in(argv[1]);
    if (!in) {
      std::cerr << "qbl: cannot read " << argv[1] << "\n";
      return 2;
    }
    driver.setScriptDir(std::filesystem::path(argv[1]).parent_path().string());
    return driver.run(in);
  }
  return driver.run(std::cin);
}
