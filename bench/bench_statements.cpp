// A return with ten business statements (eight CCA rows each, the vehicle
// charts, a MOTOR vehicle and a T1139 reconciliation), three employment
// statements, five rental statements and three farming statements (every
// class row of area A filled, the part XVII rows with their CCA entered): the
// cost of one CCA entry spreading through its copy's chain to the T1 (with how
// many fields it recomputed and changed), and of switching the business
// statement on.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "bench/benchkit.h"
#include "platform/headless.h"

namespace {

using qbl::bench::config;

void type(qbl::Engine& e, const char* form, int copy, const std::string& field, const std::string& text) {
  if (qbl::FieldData* f = e.findField(field, form, copy)) e.enterValue(*f, text);
}

constexpr int kBusinesses = 10;
constexpr int kEmployments = 3;
constexpr int kRentals = 5;
constexpr int kFarms = 3;

// The return the edits run on: every copy filled as a preparer would.
void fill(qbl::Engine& e) {
  qbl::Taxpayer& t = e.tp(0);
  for (int c = 0; c < kBusinesses; ++c) {
    t.addForm("T2125");
    // The last business reports on no T1 line yet: its edits stay in its copy.
    if (c != kBusinesses - 1) type(e, "T2125", c, "part1", "X");
    type(e, "T2125", c, "line_A", std::to_string(60000 + 1000 * c));
    type(e, "T2125", c, "line8810", "2500");
    for (int r = 1; r <= 8; ++r) {
      const std::string n = std::to_string(r);
      type(e, "T2125", c, "areaA_class_number" + n, std::to_string(r + 7));
      type(e, "T2125", c, "start_UCC" + n, std::to_string(5000 * r));
      type(e, "T2125", c, "cost_of_addition" + n, "1000");
      type(e, "T2125", c, "rate" + n, "20");
    }
    type(e, "T2125", c, "chartA_line1", "8000");
    type(e, "T2125", c, "chartA_line2", "10000");
    type(e, "T2125", c, "chartA_line3", "3000");
    type(e, "T2125", c, "chartB_lineA", "900");
    type(e, "T2125", c, "chartB_lineB_2", "365");
    type(e, "T2125", c, "chartC_line1", "4000");
    type(e, "T2125", c, "fiscal_to_month", "9");
    type(e, "T2125", c, "fiscal_to_day", "30");
    type(e, "T2125", c, "motor", "X");
    type(e, "T2125", c, "reconciliation", "X");
  }
  for (int c = 0; c < kEmployments; ++c) {
    t.addForm("T777");
    type(e, "T777", c, "partA_start_UCC1", "12000");
    type(e, "T777", c, "partA_start_UCC2", "8000");
  }
  for (int c = 0; c < kRentals; ++c) {
    t.addForm("T776");
    type(e, "T776", c, "property1_gross_rent", std::to_string(24000 + 1000 * c));
    type(e, "T776", c, "property2_gross_rent", "9000");
    type(e, "T776", c, "line8521", "1200");
    type(e, "T776", c, "line9180", "3500");
    type(e, "T776", c, "line9180_1", "500");
    type(e, "T776", c, "percentage_of_partnership", "50");
    for (int r = 1; r <= 4; ++r) {
      const std::string n = std::to_string(r);
      type(e, "T776", c, "areaA_class_number" + n, r == 1 ? "1" : "8");
      type(e, "T776", c, "areaA_start_UCC" + n, std::to_string(4000 * r));
      type(e, "T776", c, "areaA_cost_of_addition" + n, "2000");
      type(e, "T776", c, "areaA_rate" + n, r == 1 ? "4" : "20");
    }
  }
  for (int c = 0; c < kFarms; ++c) {
    t.addForm("T2042");
    type(e, "T2042", c, "line9371", std::to_string(80000 + 1000 * c));
    for (int r = 1; r <= 6; ++r) {
      const std::string n = std::to_string(r);
      type(e, "T2042", c, "areaA_partXI_class_number" + n, std::to_string(r + 7));
      type(e, "T2042", c, "areaA_partXI_start_UCC" + n, std::to_string(6000 * r));
      type(e, "T2042", c, "areaA_partXI_cost_of_addition" + n, "1500");
      type(e, "T2042", c, "areaA_partXI_rate" + n, "20");
    }
    for (int r = 1; r <= 4; ++r) {
      const std::string n = std::to_string(r);
      type(e, "T2042", c, "areaA_partXVII_property" + n, "Quota");
      type(e, "T2042", c, "areaA_partXVII_cost" + n, std::to_string(2500 * r));
      type(e, "T2042", c, "areaA_partXVII_rate" + n, "4");
      type(e, "T2042", c, "areaA_partXVII_CCA" + n, std::to_string(90 * r));
    }
  }
}

// One CCA entry of a copy, alternating between two values so every edit
// changes the chain: the sixth copy's reaches the T1 and what reads it, the
// last copy's stays in its own chain.
void ccaEdit(benchmark::State& state, int copy) {
  qbl::NullPlatform platform;
  qbl::Engine e(config(&platform));
  e.startUp();
  e.initDone = true;
  fill(e);
  qbl::FieldData* f = e.findField("start_UCC3", "T2125", copy);
  if (!f) {
    state.SkipWithError("field not found");
    return;
  }
  const std::string values[2] = {"15500", "16250.50"};
  qbl::bench::typeAlternately(state, e, *f, values);
}
void BM_StatementCcaEdit(benchmark::State& state) { ccaEdit(state, 5); }
BENCHMARK(BM_StatementCcaEdit)->Unit(benchmark::kMicrosecond);

void BM_StatementCcaEditOwnChain(benchmark::State& state) { ccaEdit(state, kBusinesses - 1); }
BENCHMARK(BM_StatementCcaEditOwnChain)->Unit(benchmark::kMicrosecond);

// One class row of the third rental statement: through its recapture,
// allowance and net income to T1 line 126.
void BM_RentalCcaEdit(benchmark::State& state) {
  qbl::NullPlatform platform;
  qbl::Engine e(config(&platform));
  e.startUp();
  e.initDone = true;
  fill(e);
  qbl::FieldData* f = e.findField("areaA_start_UCC2", "T776", 2);
  if (!f) {
    state.SkipWithError("field not found");
    return;
  }
  const std::string values[2] = {"8150", "7925.50"};
  qbl::bench::typeAlternately(state, e, *f, values);
}
BENCHMARK(BM_RentalCcaEdit)->Unit(benchmark::kMicrosecond);

// The first use of the business statement: its inner fields, links and
// starting values for copy 0.
void BM_SwitchT2125On(benchmark::State& state) { qbl::bench::switchOn(state, "T2125"); }
BENCHMARK(BM_SwitchT2125On)->Unit(benchmark::kMicrosecond);

}  // namespace
