/*
 * Finds review checks by name, runs them in chains and gives them read access to the current
 * return. A chain is an ordered list of names; runChain looks each one up in a map built from the
 * check families, runs it on the book and stops at the first failure. The outcome of the latest
 * check is left in the book's EPSPassed. Reader fetches field values through the book's engine and
 * answers with empty text or zero when a form, copy or field is not there.
 */
#include "review/checks.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <map>

#include "engine/engine.h"
#include "engine/severaljurisdictions.h"
#include "engine/validate.h"
#include "review/reviewbook.h"

namespace qbl::review {

namespace {

// One row per family; a new family adds its file and a row here.
constexpr std::array<std::span<const Check> (*)(), 19> kFamilies = {
    &efileChecks,
    &t1013Checks,
    &selfEmployChecks,
    &depositChecks,
    &provincialMjChecks,
    &firstNationsChecks,
    &periodChecks,
    &agriChecks,
    &creditChecks,
    &nbNlSkYtChecks,
    &allocationChecks,
    &provincialChecks,
    &transferChecks,
    &pensionChecks,
    &schedulesChecks,
    &identityChecks,
    &t1LineChecks,
    &slipChecks,
    &deductionChecks,
};

// The order is the running order, and a failure hides all that follows, so moving a name changes
// which failure is met first.
constexpr std::string_view kEPS[] = {
    "EPSOAS", "EPSCPP", "EPSCPPElection", "EPSCPPRevocation", "EPSSpouseName", "EPS121", "EPSDOB",
    "EPSMoveDate", "EPSEntryDate", "EPSMarried", "EPSSpouseIncome", "EPSSpouseUCCB", "EPSSpouseAmount",
    "EPSRRSP", "EPSF208", "EPSDivorced", "EPS240", "EPS324", "EPS343", "EPSS2", "EPSS2MJ", "EPSS3", "EPSS6",
    "EPSS8", "EPSS9", "EPSBC428", "EPSBC428MJ", "EPSBC479", "EPSQC", "EPSON428", "EPSON428MJ", "EPSON_BEN",
    "EPSON479", "EPSMB428", "EPSMB479", "EPSNS428", "EPSNS428MJ", "EPSNT479", "EPSNU428", "EPSNU428MJ",
    "EPSNU479", "EPSPE_S2", "EPSPE428", "EPSPE428MJ", "EPSSK428", "EPSYT479", "EPSRC360", "EPST1284",
    "EPSRC383", "EPSPeriod1", "EPSSelfEmploy", "EPSCAIS", "EPSNoIncome", "EPSF5378", "EPS6808", "EPSF9922",
    "EPST936", "EPSF5354", "EPSF129", "EPSF305", "EPSF306", "EPSF318", "EPSF232", "EPST691", "EPST1014_1",
    "EPST1014_2", "EPST1212", "EPST5004", "EPST1164", "EPST1273", "EPST1274", "EPST2125", "EPST4", "EPST4A", "EPSS11",
    "EPSS13", "EPSQCCPP", "EPSF113", "EPSF115", "EPSF116", "EPSF210", "EPSF102", "EPSF220", "EPSF244",
    "EPSF253", "EPSF266", "EPSF326", "EPSF352", "EPSF367", "EPSF5112", "EPSF457", "EPSF465", "EPST1206",
    "EPST1272", "EPST2017", "EPST657", "EPSNB428", "EPSNL428", "EPSNL428MJ", "EPST1_DD", "EPST1032",
    "EPST1005", "EPST4164", "EPSRC62", "EPSRC267", "EPSRC268", "EPSRC269", "EPSRCForms", "EPSBC", "EPSNT",
    "EPSYT", "EPSInstalment", "EPST2091_IND_", "EPST1255", "EPST2203", "EPSS5AMJ", "EPST183",
    "EPSHeld",
};
// Stops the build when a name is added or lost by accident. It counts entries and does not check
// their spelling; the same holds for the netfile list.
static_assert(std::size(kEPS) == 118);

constexpr std::string_view kEPSNetfile[] = {
    "EPSSIN", "EPSProvince1", "EPST1170", "EPST626", "EPST778", "EPST89", "EPST1129",
    "EPST2209", "EPSF141", "EPSPriorYear", "EPST1135", "EPSAltAddress", "EPSPreBankrupt",
};
static_assert(std::size(kEPSNetfile) == 13);

constexpr std::string_view kEPSReFile[] = {"EPSReFileNewcomer", "EPSReFileSplitPension", "EPSReFilePreBankrupt"};
constexpr std::string_view kEPST1013[] = {"EPST1013"};

// Built once, on the first lookup. emplace keeps the first entry for a repeated name, so the
// earlier row of kFamilies wins. The keys are views, so the names in the families must stay in
// memory as long as the map does.
const std::map<std::string_view, CheckFn>& checksByName() {
  static const std::map<std::string_view, CheckFn> byName = [] {
    std::map<std::string_view, CheckFn> m;
    for (auto family : kFamilies)
      for (const Check& c : family()) m.emplace(c.name, c.run);
    return m;
  }();
  return byName;
}

}  // namespace

// The chains are returned as views of constant arrays that last for the whole program, so callers
// may keep them.
std::span<const std::string_view> chainEPS() { return kEPS; }
std::span<const std::string_view> chainEPS_netfile() { return kEPSNetfile; }
std::span<const std::string_view> chainEPS_ReFile() { return kEPSReFile; }
std::span<const std::string_view> chainEPS_T1013() { return kEPST1013; }

CheckFn findCheck(std::string_view name) {
  const auto& m = checksByName();
  const auto it = m.find(name);
  return it == m.end() ? nullptr : it->second;
}

// Keeps the families apart and in table order, with repeated names still present, unlike the
// lookup map. The static vector keeps the returned span valid after the call.
std::span<const std::span<const Check>> checkFamilies() {
  static const std::vector<std::span<const Check>> all = [] {
    std::vector<std::span<const Check>> v;
    for (auto family : kFamilies) v.push_back(family());
    return v;
  }();
  return all;
}

// With three names of which the second fails, the third never runs and the result is false. An
// empty chain passes and leaves EPSPassed as it was.
bool runChain(ReviewBook& book, std::span<const std::string_view> chain) {
  for (std::string_view name : chain) {
    const CheckFn check = findCheck(name);
    // A name that no family supplies is passed over and does not count as a failure.
    if (!check) continue;
    book.EPSPassed = check(book);
    if (!book.EPSPassed) return false;
  }
  return true;
}

// ---------------------------------------------------------------- Reader

Reader::Reader(ReviewBook& book) : book_(book) {}

namespace {
// The common gate for text, num, whole and disp. A form with internalField set is treated as
// missing, and null at any step means the caller answers with its empty value.
const FieldData* builtField(const Engine& e, std::string_view field, std::string_view form, int copy) {
  const FormBase* f = e.current().form(form);
  if (!f || f->internalField) return nullptr;
  const FormData* c = f->copy(copy);
  return c ? c->field(field) : nullptr;
}
}  // namespace

std::string Reader::text(std::string_view field, std::string_view form, int copy) const {
  const FieldData* f = builtField(book_.engine(), field, form, copy);
  return f ? f->value : std::string();
}

double Reader::num(std::string_view field, std::string_view form, int copy) const {
  const FieldData* f = builtField(book_.engine(), field, form, copy);
  return f ? f->fieldValue().asNumber() : 0.0;
}

// Cuts toward zero: 12.9 gives 12 and -12.9 gives -12.
long Reader::whole(std::string_view field, std::string_view form, int copy) const {
  return static_cast<long>(std::trunc(num(field, form, copy)));
}

// Reads the field's dispValue, where text() reads its value; the two are separate members, so
// choose by which one the check compares.
std::string Reader::disp(std::string_view field, std::string_view form, int copy) const {
  const FieldData* f = builtField(book_.engine(), field, form, copy);
  return f ? f->dispValue : std::string();
}

// Repeats the internalField test because it looks across the form and does not go through
// builtField.
double Reader::maxOf(std::string_view field, std::string_view form) const {
  const FormBase* f = book_.engine().current().form(form);
  return f && !f->internalField ? book_.engine().getFieldMaxValue(field, form) : 0.0;
}

// Does not test internalField, so a form can report copies here while its fields read as empty
// through text().
int Reader::copies(std::string_view form) const {
  const FormBase* f = book_.engine().current().form(form);
  return f ? f->copyCount() : 0;
}

bool Reader::used(std::string_view form) const { return book_.engine().formUsed(form); }

bool Reader::filesInSeveralJurisdictions() const {
  // The qbl:: prefix is required: without it the name would find this member function, which takes
  // no arguments. The same applies to incomeAllocatedTo below.
  return qbl::filesInSeveralJurisdictions(book_.engine(), book_.engine().currTaxpayer);
}

bool Reader::incomeAllocatedTo(std::string_view code) const {
  return qbl::incomeAllocatedTo(book_.engine(), book_.engine().currTaxpayer, code);
}

// Takes the date from the engine's clock, read in local time, so the day changes at local
// midnight.
long Reader::today() const {
  const std::time_t tt = std::chrono::system_clock::to_time_t(book_.engine().now());
  std::tm tm{};
  localtime_r(&tt, &tm);
  // tm counts years from 1900 and months from 0: 5 March 2018 is held as 118, 2, 5 and passed on
  // as 2018, 3, 5.
  return dayNumber(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

}  // namespace qbl::review
