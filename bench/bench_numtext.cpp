// The text path of every stored amount, alone: a result's "%f" text with the
// number it reads back as, its grouped display, and the whole store of that
// text into a field's strings (reused, as a field's are).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/fieldstore.h"
#include "engine/numtext.h"

namespace {

// Amounts as a return's results hold them: cents, whole dollars, zeros and a
// few larger sums.
std::vector<double> amounts() {
  std::vector<double> v;
  for (int i = 0; i < 256; ++i) {
    switch (i % 4) {
      case 0: v.push_back(0.0); break;
      case 1: v.push_back((i * 7919 % 100000) / 100.0); break;
      case 2: v.push_back(static_cast<double>(i * 131)); break;
      default: v.push_back(-(i * 104729 % 10000000) / 100.0); break;
    }
  }
  return v;
}

void BM_FormatFText(benchmark::State& state) {
  const std::vector<double> v = amounts();
  std::size_t i = 0;
  for (auto _ : state) {
    double readBack = 0;
    const qbl::NumberText t = qbl::formatFText(v[i++ & 255], readBack);
    benchmark::DoNotOptimize(t.view().size());
    benchmark::DoNotOptimize(readBack);
  }
}
BENCHMARK(BM_FormatFText);

void BM_FormatDisplay(benchmark::State& state) {
  const std::vector<double> v = amounts();
  const qbl::NumberFormatter fmt;
  std::string out;
  std::size_t i = 0;
  for (auto _ : state) {
    fmt.formatInto(out, v[i++ & 255], 2);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_FormatDisplay);

// A result stored into a money field of two decimals, as FieldData::setResult
// stores it: its "%f" text kept as millionths, its display left to be made.
void BM_StoreResultText(benchmark::State& state) {
  const std::vector<double> v = amounts();
  const qbl::NumberFormatter fmt;
  qbl::LazyText value;
  qbl::LazyText disp;
  double num = 0, round = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    double readBack = 0;
    qbl::FixedUnits fixed;
    qbl::fixedUnitsOf(v[i++ & 255], fixed, readBack);
    qbl::StoreInput in;
    in.fieldType = qbl::FT_MONEY;
    in.decimals = 2;
    in.textNumber = &readBack;
    in.fixed = &fixed;
    in.oldNumValue = num;
    in.oldRoundValue = round;
    qbl::storeText(in, fmt, value, disp, num, round);
    benchmark::DoNotOptimize(&value);
    benchmark::DoNotOptimize(&disp);
  }
}
BENCHMARK(BM_StoreResultText);

}  // namespace
