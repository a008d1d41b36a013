// Start-up of both returns, the cost of one entered amount spreading through
// the graph on the shipped forms (with how many fields each edit recomputed
// and how many it changed), and a spouse cycle settling a cent per round.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "bench/benchkit.h"
#include "platform/headless.h"

namespace {

using qbl::bench::config;

// How many fields and links both returns hold: a form built on first use
// adds only its always-built lines until a return uses it.
void countBuilt(const qbl::Engine& e, double& fields, double& links) {
  fields = links = 0;
  for (int r = 0; r < 2; ++r)
    for (const auto& type : e.tp(r).allForms)
      for (const qbl::FormData* c : type->formDatas)
        for (const qbl::FieldData* f : c->fieldDatas) {
          ++fields;
          links += static_cast<double>(f->calculationLocal.srcField.size());
        }
}

// Both returns built, links declared, starting values stored with propagation.
// Tearing the returns down again is not start-up: it runs outside the timing.
void BM_StartUp(benchmark::State& state) {
  double fields = 0, links = 0;
  for (auto _ : state) {
    auto platform = std::make_unique<qbl::NullPlatform>();
    auto e = std::make_unique<qbl::Engine>(config(platform.get()));
    e->startUp();
    benchmark::DoNotOptimize(e->calcCount);
    state.PauseTiming();
    countBuilt(*e, fields, links);
    e.reset();
    platform.reset();
    state.ResumeTiming();
  }
  state.counters["fields_built"] = fields;
  state.counters["links_declared"] = links;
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
  qbl::bench::typeAlternately(state, e, *f, values);
}

void BM_EditT4Box14(benchmark::State& state) { editBench(state, "T4", "box14"); }
BENCHMARK(BM_EditT4Box14)->Unit(benchmark::kMicrosecond);

void BM_EditT1Line128(benchmark::State& state) { editBench(state, "T1", "line128"); }
BENCHMARK(BM_EditT1Line128)->Unit(benchmark::kMicrosecond);

// ---- a spouse cycle: each return keeps its claim, but at most a cent above
// what the other return passed on, so raising a claim climbs a cent per round.

class CentKeeper : public qbl::FormData {
 public:
  using FormData::FormData;
  static constexpr qbl::FieldDef kFields[] = {
      {"claim", qbl::FT_MONEY, "Claim", "", 1},
      {"from_spouse", qbl::FT_MONEY, "Passed on by the spouse", "", 1, 0, -1, nullptr, qbl::FF_SPOUSE},
      {"kept", qbl::FT_MONEY, "Kept", "", 1},
  };
  std::span<const qbl::FieldDef> fieldTable() const override { return kFields; }
  const qbl::CalcTable& calcTable() const override {
    static const qbl::CalcTable t = {CALC(CentKeeper, from_spouse), CALC(CentKeeper, kept)};
    return t;
  }
  void from_spouse_cal() { result(fv("passed", "T1221")); }
  void kept_cal() { result(std::min(fv("claim"), fv("from_spouse") + 0.01)); }
};

class CentPasser : public qbl::FormData {
 public:
  using FormData::FormData;
  static constexpr qbl::FieldDef kFields[] = {{"passed", qbl::FT_MONEY, "Passed on", "", 1}};
  std::span<const qbl::FieldDef> fieldTable() const override { return kFields; }
  const qbl::CalcTable& calcTable() const override {
    static const qbl::CalcTable t = {CALC(CentPasser, passed)};
    return t;
  }
  void passed_cal() { result(fv("kept", "T1013")); }
};

class KeeperForm : public qbl::FormBase {
 public:
  using FormBase::FormBase;
  std::unique_ptr<qbl::FormData> newCopy() override { return std::make_unique<CentKeeper>(*this); }
  void add_cal_srcs() override {
    links("from_spouse", {"T1221+passed"});
    links("kept", {"claim", "from_spouse"});
  }
};

class PasserForm : public qbl::FormBase {
 public:
  using FormBase::FormBase;
  std::unique_ptr<qbl::FormData> newCopy() override { return std::make_unique<CentPasser>(*this); }
  void add_cal_srcs() override { links("passed", {"T1013+kept"}); }
};

// Two forms no shipped form reads stand in for the provincial pair.
std::unique_ptr<qbl::FormBase> cycleForms(qbl::Taxpayer& t, std::string_view name) {
  if (name == "T1013") return std::make_unique<KeeperForm>(t, std::string(name));
  if (name == "T1221") return std::make_unique<PasserForm>(t, std::string(name));
  return nullptr;
}

// The spouse's claim rises from 0 to 1,000.00 against the taxpayer's 1,000.00:
// 100,000 rounds between the returns, three stores each.
void BM_SpouseCycleSettles(benchmark::State& state) {
  qbl::NullPlatform platform;
  qbl::EngineConfig c = config(&platform);
  c.formFactory = cycleForms;
  qbl::Engine e(std::move(c));
  e.startUp();
  e.initDone = true;
  e.addSpouseReturn();
  qbl::FieldData* mine = e.findField("claim", "T1013", 0, 0);
  qbl::FieldData* spouse = e.findField("claim", "T1013", 0, 1);
  if (!mine || !spouse) {
    state.SkipWithError("cycle forms not built");
    return;
  }
  e.enterValue(*mine, "1000");
  std::uint64_t recomputed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    e.enterValue(*spouse, "0");
    const std::uint64_t before = e.calcCount;
    state.ResumeTiming();
    e.enterValue(*spouse, "1000");
    recomputed += e.calcCount - before;
  }
  if (e.getNum("kept", "T1013", 0, 1) != 1000 || e.propagationStopped())
    state.SkipWithError("the cycle did not settle at 1,000.00");
  state.counters["fields_recomputed"] =
      benchmark::Counter(static_cast<double>(recomputed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SpouseCycleSettles)->Unit(benchmark::kMillisecond);

}  // namespace
