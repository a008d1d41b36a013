// The lines every tuition and education schedule (S11) computes the same way,
// from its jurisdiction's row, and the schedules that are nothing more: those
// whose row has no copy class of its own.
#include "forms/provincial/formS11.h"

#include <map>

#include "engine/numtext.h"

namespace qbl {
namespace {

constexpr const char* kFederalTuitionLabel = "Eligible tuition fees (line 320 of federal Schedule 11)";
constexpr const char* kLimitLabel = "Line 5 or $5,000, whichever is less";
constexpr auto kFields = s11Fields(false, kFederalTuitionLabel, kLimitLabel);
constexpr auto kFieldsAvailableBuilt = s11Fields(true, kFederalTuitionLabel, kLimitLabel);

// dest reads every key, when the row names dest and all of them.
void link(FormBase& t, std::string_view dest, std::initializer_list<std::string_view> keys) {
  if (dest.empty()) return;
  for (std::string_view k : keys)
    if (k.empty()) return;
  t.links(dest, keys);
}

}  // namespace

std::span<const FieldDef> FormS11::fieldTable() const {
  if (r_.availableAlwaysBuilt) return kFieldsAvailableBuilt;
  return kFields;
}

const CalcTable& FormS11::calcTable() const {
  static std::map<std::string_view, CalcTable> tables;
  auto it = tables.find(r_.code);
  if (it == tables.end()) it = tables.emplace(r_.code, calcTableS11<FormS11>(r_)).first;
  return it->second;
}

void FormS11::init_value() {
  // Cleared for other work (New, Open): nothing computed for an earlier
  // client stays, also when the new client lives in another jurisdiction and
  // this schedule is not computed again.
  if (eng().clearing) emptyComputed();
}

bool FormS11::form_validate(FieldData& f) {
  const LinesS11& l = lines();
  if (*l.transfer == '\0' || f.fieldName != l.transfer) return true;
  Engine& e = eng();
  if (leadingNumber(removeAll(e.validValue, "$")) > stored(l.maxTransfer)) {
    const std::string_view max = l.maxTransfer;
    e.setMsgBox("Line 5920 can't be greater than line " + std::string(max.substr(4)) + ".");
    return false;
  }
  return true;
}

int FormS11::printNum() { return stored(r_.printLine) != 0 ? 0 : -1; }

void FormS11::room_cal() {
  const double taxable = fv(r_.taxable, r_.form428);
  if (taxable <= fv("col2_line2", r_.form428)) return result(taxable);
  const double rate = fv("col1_line4", r_.form428);
  const double tax = fv(r_.tax, r_.form428);
  // A 428 whose lowest rate reads 0 gives no room rather than no number.
  if (rate == 0) return resultText("0");
  result(tax / rate);
}

void FormS11::others_cal() {
  double v = 0;
  for (const char* line : r_.credits)
    if (line) v += fv(line, r_.form428);
  result(v + fv("line5120", "RC269"));
}

void FormS11::maxTransfer_cal() {
  result(std::max(0.0, fv(lines().limit) - fv(lines().currentUsedCopy)));
  // A keyed transfer above the new maximum comes down to it, never back up;
  // a file being opened keeps what it holds.
  if (eng().inBatch) return;
  eng().holdUnder(*field(lines().transfer), *field(lines().maxTransfer));
}

void FormS11::declareShared(FormBase& t, const RatesS11& r) {
  const LinesS11& l = r.lines;
  link(t, l.carry, {"CARRY+provincialTuition1"});
  if (!r.keyedStudies) {
    link(t, l.tuition, {"S11+line320"});
    link(t, l.partMonths, {"S11+line345", "S11+line325"});
    link(t, l.fullMonths, {"S11+line345", "S11+line328", "S11+line325"});
  }
  link(t, l.partAmount, {l.partMonths});
  link(t, l.fullAmount, {l.fullMonths});
  link(t, l.currentWork, {"line5914", "line5916", "line5918"});
  link(t, l.current, {l.currentWork});
  link(t, l.available, {l.carry, l.current});
  if (*l.room)
    for (const char* f : {r.taxable, "col2_line2", r.tax, "col1_line4"}) t.add_field_src(l.room, f, r.form428);
  if (*l.others) {
    for (const char* f : r.credits)
      if (f) t.add_field_src(l.others, f, r.form428);
    t.add_field_src(l.others, "line5120", "RC269");
  }
  link(t, l.roomLeft, {l.room, l.others});
  link(t, l.carryUsedWork, {l.carry, l.roomLeft});
  link(t, l.carryUsed, {l.carryUsedWork});
  link(t, l.afterCarry, {l.roomLeft, l.carryUsedWork});
  link(t, l.currentUsed, {l.current, l.afterCarry});
  link(t, l.claim, {l.carryUsed, l.currentUsed});
  link(t, l.availableCopy, {l.available});
  link(t, l.claimCopy, {l.claim});
  link(t, l.remainder, {l.availableCopy, l.claimCopy});
  link(t, l.limit, {l.current});
  link(t, l.currentUsedCopy, {l.currentUsed});
  link(t, l.maxTransfer, {l.limit, l.currentUsedCopy});
  link(t, l.carriedForward, {l.remainder, l.transfer});
}

namespace {

// The schedules of the common shape.
class FormS11Common : public FormS11 {
 public:
  using FormS11::FormS11;
  static void declare(FormBase& t, const RatesS11& r) { declareShared(t, r); }
};

std::unique_ptr<FormBase> makeCommon(Taxpayer& t, std::string_view name, std::string_view number) {
  return std::make_unique<FormS11Type<FormS11Common>>(t, name, number);
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const RatesS11& r : kRatesS11)
    if (!r.ownCopyClass) registerFormType(r.form, makeCommon);
  return true;
}();

}  // namespace
}  // namespace qbl
