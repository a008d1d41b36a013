// What the engine benchmarks share: an engine over the shipped data, and the
// timed loop of one amount typed again and again with its recompute counts.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/taxpayer.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace qbl::bench {

inline EngineConfig config(Platform* p) {
  EngineConfig c;
  c.dataDir = QBL_SOURCE_DATA_DIR;
  c.platform = p;
  return c;
}

// Types the two values into the field in turn, as the editor enters them, so
// every edit changes the chain; counts per edit how many fields were
// recomputed and how many changed (goal: at most 2 recomputed per changed).
inline void typeAlternately(benchmark::State& state, Engine& e, FieldData& f, const std::string (&values)[2]) {
  std::uint64_t edits = 0;
  const std::uint64_t recomputedBefore = e.calcCount;
  const std::uint64_t changedBefore = e.changeCount;
  for (auto _ : state) {
    e.enterValue(f, values[edits % 2]);
    ++edits;
  }
  const double n = edits ? static_cast<double>(edits) : 1;
  const double recomputed = static_cast<double>(e.calcCount - recomputedBefore) / n;
  const double changed = static_cast<double>(e.changeCount - changedBefore) / n;
  state.counters["fields_recomputed_per_edit"] = recomputed;
  state.counters["fields_changed_per_edit"] = changed;
  state.counters["recomputed_per_changed"] = changed > 0 ? recomputed / changed : 0;
}

// An engine started over the shipped data, as the program starts it.
inline std::unique_ptr<Engine> startedEngine(Platform* platform) {
  auto e = std::make_unique<Engine>(config(platform));
  e->startUp();
  e->initDone = true;
  return e;
}

// Times the first use of a form: a started engine switches it on with its
// copy 0 (inner fields, links, starting values); start-up and tear-down run
// outside the timing.
inline void switchOn(benchmark::State& state, const char* form) {
  for (auto _ : state) {
    state.PauseTiming();
    auto platform = std::make_unique<NullPlatform>();
    auto e = startedEngine(platform.get());
    state.ResumeTiming();
    e->tp(0).addForm(form);
    state.PauseTiming();
    e.reset();
    platform.reset();
    state.ResumeTiming();
  }
}

}  // namespace qbl::bench
