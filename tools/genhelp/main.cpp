// genhelp DATA_DIR CONFIG_OUT_DIR: writes the help pages that are made from
// the code rather than by hand: the field help pages of the guided-entry
// folder ("Guidewalk/ref/" + page + ".htm") from the fields that name them,
// the change log's template ("HelpFiles/refile/start.htm") from the head
// the log falls back on, and the tax planners' pages ("HelpFiles/RRSP.htm" ...).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "editor/refile.h"
#include "platform/headless.h"
#include "tools/common/writeifchanged.h"
#include "tools/genhelp/helpwriter.h"

namespace fs = std::filesystem;

namespace {

using qbl::tools::writeIfChanged;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: genhelp DATA_DIR CONFIG_OUT_DIR\n";
    return 2;
  }
  const fs::path out = argv[2];

  qbl::HeadlessPlatform platform;
  qbl::EngineConfig config;
  config.dataDir = argv[1];
  config.platform = &platform;
  qbl::Engine e(std::move(config));
  e.startUp();

  int failed = 0;
  auto write = [&](const fs::path& path, const std::string& text) {
    if (writeIfChanged(path, text)) return;
    std::cerr << "genhelp: cannot write " << path << "\n";
    ++failed;
  };
  const auto pages = qbl::help::collectHelpPages(e);
  for (const auto& page : pages) write(out / "Guidewalk" / "ref" / (page.name + ".htm"), qbl::help::helpHtml(page));
  write(out / "HelpFiles" / "refile" / "start.htm", qbl::defaultChangeLogHead());
  for (const auto& page : qbl::help::plannerHelpPages(e)) write(out / "HelpFiles" / page.file, page.html);

  std::cout << "genhelp: " << pages.size() << " field help pages in " << (out / "Guidewalk" / "ref").string() << "\n";
  return failed ? 1 : 0;
}
