// The lines every tuition and education schedule (S11) computes the same way,
// from its jurisdiction's row, and the schedules that are nothing more: those
// whose row has no copy class of its own.
#include "forms/provincial/formS11.h"

#include <map>
#include <tuple>

#include "engine/numtext.h"
#include "forms/provincial/rates428.h"

namespace qbl {
namespace {

constexpr const char* kFederalTuitionLabel = "Eligible tuition fees (line 320 of federal Schedule 11)";
constexpr const char* kLimitLabel = "Line 5 or $5,000, whichever is less";
constexpr auto kFields = s11Fields(false, kFederalTuitionLabel, kLimitLabel);
constexpr auto kFieldsAvailableBuilt = s11Fields(true, kFederalTuitionLabel, kLimitLabel);

// The shapes of the schedule's own lines.
enum S11Op : int {
  kPartMonths = kFamilyOps,  // "0" when the federal schedule (key 0) counts them full-time, else key 1
  kFullMonths,               // key 1, plus key 2 when key 0 is filled
  kMaxTransfer,              // not below 0; a keyed transfer above it comes down to it
};

FamilyLines buildLines(const RatesS11& r, Variant v, S11OwnLines own) {
  const S11Names n = s11Names(r, v);
  const S11Reads s = s11Reads(r, v);
  const Rates428& t = *rates428(r.code);
  std::vector<FamilyLine> lines = own ? own() : std::vector<FamilyLine>{};
  const std::size_t owned = lines.size();
  // A line the row names with every key it reads, unless an own line has its field.
  auto add = [&](const char* field, int op, std::vector<LineKey> keys, double k = 0) {
    if (*field == '\0') return;
    for (const LineKey& key : keys)
      if (key.field.empty()) return;
    for (std::size_t i = 0; i < owned; ++i)
      if (lines[i].field == field) return;
    lines.push_back({field, op, std::move(keys), k});
  };
  auto at = [](std::string_view line, double factor = 1) { return LineKey{{}, std::string(line), factor}; };
  add(n.carry, kSum, {lineKey("CARRY+provincialTuition1")});
  if (!r.keyedStudies) {
    add(n.tuition, kSum, {lineKey("S11+line320")});
    add(n.partMonths, kPartMonths, {lineKey("S11+line345"), lineKey("S11+line325")});
    add(n.fullMonths, kFullMonths, {lineKey("S11+line345"), lineKey("S11+line328"), lineKey("S11+line325")});
  }
  add(n.partAmount, kScaled, {at(n.partMonths)}, r.partTime);
  add(n.fullAmount, kScaled, {at(n.fullMonths)}, r.fullTime);
  add(n.currentWork, kSum, {at("line5914"), at("line5916"), at("line5918")});
  add(n.current, kSum, {at(n.currentWork)});
  add(n.available, kSum, {at(n.carry), at(n.current)});
  add(n.room, kTaxRoom,
      {{s.form428, t.taxableLine}, {s.form428, "col2_line2"}, {s.form428, t.taxLine}, {s.form428, "col1_line4"}});
  std::vector<LineKey> others;
  for (const char* c : r.credits)
    if (c) others.push_back({s.amounts, s.prefix + c});
  others.push_back(lineKey("RC269+line5120"));
  add(n.others, kSum, std::move(others));
  add(n.roomLeft, kNet, {at(n.room), at(n.others, -1)});
  add(n.carryUsedWork, kMin, {at(n.carry), at(n.roomLeft)});
  add(n.carryUsed, kSum, {at(n.carryUsedWork)});
  add(n.afterCarry, kSum, {at(n.roomLeft), at(n.carryUsedWork, -1)});
  add(n.currentUsed, kMin, {at(n.current), at(n.afterCarry)});
  add(n.claim, kSum, {at(n.carryUsed), at(n.currentUsed)});
  add(n.availableCopy, kSum, {at(n.available)});
  add(n.claimCopy, kSum, {at(n.claim)});
  add(n.remainder, kSum, {at(n.availableCopy), at(n.claimCopy, -1)});
  add(n.limit, kMin, {at(n.current)}, r.transferLimit);
  add(n.currentUsedCopy, kSum, {at(n.currentUsed)});
  add(n.maxTransfer, kMaxTransfer, {at(n.limit), at(n.currentUsedCopy, -1)});
  add(n.carriedForward, kSum, {at(n.remainder), at(n.transfer, -1)});
  return FamilyLines(std::move(lines));
}


}  // namespace

S11Names s11Names(const RatesS11& r, Variant v) {
  S11Names n{r.lines};
  n.claim = v == Variant::MJ && r.mjClaim ? r.mjClaim : rates428(r.code)->tuitionLine;
  return n;
}

S11Reads s11Reads(const RatesS11& r, Variant v) {
  S11Reads s;
  s.form428 = familyForm(r.code, Family::Tax428);
  if (v == Variant::Resident) {
    s.amounts = s.form428;
  } else {
    s.amounts = "T2203";
    s.prefix = std::string(r.code) + "_";
  }
  return s;
}

const FamilyLines& s11Lines(const RatesS11& r, Variant v, S11OwnLines own) {
  // Kept per row, variant and own lines: a copy class's lines never stand in for the shared ones.
  static std::map<std::tuple<std::string_view, Variant, S11OwnLines>, FamilyLines> tables;
  auto it = tables.find({r.code, v, own});
  if (it == tables.end()) it = tables.emplace(std::tuple{r.code, v, own}, buildLines(r, v, own)).first;
  return it->second;
}

// ---------------------------------------------------------------- the copy

FormS11::FormS11(FormBase& t)
    : FamilyCopy(t, static_cast<FormS11TypeBase&>(t).lines()),
      r_(static_cast<FormS11TypeBase&>(t).rates()),
      variant_(static_cast<FormS11TypeBase&>(t).variant()),
      names_(s11Names(r_, variant_)) {}

std::span<const FieldDef> FormS11::fieldTable() const {
  if (r_.availableAlwaysBuilt) return kFieldsAvailableBuilt;
  return kFields;
}

void FormS11::init_value() {
  // Cleared for other work (New, Open): nothing computed for an earlier
  // client stays, also when the new client lives in another jurisdiction and
  // this schedule is not computed again.
  if (eng().clearing) emptyComputed();
}

bool FormS11::form_validate(FieldData& f) {
  const S11Names& n = names_;
  if (*n.transfer == '\0' || f.fieldName != n.transfer) return true;
  Engine& e = eng();
  if (leadingNumber(removeAll(e.validValue, "$")) > stored(n.maxTransfer)) {
    const std::string_view max = n.maxTransfer;
    e.setMsgBox("Line 5920 can't be greater than line " + std::string(max.substr(4)) + ".");
    return false;
  }
  return true;
}

// The schedule prints with amounts available, or, where it has no such line,
// with an amount claimed.
int FormS11::printNum() {
  return stored(*names_.available ? names_.available : names_.claim) != 0 ? 0 : -1;
}

void FormS11::compute(const FamilyLine& l) {
  switch (l.op) {
    case kPartMonths:
      if (!keyText(l, 0).empty()) return resultText("0");
      return result(key(l, 1));
    case kFullMonths: {
      const double months = key(l, 1);
      return result(!keyText(l, 0).empty() ? months + key(l, 2) : months);
    }
    case kMaxTransfer:
      result(std::max(0.0, keysTotal(l)));
      // A keyed transfer above the new maximum comes down to it, never back up;
      // a file being opened keeps what it holds.
      if (eng().inBatch) return;
      eng().holdUnder(*field(names_.transfer), *field(names_.maxTransfer));
      return;
    default:
      return FamilyCopy::compute(l);
  }
}

// ---------------------------------------------------------------- the form type

FormS11TypeBase::FormS11TypeBase(Taxpayer& t, std::string_view name, std::string_view number, S11OwnLines own)
    : FormBase(t, std::string(name), std::string(number)),
      r_(*ratesS11(name.substr(0, 2))),
      variant_(familyFormOf(name).variant),
      lines_(&s11Lines(r_, variant_, own)) {}

namespace {

// The schedules of the common shape.
class FormS11Common : public FormS11 {
 public:
  using FormS11::FormS11;
};

std::unique_ptr<FormBase> makeCommon(Taxpayer& t, std::string_view name, std::string_view number) {
  return std::make_unique<FormS11Type<FormS11Common>>(t, name, number);
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const RatesS11& r : kRatesS11)
    if (!r.ownCopyClass) registerFormType(familyForm(r.code, Family::S11), makeCommon);
  return true;
}();

}  // namespace
}  // namespace qbl
