// One amount typed on a return holding many copies of its form: for every form
// kind that takes copies (the form list's kinds of many copies, child forms
// aside), the same return filled to 100 copies and then to 1,000, one amount
// typed on a middle copy through the edit road at each size. Each benchmark
// reports the edit's cost in CPU time at both sizes (ms_at_100, ms_at_1000)
// and their ratio; its time is the cost at 1,000. Goal: at 1,000 copies at most ten
// times the cost at 100, and at most 50 ms. After the edits a full recompute
// must change nothing (recalc_changed 0, or the benchmark fails).
//
// The copies are added and filled through the deferred stores an open uses,
// so the setup costs in proportion to the copies; the edit timed is
// Engine::enterValue.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/benchkit.h"
#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/formlist.h"
#include "engine/taxpayer.h"
#include "engine/wholechange.h"
#include "platform/headless.h"

namespace {

using qbl::bench::config;

struct Entry {
  const char* field;
  const char* text;
};

// What each copy holds, and the amount typed: the kinds the slow edits were
// found on, filled as a preparer fills them. Any other kind fills and types
// its first amount the preparer types (`firstAmount`).
struct Kind {
  const char* form;
  std::vector<Entry> fill;
  const char* typed;
};

const std::vector<Kind>& namedKinds() {
  static const std::vector<Kind> kinds = {
      {"T5", {{"box13", "300"}, {"add_box1_num", "15"}, {"add_box1_amount", "1000"}}, "add_box1_amount"},
      {"S3",
       {{"first_proceeds", "5000"}, {"first_ACB", "3000"}, {"third_proceeds", "2000"}, {"third_ACB", "1500"},
        {"seventh_proceeds", "1200"}, {"seventh_ACB", "1000"}, {"eighth_proceeds", "900"}, {"eighth_ACB", "400"}},
       "first_proceeds"},
      {"T2209",
       {{"foreign_tax_not_from_slips", "100"}, {"foreign_investment_income_not_from_slips", "800"}},
       "foreign_investment_income_not_from_slips"},
      {"T4E", {{"box7", "30"}, {"box14", "5000"}, {"box15", "5000"}}, "box14"},
      {"T4A",
       {{"box016", "12000"}, {"box018", "3000"}, {"box022", "1500"}, {"box024", "2000"}, {"add_box1_num", "028"},
        {"add_box1_amount", "500"}, {"add_box2_num", "105"}, {"add_box2_amount", "2500"}},
       "box016"},
      {"T4", {{"box14", "40000"}, {"box16", "2000"}, {"box18", "700"}, {"box22", "6000"}}, "box14"},
  };
  return kinds;
}

// The first amount on the copy's pages that the preparer types.
qbl::FieldData* firstAmount(qbl::FormData& c) {
  for (std::size_t i = 0; i < c.fieldDatas.size(); ++i) {
    qbl::FieldData* f = c.fieldDatas.at(i);
    if (f->fieldType == qbl::FT_MONEY && f->pageNum >= 1 && !f->spouse_field && f->userTyped(false)) return f;
  }
  return nullptr;
}

// The kinds of many copies the form list names, child forms aside (their
// copies belong to a copy of their parent).
std::vector<std::string> kindsOfManyCopies() {
  qbl::formlist list;
  list.loadFormList(QBL_SOURCE_DATA_DIR);
  std::vector<std::string> out;
  for (int i = 0; i < list.iFormcount(); ++i)
    if (list.getMulti(i) == "Y" && list.getFormType(i) != "C") out.push_back(list.getForm(i));
  return out;
}

const Kind* namedKind(const std::string& form) {
  for (const Kind& k : namedKinds())
    if (form == k.form) return &k;
  return nullptr;
}

// Fills copies [from, to) of the form, adding those it lacks, through the
// deferred stores of an open. Copy c's amounts differ by c cents, so no two
// copies hold the same figures. Answers what kept it from filling them, or "".
std::string grow(qbl::Engine& e, const std::string& form, int from, int to) {
  qbl::Taxpayer& t = e.tp(0);
  qbl::BulkChange bulk(e);
  e.beginDeferred();
  std::string missing;
  const int item = t.formList.find(form);
  for (int c = from; c < to && missing.empty(); ++c) {
    qbl::FormBase* type = t.form(form);
    const bool inUse = item >= 0 && (t.formList.getFormType(item) == "D" || t.formList.getFormUsed(item));
    if (!type || !inUse || type->copyCount() <= c) t.addForm(form);
    type = t.form(form);
    qbl::FormData* copy = type ? type->copy(c) : nullptr;
    if (!copy) {
      missing = "the copy was not added";
      break;
    }
    const std::string cents = "." + std::string(c % 100 < 10 ? "0" : "") + std::to_string(c % 100);
    if (const Kind* k = namedKind(form)) {
      for (const Entry& en : k->fill) {
        qbl::FieldData* f = copy->field(en.field);
        if (!f) {
          missing = std::string("no field ") + en.field;
          break;
        }
        const bool amount = f->fieldType == qbl::FT_MONEY && !std::string(en.field).ends_with("_num");
        f->setFieldValue(amount ? std::string(en.text) + cents : std::string(en.text));
      }
    } else if (qbl::FieldData* f = firstAmount(*copy)) {
      f->setFieldValue("1000" + cents);
    } else {
      missing = "no amount the preparer types";
    }
  }
  e.flushDeferred();
  return missing;
}

// The thread's CPU time in ms: the machine may be shared, and an edit runs on
// one thread.
double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The mean cost in ms (CPU time) of the amount typed on the middle copy, two
// values in turn.
double editCost(qbl::Engine& e, const std::string& form, int copies) {
  qbl::FormData* copy = e.tp(0).form(form)->copy(copies / 2);
  const Kind* k = namedKind(form);
  qbl::FieldData* f = k ? copy->field(k->typed) : firstAmount(*copy);
  if (!f) return -1;
  const std::string values[2] = {"1234.56", "2345.67"};
  int edits = 0;
  const double start = cpuMs();
  double spent = 0;
  // At least three edits, and a quarter second's worth up to 50.
  while (edits < 3 || (spent < 250 && edits < 50)) {
    e.enterValue(*f, values[edits % 2]);
    ++edits;
    spent = cpuMs() - start;
  }
  return spent / edits;
}

void typedOnManyCopies(benchmark::State& state, const std::string& form) {
  for (auto _ : state) {
    qbl::NullPlatform platform;
    qbl::Engine e(config(&platform));
    e.startUp();
    e.initDone = true;
    // For a profiler: one size only (QBL_BENCH_COPIES=100), its edits alone.
    if (const char* only = std::getenv("QBL_BENCH_COPIES")) {
      const int n = std::clamp(std::atoi(only), 1, qbl::kMaxMultiCopies);
      if (const std::string m = grow(e, form, 0, n); !m.empty()) return state.SkipWithError(m.c_str());
      state.SetIterationTime(editCost(e, form, n) / 1000);
      continue;
    }
    if (const std::string m = grow(e, form, 0, 100); !m.empty()) return state.SkipWithError(m.c_str());
    const double at100 = editCost(e, form, 100);
    if (const std::string m = grow(e, form, 100, 1000); !m.empty()) return state.SkipWithError(m.c_str());
    const double at1000 = editCost(e, form, 1000);
    if (at100 < 0 || at1000 < 0) return state.SkipWithError("no amount to type");
    state.SetIterationTime(at1000 / 1000);
    state.counters["ms_at_100"] = at100;
    state.counters["ms_at_1000"] = at1000;
    state.counters["ratio"] = at100 > 0 ? at1000 / at100 : 0;
    const int changed = e.recalculateAll();
    state.counters["recalc_changed"] = changed;
    if (changed != 0) return state.SkipWithError("a full recompute changed figures the edits left");
  }
}

// Every kind, registered before the benchmarks run.
const bool registered = [] {
  for (const std::string& form : kindsOfManyCopies())
    benchmark::RegisterBenchmark(("BM_TypedOnManyCopies/" + form).c_str(),
                                 [form](benchmark::State& s) { typedOnManyCopies(s, form); })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
