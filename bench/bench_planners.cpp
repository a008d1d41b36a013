// The planners on a full couple: T4 income on both returns, an RRSP
// contribution with its limit, donations and medical receipts on both, and a
// pensioner with a T4A pension to split. For each planner the chart's points
// (the opening, 441 evaluations for donations) and the best-value search.
// Goals: a chart within 100 ms, a search within 2 s.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "bench/benchkit.h"
#include "engine/engine.h"
#include "platform/headless.h"
#include "planner/planner.h"
#include "tools/qbl/driver.h"

namespace {

using qbl::planner::Planner;
using qbl::planner::PlannerKind;

const char* const kCouple =
    "set ID first_name Ann\nset ID last_name Lee\nset ID married X\nset ID DOB_year 1950\nset ID DOB_month 1\n"
    "set ID DOB_day 5\nset ID dec31_province ON\n"
    "joint\nperson 1\nset ID first_name Bob\nset ID last_name Lee\nset ID married X\nset ID DOB_year 1962\n"
    "set ID DOB_month 2\nset ID DOB_day 6\nset ID dec31_province ON\n"
    "add T4\nset T4 box14 42000\nadd RRSP(R)\nset RRSP(R) prior_year_amount 2000\nset S7 RRSPLimit 6000\n"
    "add DONATION\nset DONATION chart01_amount2 1800\nset DONATION chart03_amount1 300\n"
    "add MEDICAL\nset MEDICAL amount1 1200\n"
    "person 0\n"
    "add T4\nset T4 box14 68000\nadd T4A\nset T4A box016 40000\nadd T1032\n"
    "add RRSP(R)\nset RRSP(R) prior_year_amount 5000\nset S7 RRSPLimit 9000\n"
    "add DONATION\nset DONATION chart01_amount2 4200\nset DONATION chart03_amount2 500\n"
    "add MEDICAL\nset MEDICAL amount1 3400\n";

struct Couple {
  qbl::HeadlessPlatform platform;
  std::unique_ptr<qbl::Engine> e;
  Couple() {
    e = std::make_unique<qbl::Engine>(qbl::bench::config(&platform));
    e->startUp();
    e->initDone = true;
    std::ostringstream out, err;
    qbl::Driver driver(*e, platform, out, err);
    std::istringstream in(kCouple);
    if (driver.run(in) != 0) throw std::runtime_error("the couple's script failed: " + err.str());
  }
};

// Opening a planner: the menu's checks and the chart's points; Close outside
// the timing.
void BM_ChartPoints(benchmark::State& state, PlannerKind kind) {
  Couple c;
  int points = 0;
  for (auto _ : state) {
    auto p = Planner::open(*c.e, kind);
    if (!p) {
      state.SkipWithError("the planner did not open");
      return;
    }
    points = static_cast<int>(p->gridPoints().size());
    state.PauseTiming();
    p->close();
    p.reset();
    state.ResumeTiming();
  }
  state.counters["points"] = points;
}

// Best value from an open planner; opening and Close outside the timing.
void BM_BestValue(benchmark::State& state, PlannerKind kind) {
  Couple c;
  int tries = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto p = Planner::open(*c.e, kind);
    if (!p) {
      state.SkipWithError("the planner did not open");
      return;
    }
    qbl::planner::SearchControl control;
    control.confirmed = true;
    state.ResumeTiming();
    const auto best = p->best(control);
    state.PauseTiming();
    if (best) tries = best->tries;
    p->close();
    p.reset();
    state.ResumeTiming();
  }
  state.counters["tries"] = tries;
}

BENCHMARK_CAPTURE(BM_ChartPoints, rrsp, PlannerKind::RRSP)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChartPoints, pension, PlannerKind::Pension)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChartPoints, medical, PlannerKind::Medical)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChartPoints, donation, PlannerKind::Donation)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BestValue, pension, PlannerKind::Pension)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BestValue, medical, PlannerKind::Medical)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BestValue, donation, PlannerKind::Donation)->Unit(benchmark::kMillisecond);

}  // namespace
