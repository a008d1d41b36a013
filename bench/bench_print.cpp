// File > Print for CRA of a full return (slips, schedules, the provincial
// forms) in the real web engine, offscreen, over the shipped print pages:
// from the command to the merged document at the print panel, every page
// loaded, finished and printed (goal 2 s). The engine is warm: one run goes
// first, untimed. Then a couple's Print All (39 sheets), warm in this
// process and whole through build/qbl-print (goal: at most half the time of
// a build that prints the entries one page after the other, run beside it
// through QBL_BENCH_OTHER_QBL_PRINT).
//
// Run as root with QTWEBENGINE_DISABLE_SANDBOX=1 QT_QPA_PLATFORM=offscreen
// (both are set when missing).
#include <benchmark/benchmark.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>

#include "engine/engine.h"
#include "platform/headless.h"
#include "print/printcommands.h"
#include "tools/qbl/driver.h"
#include "ui/printing/printrun.h"

namespace qbl {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTimeoutMs = 120000;
bool failed = false;

// The return: an Ontario employee with two T4s, investment, trust and
// pension slips, an RRSP withdrawal, medical expenses and donations.
constexpr const char* kReturn[] = {
    "clock 2018-03-20 10:00",
    "set ID dec31_province ON",
    "set ID first_name Anne-Marie",
    "set ID last_name O'Neil",
    "set ID SIN 046454286",
    "set ID postal_code K1A0B1",
    "set ID DOB_year 1970",
    "set ID DOB_month 5",
    "set ID DOB_day 14",
    "add T4",
    "set T4#0 box14 45,000",
    "add T4",
    "set T4#1 box14 12,500",
    "add T5",
    "set T5#0 box13 850",
    "set T5#0 box24 500",
    "add T3",
    "set T3#0 box49 400",
    "add T4A",
    "set T4A#0 box016 2,000",
    "add T4RSP",
    "set T4RSP#0 box22 3,000",
    "add MEDICAL",
    "set MEDICAL#0 cost1 2,400",
    "add DONATION",
};

struct Bench {
  HeadlessPlatform platform;
  std::unique_ptr<Engine> engine;
  std::ostringstream out, err;
  std::unique_ptr<Driver> driver;
  QTemporaryDir dir;
  print::PrintState state;
  std::unique_ptr<printqt::PrintRun> run;

  bool start(const std::vector<std::string>& script = {std::begin(kReturn), std::end(kReturn)}) {
    EngineConfig config;
    config.dataDir = QBL_BUILD_DATA_DIR;
    config.platform = &platform;
    auto clock = std::make_shared<ScriptClock>();
    config.clock = [clock] { return clock->now(); };
    engine = std::make_unique<Engine>(std::move(config));
    engine->startUp();
    engine->initDone = true;
    driver = std::make_unique<Driver>(*engine, platform, out, err);
    driver->setClock(clock);
    for (const std::string& line : script)
      if (!driver->runLine(line)) return false;
    const std::string shipped = std::string(QBL_BUILD_DATA_DIR) + "/config/Print";
    if (!std::filesystem::exists(shipped + "/print.stamp")) return false;
    run = std::make_unique<printqt::PrintRun>(*engine, state,
                                              printqt::PrintRun::Folders{shipped, dir.path().toStdString() + "/Print"});
    platform.setPrintTarget(dir.path().toStdString() + "/out.pdf");
    return true;
  }

  // One Print for CRA, the review question answered Yes; true when the
  // document reached the print panel.
  bool printForCra() {
    bool printed = false;
    QEventLoop loop;
    const auto f = QObject::connect(run.get(), &printqt::PrintRun::finished, &loop, [&](const QString&, bool ok) {
      printed = ok;
      loop.quit();
    });
    const auto s = QObject::connect(run.get(), &printqt::PrintRun::stopped, &loop, [&] { loop.quit(); });
    if (run->command(print::PrintRequest::ForCRA, [] { return true; })) {
      QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
      loop.exec();
    }
    QObject::disconnect(f);
    QObject::disconnect(s);
    return printed;
  }

  // One Print All through the driver's command, as build/qbl-print runs it.
  bool printAll(const std::string& pdf) {
    out.str({});
    return driver->runLine("print all " + pdf) && out.str() == "print: " + pdf + "\n";
  }
};

void BM_PrintForCra(benchmark::State& state) {
  Bench b;
  if (!b.start()) {
    failed = true;
    state.SkipWithError("the return could not be entered, or no shipped print pages");
    return;
  }
  if (!b.printForCra()) {
    failed = true;
    state.SkipWithError("the warm-up print did not reach the panel");
    return;
  }
  for (auto _ : state) {
    const auto start = Clock::now();
    const bool ok = b.printForCra();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (!ok) {
      failed = true;
      state.SkipWithError("the print did not reach the panel");
      return;
    }
  }
  state.counters["entries"] = static_cast<double>(b.state.entries.size());
}
BENCHMARK(BM_PrintForCra)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- Print All of a couple (tests/tools/print_sheet_margins.qbl: Mary with a
// business statement and an allocation, Paul with a T4; 39 sheets).

// The script's lines, its print command left out.
std::vector<std::string> coupleScript() {
  std::ifstream in(QBL_TOOLS_SCRIPTS "/print_sheet_margins.qbl");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.starts_with("print ")) lines.push_back(line);
  return lines;
}

// File > Print All in this process, the engine warm: from the command to the
// merged document at the print panel.
void BM_PrintAllCouple(benchmark::State& state) {
  Bench b;
  if (!b.start(coupleScript())) {
    failed = true;
    state.SkipWithError("the couple could not be entered, or no shipped print pages");
    return;
  }
  const std::string pdf = b.dir.path().toStdString() + "/couple.pdf";
  if (!b.printAll(pdf)) {
    failed = true;
    state.SkipWithError("the warm-up print did not reach the panel");
    return;
  }
  for (auto _ : state) {
    const auto start = Clock::now();
    const bool ok = b.printAll(pdf);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (!ok) {
      failed = true;
      state.SkipWithError("the print did not reach the panel");
      return;
    }
  }
}
BENCHMARK(BM_PrintAllCouple)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The same script run whole by a qbl-print as a child process, as a
// preparer's Print All from a cold start: this build's, and a second one
// named by QBL_BENCH_OTHER_QBL_PRINT (an earlier commit's build) to compare
// side by side on the same machine.
void BM_QblPrintPrintAll(benchmark::State& state, std::string program) {
  for (auto _ : state) {
    QTemporaryDir dir;
    QProcess p;
    p.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("QBL_USER_DIR"), dir.path() + QStringLiteral("/user"));
    env.insert(QStringLiteral("QBL_NO_NETWORK"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    const auto start = Clock::now();
    p.start(QString::fromStdString(program), {QStringLiteral(QBL_TOOLS_SCRIPTS "/print_sheet_margins.qbl")});
    const bool ok = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 &&
                    p.readAllStandardOutput().contains("print: print_sheet_margins.pdf");
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (!ok) {
      failed = true;
      state.SkipWithError("the script did not print");
      return;
    }
  }
}

}  // namespace
}  // namespace qbl

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  benchmark::RegisterBenchmark("BM_QblPrintPrintAll/this", qbl::BM_QblPrintPrintAll, std::string(QBL_PRINT_PROGRAM))
      ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
  if (const char* other = std::getenv("QBL_BENCH_OTHER_QBL_PRINT"); other && *other)
    benchmark::RegisterBenchmark("BM_QblPrintPrintAll/other", qbl::BM_QblPrintPrintAll, std::string(other))
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return qbl::failed ? 1 : 0;
}
