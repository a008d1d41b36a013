// The editor in the real web engine, offscreen: from a new main window to the
// first page filled and ready for typing (goal 1 s), from one form to the next
// shown and filled (goal 100 ms), and from an amount entered on the page to the
// page redrawn with the totals it changed (goal 30 ms).
//
// Run as root with QTWEBENGINE_DISABLE_SANDBOX=1 QT_QPA_PLATFORM=offscreen
// (both are set when missing). Every wait runs the event loop until the
// editor's own signal or the page's answer arrives.
//
// The real window: QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1440x900x24"
// build/qbl_bench_pages drives the same window on a display, as the program
// shows it. BM_FirstStartToEditablePage adds what a user's first start does
// before the window appears: the copy of the interview pages into the user's
// folder, timed apart as `copy_ms`.
#include <benchmark/benchmark.h>

#include <chrono>
#include <clocale>
#include <functional>
#include <memory>

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include "editor/harness.h"
#include "ui/interviewscheme.h"

namespace qbl {
namespace {

using Clock = std::chrono::steady_clock;
using uitest::Window;

constexpr int kTimeoutMs = 20000;

// Any benchmark that could not measure makes the program fail, for the smoke run.
bool failed = false;
void fail(benchmark::State& state, const char* why) {
  failed = true;
  state.SkipWithError(why);
}

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs the event loop until `signal` of `sender` has fired with `done` holding
// (or `done` holds already); false after the time-out.
template <typename Sender, typename Signal>
bool waitOn(const Sender* sender, Signal signal, const std::function<bool()>& done) {
  if (done()) return true;
  QEventLoop loop;
  const auto c = QObject::connect(sender, signal, &loop, [&] {
    if (done()) loop.quit();
  });
  QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
  loop.exec();
  QObject::disconnect(c);
  return done();
}

// Asks the page `test` again as soon as each answer comes back, until it holds.
bool pageUntil(Window& t, const QString& test) {
  struct State {
    QEventLoop loop;
    bool held = false, over = false;
  };
  auto s = std::make_shared<State>();
  QPointer<QWebEnginePage> page = t.w().formView()->page();
  std::function<void()> ask = [s, page, test, &ask] {
    if (!page) return;
    page->runJavaScript(test, [s, &ask](const QVariant& r) {
      if (s->over) return;
      if (r.toBool()) {
        s->held = true;
        s->loop.quit();
      } else {
        ask();
      }
    });
  };
  ask();
  QTimer::singleShot(kTimeoutMs, &s->loop, &QEventLoop::quit);
  if (!s->held) s->loop.exec();
  s->over = true;
  return s->held;
}

QString focusedIs(const QString& name) {
  return QStringLiteral("!!document.activeElement&&document.activeElement.name==='%1'").arg(name);
}

// Shows a page of a form and waits until its values are on it.
bool show(Window& t, const std::string& form, int page = 0) {
  bool restored = false;
  const auto c = QObject::connect(&t.w(), &MainWindow::valuesRestored, [&] { restored = true; });
  t.w().loadForm(form, 0, page);
  const bool ok = waitOn(&t.w(), &MainWindow::valuesRestored, [&] { return restored; });
  QObject::disconnect(c);
  return ok && t.w().pageReady();
}

// A return with an Ontario taxpayer on it, T1 and one T4 in use.
bool prepared(Window& t) {
  if (!t.start()) return false;
  t.fillIdentification();
  if (!show(t, "T4")) return false;
  t.e().setFieldValue("40000", "box14", "T4");
  return show(t, "T1");
}

// The caret into `name`, the text given typed over its amount.
bool typeOver(Window& t, const QString& name, const QString& text) {
  t.w().activateWindow();
  t.w().formView()->setFocus();
  t.w().setInputElementFocus(name);
  if (!pageUntil(t, focusedIs(name))) return false;
  QTest::keyClick(t.keys(), Qt::Key_A, Qt::ControlModifier);
  t.type(text);
  return pageUntil(t, QStringLiteral("document.getElementsByName('%1')[0].value==='%2'").arg(name, text));
}

// Tab out of `name`; true once the editor has taken the amount and the page
// holds the redrawn values.
bool commitAndRedraw(Window& t, const QString& name) {
  bool edited = false, restored = false;
  const auto e = QObject::connect(&t.w(), &MainWindow::fieldEdited, [&](const QString& n) {
    if (n == name) edited = true;
  });
  const auto r = QObject::connect(&t.w(), &MainWindow::valuesRestored, [&] {
    if (edited) restored = true;
  });
  QTest::keyClick(t.keys(), Qt::Key_Tab);
  const bool ok = waitOn(&t.w(), &MainWindow::valuesRestored, [&] { return restored; });
  QObject::disconnect(e);
  QObject::disconnect(r);
  return ok;
}

// Starts the window up until form "ID" holds its values and a field takes
// the caret; false (the benchmark failed) when either never happens.
bool startToCaret(Window& t, benchmark::State& state) {
  bool restored = false;
  QObject::connect(&t.w(), &MainWindow::valuesRestored, [&] { restored = true; });
  t.w().startUp();
  if (!waitOn(&t.w(), &MainWindow::valuesRestored, [&] { return restored; })) {
    fail(state, "form ID was not shown");
    return false;
  }
  t.w().activateWindow();
  t.w().formView()->setFocus();
  t.w().setInputElementFocus(QStringLiteral("first_name"));
  if (!pageUntil(t, focusedIs(QStringLiteral("first_name")))) {
    fail(state, "first_name took no caret");
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- benchmarks

// A new engine and main window, started up, until form "ID" is shown with its
// values and a field takes the caret. The first run of the process also
// starts the web engine itself: that one is kept apart as `first_s`.
void BM_StartToEditablePage(benchmark::State& state) {
  // Kept across the runs the library makes of this benchmark.
  static double first = -1;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto t = std::make_unique<Window>();
    if (!startToCaret(*t, state)) break;
    const double s = secondsSince(start);
    state.SetIterationTime(s);
    if (first < 0) first = s;
    state.PauseTiming();
    t.reset();
    state.ResumeTiming();
  }
  if (first >= 0) state.counters["first_s"] = first;
}
BENCHMARK(BM_StartToEditablePage)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first start of a user: the interview pages are copied into an empty
// folder of the user's, then the window is made and started, until form "ID"
// holds its values and a field takes the caret. The copy, the window's making
// and the rest are counted apart.
void BM_FirstStartToEditablePage(benchmark::State& state) {
  double copy = 0, make = 0, show = 0;
  int runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("Interview"));
    state.ResumeTiming();
    const auto start = Clock::now();
    syncInterviewFolder(QStringLiteral(QBL_BUILD_DATA_DIR "/config/Interview"), folder);
    const double copied = secondsSince(start);
    MainWindow::Options options;
    options.interviewDir = folder;
    auto t = std::make_unique<Window>(QStringLiteral(QBL_BUILD_DATA_DIR), options);
    const double made = secondsSince(start);
    if (!startToCaret(*t, state)) break;
    const double s = secondsSince(start);
    state.SetIterationTime(s);
    copy += copied;
    make += made - copied;
    show += s - made;
    ++runs;
    state.PauseTiming();
    t.reset();
    state.ResumeTiming();
  }
  if (runs) {
    state.counters["copy_ms"] = 1000 * copy / runs;
    state.counters["window_ms"] = 1000 * make / runs;
    state.counters["to_caret_ms"] = 1000 * show / runs;
  }
}
BENCHMARK(BM_FirstStartToEditablePage)->UseManualTime()->Unit(benchmark::kMillisecond);

// T1 -> S1 -> T4 -> T1 ..., each switch timed until the page holds its values.
void BM_SwitchForm(benchmark::State& state) {
  Window t;
  if (!prepared(t)) {
    fail(state, "the return was not prepared");
    return;
  }
  const char* const cycle[] = {"S1", "T4", "T1"};
  double sum[3] = {0, 0, 0};
  int count[3] = {0, 0, 0};
  int next = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!show(t, cycle[next])) {
      fail(state, "a form page was not shown");
      break;
    }
    const double s = secondsSince(start);
    state.SetIterationTime(s);
    sum[next] += s;
    ++count[next];
    next = (next + 1) % 3;
  }
  for (int i = 0; i < 3; ++i)
    if (count[i]) state.counters[std::string("to_") + cycle[i] + "_ms"] = 1000 * sum[i] / count[i];
}
BENCHMARK(BM_SwitchForm)->UseManualTime()->Unit(benchmark::kMillisecond);

