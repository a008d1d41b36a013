// The headless driver: reads commands line by line and drives both returns
// as the program's editor and form list do.
#pragma once

#include <chrono>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "files/carryforward.h"
#include "interview/callbacks.h"
#include "interview/host.h"
#include "review/reviewbook.h"

namespace qbl {

class Engine;
class HeadlessPlatform;
class FieldData;
class FormData;
class Taxpayer;
namespace planner {
class Planner;
}
namespace efile {
class EfileActions;
class FilingSender;
struct FilingReply;
}

// The engine's clock as a script sets it; the system clock until then.
struct ScriptClock {
  std::optional<std::chrono::system_clock::time_point> fixed;
  std::chrono::system_clock::time_point now() const { return fixed ? *fixed : std::chrono::system_clock::now(); }
};

class Driver {
 public:
  // The words of one command line after the command's name.
  struct Args;
  // One command: the dispatcher, `help` and the usage text all read these rows.
  struct Command {
    std::string_view name;
    std::string_view syntax;
    std::string_view help;
    bool (Driver::*run)(Args&);
  };
  static std::span<const Command> commands();
  // One line per command: its syntax, then its help, in aligned columns.
  static void printCommands(std::ostream& out, std::string_view indent = {});

  Driver(Engine& engine, HeadlessPlatform& platform, std::ostream& out, std::ostream& err);
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;
  // The clock the engine was built with, for the clock command.
  void setClock(std::shared_ptr<ScriptClock> clock) { clock_ = std::move(clock); }
  // The folder of the script being run: fixtures named relative are read from there.
  void setScriptDir(std::string dir) { scriptDir_ = std::move(dir); }
  // Runs every command; returns the exit status (0, or 2 at the first bad command).
  int run(std::istream& in);
  // Runs one line; false on a bad command (message already on err).
  bool runLine(const std::string& line);

 private:
  // What FORM[#N] [FIELD] names, once found.
  struct Target {
    std::string form;
    int copy = 0;
    FormData* data = nullptr;
    FieldData* field = nullptr;
  };

  bool runSet(Args& a);
  bool runGet(Args& a);
  bool runDump(Args& a);
  bool runAdd(Args& a);
  bool runDelete(Args& a);
  bool runSplit(Args& a);
  bool runPerson(Args& a);
  bool runJoint(Args& a);
  bool runAnswer(Args& a);
  bool runForms(Args& a);
  bool runNew(Args& a);
  bool runRecalc(Args& a);
  bool runOpen(Args& a);
  bool runSave(Args& a);
  bool runSavePrior(Args& a);
  bool runCarryForward(Args& a);
  bool runGen(Args& a);
  bool runNext(Args& a);
  bool runPrior(Args& a);
  bool runPage(Args& a);
  bool runFlag(Args& a);
  bool runHelp(Args& a);
  bool runReview(Args& a);
  bool runTick(Args& a);
  bool runGoto(Args& a);
  bool runDone(Args& a);
  bool runFlags(Args& a);
  bool runClock(Args& a);
  bool clockServer();
  bool runSetting(Args& a);
  bool runEfileRecord(Args& a);
  bool runX12(Args& a);
  bool runSfd(Args& a);
  bool runBarcodeText(Args& a);
  bool runEfile(Args& a);
  bool runEfileSend(Args& a);
  bool runEfileResult(Args& a);
  bool runEfileShow(Args& a);
  bool runEfileHeader(Args& a);
  bool runTdd(Args& a);
  bool runTddDownload(Args& a);
  bool runNoa(Args& a);
  // Reads the reply of the path argument and keeps it on the return shown as
  // the download keeps it; `stored` false after the refusal's alert.
  bool storeReply(Args& a, std::string Taxpayer::*text, std::string Taxpayer::*timeStamp, bool& stored);
  bool runShow(Args& a);
  bool runPrint(Args& a);
  bool runRefcode(Args& a);
  bool runPlan(Args& a);
  bool runRandomEdits(Args& a);
  bool runQuiet(Args& a);
  // Every field of both returns and the state a planner must leave as found;
  // usedOnly: the fields of the forms in use alone.
  void dumpAll(bool usedOnly = false);
  // The fields holding an entry, of every form of the returns in use.
  void dumpEntered();
  // The fields shown of the forms computed aside but the twins, of the
  // returns in use.
  void dumpAside();
  // The state lines both returns share: saved, current return, province.
  void dumpSharedState();
  void printPlanTexts();

  // The argument parsing the commands share; each reports its own failure.
  // The next word as FORM[#N]: the copy must exist.
  bool copyOf(Args& a, Target& t);
  // The next word as a field of the copy copyOf found.
  bool fieldOf(Args& a, Target& t);
  // The rest of the line as a path, which must not be empty.
  bool pathOf(Args& a, std::string& path);
  // A relative path of a file beside the script, else the path as given.
  std::string besideScript(const std::string& path) const;
  // For commands that take no more words than they use.
  bool done(Args& a);
  void print(const Target& t);

  // Switches the form on or adds a copy as the navigation pane's form list
  // does, and prints the copy.
  bool add(const std::string& name);
  // Deletes a copy as the editor's delete command does: its refusals, its question.
  void deleteCopy(const std::string& name, int copy);
  // The next word as a row of the review list, as printed (from 1).
  bool rowOf(Args& a, int& row);
  void printReview();
  // Leaves the page named (the current one when none) as the page's FORWARD
  // or BACK image does, then prints where the interview is.
  bool move(Args& a, bool forward);
  void printPage();
  // The interview page shown; before any, the current return's current page.
  std::string shownPage() const;
  void showCurrentPage();
  // Reports a bad command on err; always false.
  bool fail(const std::string& message);

  Engine& e_;
  HeadlessPlatform& p_;
  std::ostream& out_;
  std::ostream& err_;
  // Remembers the copies carried into each return, so a second carry-forward
  // of the same file lands on them; forgotten by new and open.
  CarryForward carry_;
  review::ReviewBook review_;
  // The e-filing actions; the review runs them silently too.
  std::unique_ptr<efile::EfileActions> efile_;
  // The send road of the CRA services: the reply's result page is printed,
  // a confirmation saves the returns to the file of the last save or open.
  std::unique_ptr<efile::FilingSender> sender_;
  std::string recordPath_;
  bool saveRecording();
  void printResult(const efile::FilingReply& reply);
  std::shared_ptr<ScriptClock> clock_;
  std::string scriptDir_;
  // The interview as the window around it would run it.
  RecordingInterviewHost interviewHost_;
  Interview_callbacks interview_;
  // The web engine, the print state and the run of the print command, made
  // at the first print.
  struct PrintSupport;
  std::unique_ptr<PrintSupport> print_;
  // While quiet, what the commands print goes to quietBuffer_; quietShown_
  // is where it went before.
  std::unique_ptr<std::streambuf> quietBuffer_;
  std::streambuf* quietShown_ = nullptr;
  // The planner sheet open, if any: other edits wait until it closes.
  std::unique_ptr<planner::Planner> plan_;
};

}  // namespace qbl
