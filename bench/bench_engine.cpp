// Start-up of both returns and the cost of one entered amount spreading
// through the graph, on the shipped forms.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/engine.h"
#include "platform/headless.h"

namespace {

qbl::EngineConfig config(qbl::Platform* p) {
  qbl::EngineConfig c;
  c.dataDir = QBL_SOURCE_DATA_DIR;
  c.platform = p;
  return c;
}

// Both returns built, links declared, starting values stored with propagation.
void BM_StartUp(benchmark::State& state) {
  for (auto _ : state) {
    qbl::NullPlatform platform;
    qbl::Engine e(config(&platform));
    e.startUp();
    benchmark::DoNotOptimize(e.calcCount);
  }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

// One amount typed into a field, as the editor enters it, alternating between
// two values so every edit changes the chain.
void editBench(benchmark::State& state, const char* form, const char* field) {
  qbl::NullPlatform platform;
  qbl::Engine e(config(&platform));
  e.startUp();
  e.initDone = true;
  qbl::FieldData* f = e.findField(field, form);
  if (!f) {
    state.SkipWithError("field not found");
    return;
  }
  const std::string values[2] = {"45916", "52000.50"};
  std::uint64_t edits = 0;
  const std::uint64_t before = e.calcCount;
  for (auto _ : state) {
    e.enterValue(*f, values[edits % 2]);
    ++edits;
  }
  state.counters["fields_recomputed_per_edit"] =
      edits ? static_cast<double>(e.calcCount - before) / static_cast<double>(edits) : 0;
}

void BM_EditT4Box14(benchmark::State& state) { editBench(state, "T4", "box14"); }
BENCHMARK(BM_EditT4Box14)->Unit(benchmark::kMicrosecond);

void BM_EditT1Line128(benchmark::State& state) { editBench(state, "T1", "line128"); }
BENCHMARK(BM_EditT1Line128)->Unit(benchmark::kMicrosecond);

}  // namespace
