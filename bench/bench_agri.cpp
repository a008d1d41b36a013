// The harmonized AgriStability statements: the first use of statement A
// ("T1273": 50 rows of sections 7 and 8, code descriptions, the CAIS flag),
// and one section-8 price typed on statement A of a return with five
// statement B copies ("T1274") filled and filed, with how many fields each
// edit recomputed and changed (goal: the edit stays in its copy's flag and
// the e-file marks, a few dozen fields at most).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/benchkit.h"
#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "platform/headless.h"

namespace {

using qbl::bench::config;

void type(qbl::Engine& e, const char* form, int copy, const std::string& field, const std::string& text) {
  if (qbl::FieldData* f = e.findField(field, form, copy)) e.enterValue(*f, text);
}

constexpr int kFurtherFarms = 5;

// Statement A in Manitoba with income, and the further operations, each with
// income, a section-8 row and a section-9 head count, so every copy is filed
// with its CAIS record.
void fill(qbl::Engine& e) {
  qbl::Taxpayer& t = e.tp(0);
  t.addForm("T1273");
  type(e, "T1273", 0, "province_of_main_farmstead", "MB");
  type(e, "T1273", 0, "line9540", "12000");
  type(e, "T1273", 0, "line9661", "3000");
  for (int c = 0; c < kFurtherFarms; ++c) {
    t.addForm("T1274");  // the first switches the form on with its copy 0
    type(e, "T1274", c, "line9540", std::to_string(8000 + 500 * c));
    type(e, "T1274", c, "line9661", "1200");
    type(e, "T1274", c, "section8_code1", "4000");
    type(e, "T1274", c, "section8_acres1", "120");
    type(e, "T1274", c, "section8_endofyear_price1", "5.25");
    type(e, "T1274", c, "section9_number1", "40");
  }
}

// The first use of statement A: its inner fields, links, starting values and
// the descriptions of its rows for copy 0.
void BM_SwitchT1273On(benchmark::State& state) { qbl::bench::switchOn(state, "T1273"); }
BENCHMARK(BM_SwitchT1273On)->Unit(benchmark::kMicrosecond);

// A section-8 price of statement A, alternating between two values (one of
// them zero, so the flag flips), with five statement B copies in the return.
void BM_Section8EditWithFiveCopies(benchmark::State& state) {
  qbl::NullPlatform platform;
  qbl::Engine e(config(&platform));
  e.startUp();
  e.initDone = true;
  fill(e);
  qbl::FieldData* f = e.findField("section8_endofyear_price3", "T1273", 0);
  if (!f || e.tp(0).form("T1274")->copyCount() != kFurtherFarms) {
    state.SkipWithError("the return was not filled");
    return;
  }
  const std::string values[2] = {"4.75", "0"};
  qbl::bench::typeAlternately(state, e, *f, values);
}
BENCHMARK(BM_Section8EditWithFiveCopies)->Unit(benchmark::kMicrosecond);

// The same edit on the last statement B copy: its own flag only.
void BM_T1274Section8Edit(benchmark::State& state) {
  qbl::NullPlatform platform;
  qbl::Engine e(config(&platform));
  e.startUp();
  e.initDone = true;
  fill(e);
  qbl::FieldData* f = e.findField("section8_endofyear_price2", "T1274", kFurtherFarms - 1);
  if (!f) {
    state.SkipWithError("field not found");
    return;
  }
  const std::string values[2] = {"3.10", "0"};
  qbl::bench::typeAlternately(state, e, *f, values);
}
BENCHMARK(BM_T1274Section8Edit)->Unit(benchmark::kMicrosecond);

}  // namespace
