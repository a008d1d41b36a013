// A couple both filing under several jurisdictions (business income in
// Ontario, Alberta and British Columbia, living in Ontario): the cost of one
// business-income edit spreading through T2203's allocation, its credit
// sections and every allocated jurisdiction's tax form, in both returns.
// And the Newfoundland and Labrador couple whose low-income reductions pass
// a cent at a time between the returns until both taxes are 0.
#include <benchmark/benchmark.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/engine.h"
#include "engine/formdata.h"
#include "engine/formbase.h"
#include "engine/jurisdiction.h"
#include "engine/taxpayer.h"
#include "bench/benchkit.h"
#include "platform/headless.h"
#include "tools/qbl/driver.h"

namespace {

void type(qbl::Engine& e, int person, const char* form, const std::string& field, const std::string& text) {
  if (qbl::FieldData* f = e.findField(field, form, 0, person)) e.enterValue(*f, text);
}

void fillPerson(qbl::Engine& e, int person, int income) {
  type(e, person, "ID", "dec31_province", "ON");
  type(e, person, "ID", "married", "X");
  type(e, person, "ID", "DOB_year", person == 0 ? "1977" : "1979");
  type(e, person, "ID", "self_employ_province", "MJ");
  e.tp(person).addForm("T2125");
  type(e, person, "T2125", "part1", "X");
  type(e, person, "T2125", "line_A", std::to_string(income));
  type(e, person, "T2203", "column2_ON", std::to_string(income / 3));
  type(e, person, "T2203", "column2_AB", std::to_string(income / 3));
  type(e, person, "T2203", "column2_BC", std::to_string(income - 2 * (income / 3)));
}

// The couple's returns; with `allSchedules`, every jurisdiction's
// spouse-transfer schedule, tuition schedule and worksheet built in both, as
// a preparer who opened them all would have them. Skips when they are not.
void editMJCouple(benchmark::State& state, bool allSchedules) {
  qbl::NullPlatform platform;
  auto e = qbl::bench::startedEngine(&platform);
  e->addSpouseReturn();
  fillPerson(*e, 0, 60000);
  fillPerson(*e, 1, 45000);
  int built = 0;
  for (int person : {0, 1}) {
    if (!allSchedules) break;
    qbl::Taxpayer& t = e->tp(person);
    for (const qbl::JurisdictionId& j : qbl::kJurisdictionIds)
      for (qbl::Family family : {qbl::Family::S2, qbl::Family::S11, qbl::Family::Worksheet}) {
        const std::string name(qbl::familyForm(j.code, family, qbl::Variant::MJ));
        t.formList.setFormUsed(t.formList.find(name), true);
        const qbl::FormBase* form = t.form(name);
        if (form && !form->internalField && form->copy(0) && form->copy(0)->fieldDatas.size() > 0) ++built;
      }
  }
  qbl::FieldData* f = e->findField("line_A", "T2125", 0, 0);
  if (!f || !e->findField("column5_AB", "T2203", 0, 0) || (allSchedules && built != 72)) {
    state.SkipWithError("multiple-jurisdiction forms not built");
    return;
  }
  const std::string values[2] = {"60000", "61234.56"};
  qbl::bench::typeAlternately(state, *e, *f, values);
}

void BM_EditMJCoupleT2125(benchmark::State& state) { editMJCouple(state, false); }
BENCHMARK(BM_EditMJCoupleT2125)->Unit(benchmark::kMicrosecond);

void BM_EditMJCoupleT2125AllSchedules(benchmark::State& state) { editMJCouple(state, true); }
BENCHMARK(BM_EditMJCoupleT2125AllSchedules)->Unit(benchmark::kMicrosecond);

// Both earn 18,978, all of it in Newfoundland and Labrador: 811.99 of tax
// each against a reduction of 812 once a venture credit of 58.01 is typed.
constexpr const char* kNLCouple =
    "set ID dec31_province NL\nset ID married X\nadd T4\nset T4#0 box14 18978\njoint\n"
    "person 1\nset S1 claim303\nset ID dec31_province NL\nset ID self_employ_province MJ\n"
    "add T4\nset T4#0 box14 18978\nadd T2203\nset T2203 column2_NL 18978\nset NL428MJ line6190 58.01\n"
    "person 0\nset S1 claim303\nset ID self_employ_province MJ\nadd T2203\nset T2203 column2_NL 18978\n";

// The taxpayer's credit typed again: the rounds run until the couple settles.
void BM_NLCoupleSettles(benchmark::State& state) {
  qbl::HeadlessPlatform platform;
  auto e = qbl::bench::startedEngine(&platform);
  std::ostringstream out, err;
  qbl::Driver driver(*e, platform, out, err);
  std::istringstream in(kNLCouple);
  if (driver.run(in) != 0) {
    state.SkipWithError("the couple's script failed");
    return;
  }
  qbl::FieldData* credit = e->findField("line6190", "NL428MJ", 0, 0);
  if (!credit) {
    state.SkipWithError("NL428MJ not built");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    e->enterValue(*credit, "0");
    state.ResumeTiming();
    e->enterValue(*credit, "58.01");
  }
  if (e->getNum("line42", "NL428MJ", 0, 0) != 0 || e->getNum("line42", "NL428MJ", 0, 1) != 0 ||
      e->propagationStopped())
    state.SkipWithError("the couple did not settle with both taxes at 0");
}
BENCHMARK(BM_NLCoupleSettles)->Unit(benchmark::kMillisecond);

}  // namespace
