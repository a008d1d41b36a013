// build/qbl: drives both returns headless, one command per line, from a file
// named as the argument or from standard input. The commands are the driver's
// table (Driver::commands); "qbl --help" and the script command "help" list them.
// build/qbl runs on the core and QtNetwork; build/qbl-print (QBL_WITH_PRINT)
// is the same driver whose print command prints through the web engine.
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string_view>

#include <QCoreApplication>
#ifdef QBL_WITH_PRINT
#include <QGuiApplication>
#endif

#include "efile/transport.h"
#include "engine/engine.h"
#include "files/ownermode.h"
#include "files/returnfile.h"
#include "net/https.h"
#include "net/listener.h"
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

// The event loop the network runs on. A build that prints makes the same
// offscreen GUI application its print command would, so a print finds the
// one it needs.
std::unique_ptr<QCoreApplication> networkApplication() {
  if (QCoreApplication::instance()) return nullptr;
  static int argc = 1;
  static char name[] = "qbl";
  static char* argv[] = {name, nullptr};
#ifdef QBL_WITH_PRINT
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  return std::make_unique<QGuiApplication>(argc, argv);
#else
  return std::make_unique<QCoreApplication>(argc, argv);
#endif
}

void usage(std::ostream& out) {
  out << "usage: qbl [SCRIPT]\n"
         "Runs SCRIPT, or standard input, one command per line; \"#\" starts a comment line.\n";
  qbl::Driver::printCommands(out, "  ");
  out << "Every alert prints \"alert: TEXT\"; an entered amount a command lowered to its limit, as the status "
         "line names it, \"status: TEXT\". A bad command stops the run with status 2.\n";
}
}  // namespace

int main(int argc, char** argv) {
  // What the driver writes (returns, prints, tax data) is the owner's alone, as the program's.
  qbl::files::keepWritesOwnerOnly();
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
  // Scripts that must not reach the network run with QBL_NO_NETWORK set:
  // a send then answers "not connected".
  std::unique_ptr<QCoreApplication> app;
  const char* noNetwork = std::getenv("QBL_NO_NETWORK");
  if (!noNetwork || !*noNetwork) {
    app = networkApplication();
    qbl::net::installQtNetwork(engine);
    qbl::net::installSignInNetwork(engine);
  }
  int status = 0;
  {
    qbl::Driver driver(engine, platform, std::cout, std::cerr);
    driver.setClock(clock);
    if (argc == 2) {
      std::ifstream in(argv[1]);
      if (!in) {
        std::cerr << "qbl: cannot read " << argv[1] << "\n";
        return 2;
      }
      driver.setScriptDir(std::filesystem::path(argv[1]).parent_path().string());
      status = driver.run(in);
    } else {
      status = driver.run(std::cin);
    }
    // The network's objects go while the event loop they belong to is still there.
    qbl::efile::network() = {};
  }
  return status;
}