// An amount typed into box 14 of the T4 shown, committed with Tab, until the
// page has been redrawn from the recomputed return (T1 line 101 follows it).
void BM_T4Box14ToRedraw(benchmark::State& state) {
  Window t;
  if (!prepared(t) || !show(t, "T4")) {
    fail(state, "the T4 was not shown");
    return;
  }
  const QString amounts[2] = {QStringLiteral("45916"), QStringLiteral("52000.50")};
  const double expected[2] = {45916, 52000.50};
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!typeOver(t, QStringLiteral("box14"), amounts[i % 2])) {
      fail(state, "box14 could not be typed into");
      break;
    }
    state.ResumeTiming();
    const auto start = Clock::now();
    if (!commitAndRedraw(t, QStringLiteral("box14"))) {
      fail(state, "no redraw after box14");
      break;
    }
    state.SetIterationTime(secondsSince(start));
    if (t.e().getNum("line101", "T1") != expected[i % 2]) {
      fail(state, "T1 line 101 did not follow box 14");
      break;
    }
    ++i;
  }
}
BENCHMARK(BM_T4Box14ToRedraw)->UseManualTime()->Unit(benchmark::kMillisecond);

// A support payment deduction typed on T1 page 3, committed with Tab, until
// the page's own totals (lines 233, 236, 260) are redrawn.
void BM_T1Page3DeductionToTotals(benchmark::State& state) {
  Window t;
  if (!prepared(t)) {
    fail(state, "the return was not prepared");
    return;
  }
  t.e().setFieldValue("5000", "line230", "T1");
  if (!show(t, "T1", 3)) {
    fail(state, "T1 page 3 was not shown");
    return;
  }
  const QString amounts[2] = {QStringLiteral("2500"), QStringLiteral("3100")};
  const QString net[2] = {QStringLiteral("37,500.00"), QStringLiteral("36,900.00")};
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!typeOver(t, QStringLiteral("line220"), amounts[i % 2])) {
      fail(state, "line220 could not be typed into");
      break;
    }
    state.ResumeTiming();
    const auto start = Clock::now();
    if (!commitAndRedraw(t, QStringLiteral("line220"))) {
      fail(state, "no redraw after line220");
      break;
    }
    state.SetIterationTime(secondsSince(start));
    state.PauseTiming();
    const bool redrawn = t.inputValue(QStringLiteral("line236")) == net[i % 2];
    state.ResumeTiming();
    if (!redrawn) {
      fail(state, "line 236 was not redrawn");
      break;
    }
    ++i;
  }
}
BENCHMARK(BM_T1Page3DeductionToTotals)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qbl

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  if (qEnvironmentVariableIsEmpty("QBL_NO_NETWORK")) qputenv("QBL_NO_NETWORK", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // As the program does: the interview's pages load in the window too.
  qbl::registerInterviewScheme();
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return qbl::failed ? 1 : 0;
}
