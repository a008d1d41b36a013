// A foreign income verification statement with twenty worksheet copies, every
// copy holding rows of all seven categories: the cost of a country code typed
// and cleared on a worksheet row (the row counts, every copy's print row and
// the statement's note), on the first copy and on the last, with how many
// fields each edit recomputed and changed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/benchkit.h"
#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "platform/headless.h"

namespace {

using qbl::bench::config;

constexpr int kSheets = 20;

const char* const kCodes[] = {"chart1_country_code", "chart2_country_code", "chart3_country_code",
                              "chart4_country_code", "chart5_country_code", "chart6_country_code",
                              "chart7_country_code"};
const char* const kIncomes[] = {"chart1_income", "chart2_income", "chart3_income", "chart4_income_received",
                                "chart5_income", "chart6_income", "chart7_income"};

void type(qbl::Engine& e, const char* form, int copy, const std::string& field, const std::string& text) {
  if (qbl::FieldData* f = e.findField(field, form, copy)) e.enterValue(*f, text);
}

void fill(qbl::Engine& e) {
  qbl::Taxpayer& t = e.tp(0);
  t.addForm("T1135");
  type(e, "T1135", 0, "individual", "X");
  type(e, "T1135", 0, "detailed", "X");
  for (int k = 0; k < 7; ++k) {
    type(e, "T1135", 0, kCodes[k], "USA");
    type(e, "T1135", 0, kIncomes[k], "100");
  }
  for (int c = 0; c < kSheets; ++c) {
    t.addForm("T1135A");
    // Rows 1 to 4 filled; row 5 of category 2 is the one the edits type into.
    for (int k = 0; k < 7; ++k)
      for (int r = 1; r <= 4; ++r) {
        type(e, "T1135A", c, kCodes[k] + std::to_string(r), "DEU");
        type(e, "T1135A", c, kIncomes[k] + std::to_string(r), std::to_string(10 * r + c));
      }
  }
}

void CountryCodeEdit(benchmark::State& state, int copy) {
  qbl::NullPlatform platform;
  qbl::Engine e(config(&platform));
  e.startUp();
  e.initDone = true;
  fill(e);
  qbl::FieldData* f = e.findField("chart2_country_code5", "T1135A", copy);
  if (!f) {
    state.SkipWithError("T1135A has no chart2_country_code5");
    return;
  }
  const std::string values[2] = {"FRA", ""};
  qbl::bench::typeAlternately(state, e, *f, values);
}

void BM_T1135CountryCodeFirstCopy(benchmark::State& state) { CountryCodeEdit(state, 0); }
void BM_T1135CountryCodeLastCopy(benchmark::State& state) { CountryCodeEdit(state, kSheets - 1); }

BENCHMARK(BM_T1135CountryCodeFirstCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_T1135CountryCodeLastCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
