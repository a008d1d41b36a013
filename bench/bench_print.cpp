// File > Print for CRA of a full return (slips, schedules, the provincial
// forms) in the real web engine, offscreen, over the shipped print pages:
// from the command to the merged document at the print panel, every page
// loaded, finished and printed (goal 2 s). The engine is warm: one run goes
// first, untimed.
//
// Run as root with QTWEBENGINE_DISABLE_SANDBOX=1 QT_QPA_PLATFORM=offscreen
// (both are set when missing).
#include <benchmark/benchmark.h>

#include <chrono>
#include <clocale>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <QApplication>
#include <QEventLoop>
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

  bool start() {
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
    for (const char* line : kReturn)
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

}  // namespace
}  // namespace qbl

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return qbl::failed ? 1 : 0;
}
