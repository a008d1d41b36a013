// build/qbl: drives both returns headless, one command per line, from a file
// named as the argument or from standard input. "#" starts a comment line.
//   set FORM[#N] FIELD TEXT   enter TEXT as a user does; "refused: MESSAGE" when refused;
//                             a field the page shows read-only stops the run
//                             ("qbl: refused: FIELD is computed")
//   get FORM[#N] FIELD        FORM#N FIELD<TAB>VALUE<TAB>DISPLAY
//   dump FORM[#N]             every field of the copy, as get prints it
//   add FORM                  switch on or add a copy as the form list does; prints FORM#N
//   delete FORM#N             delete as the editor's delete command does
//   person 0|1                the return shown
//   joint                     add the spouse's return
//   answer yes|no|cancel      queue the answer to the next question
//   forms                     the forms in use and their copy counts
//   new                       clear both returns
//   open PATH                 empty both returns and read the return file
//   save PATH                 write both returns to the file ("alert: Failed to save file." on failure)
//   carryforward PATH         carry last year's file into the return shown
// Every alert prints "alert: TEXT". A bad command stops the run with status 2.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>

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
}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::cerr << "usage: qbl [SCRIPT]\n";
    return 2;
  }
  qbl::HeadlessPlatform platform;
  qbl::EngineConfig config;
  config.dataDir = dataDir();
  config.platform = &platform;
  qbl::Engine engine(std::move(config));
  engine.startUp();
  qbl::files::installReturnFileHooks(engine);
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
