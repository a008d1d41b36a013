// The lines every tuition and education schedule (S11) and its
// multiple-jurisdiction twin compute the same way, from the jurisdiction's
// row, and the schedules that are nothing more: those whose row has no copy
// class of its own (the twins of the common shape register from MJ/).
#include "forms/provincial/formS11.h"

#include <map>
#include <tuple>

#include "engine/numtext.h"
#include "engine/severaljurisdictions.h"
#include "forms/provincial/rates428.h"
#include "forms/provincial/t2203sectionlist.h"

namespace qbl {
namespace {

constexpr auto kFields = s11Fields(false, kS11FederalTuitionLabel, kS11LimitLabel);
constexpr auto kFieldsAvailableBuilt = s11Fields(true, kS11FederalTuitionLabel, kS11LimitLabel);

// The shapes of the schedule's own lines.
enum S11Op : int {
  kPartMonths = kFamilyOps,  // "0" when the federal schedule (key 0) counts them full-time, else key 1
  kFullMonths,               // key 1, plus key 2 when key 0 is filled
  kMaxTransfer,              // not below 0; a keyed transfer above it comes down to it
  kMostFullMonths,           // kFullMonths, at most k
  kMostPartMonths,           // key 2, at most what the full-time months (key 1) leave of k; 0 when key 0 is filled
  kCarryByResidence,         // the federal amounts (key 1) for a resident of Quebec, else the provincial (key 2)
  kCarryLesser,              // the same, but the lesser of the two outside Quebec
};

// The twin's page: Ontario's fees and months are keyed on it.
constexpr auto kMjFields = s11MjFields(kS11FederalTuitionLabel, kS11LimitLabel);
constexpr auto kMjKeyedFields = s11MjFields(kS11KeyedTuitionLabel, kS11OntarioLimitLabel);
std::span<const FieldDef> s11MjFieldsOf(const RatesS11& r) {
  if (r.keyedStudies) return kMjKeyedFields;
  return kMjFields;
}

constexpr const char* kProvinceKey = "ID+dec31_province_internal";

FamilyLines buildLines(const RatesS11& r, Variant v, S11OwnLines own) {
  const S11Names n = s11Names(r, v);
  const S11Reads s = s11Reads(r, v);
  std::vector<FamilyLine> lines = own ? own(n) : std::vector<FamilyLine>{};
  // A line the row names with every key it reads, unless a line has its field
  // already (an own line takes the place of the shared one).
  auto add = [&](const char* field, int op, std::vector<LineKey> keys, double k = 0) {
    if (*field == '\0') return;
    for (const LineKey& key : keys)
      if (key.field.empty()) return;
    for (const FamilyLine& l : lines)
      if (l.field == field) return;
    lines.push_back({field, op, std::move(keys), k});
  };
  auto at = [](std::string_view line, double factor = 1) { return LineKey{{}, std::string(line), factor}; };
  if (v == Variant::Resident) {
    add(n.carry, kSum, {lineKey("CARRY+provincialTuition1")});
  } else if (r.mjCarry == CarryMJ::Federal) {
    add(n.carry, kSum, {lineKey("CARRY+federalTuition1")});
  } else {
    add(n.carry, r.mjCarry == CarryMJ::Lesser ? kCarryLesser : kCarryByResidence,
        {lineKey(kProvinceKey), lineKey("CARRY+federalTuition1"), lineKey("CARRY+provincialTuition1")});
  }
  if (!r.keyedStudies) {
    add(n.tuition, kSum, {lineKey("S11+line320")});
    if (r.mostMonths > 0) {
      add(n.partMonths, kMostPartMonths, {lineKey("S11+line345"), at(n.fullMonths), lineKey("S11+line325")},
          r.mostMonths);
      add(n.fullMonths, kMostFullMonths, {lineKey("S11+line345"), lineKey("S11+line328"), lineKey("S11+line325")},
          r.mostMonths);
    } else {
      add(n.partMonths, kPartMonths, {lineKey("S11+line345"), lineKey("S11+line325")});
      add(n.fullMonths, kFullMonths, {lineKey("S11+line345"), lineKey("S11+line328"), lineKey("S11+line325")});
    }
  }
  add(n.partAmount, kScaled, {at(n.partMonths)}, r.partTime);
  add(n.partBookMonths, kSum, {at(n.partMonths)});
  add(n.partBook, kScaled, {at(n.partBookMonths)}, r.partTextbook);
  add(n.partTotalWork, kSum, {at(n.partAmount), at(n.partBook)});
  add(n.partTotal, kSum, {at(n.partTotalWork)});
  add(n.fullAmount, kScaled, {at(n.fullMonths)}, r.fullTime);
  add(n.fullBookMonths, kSum, {at(n.fullMonths)});
  add(n.fullBook, kScaled, {at(n.fullBookMonths)}, r.fullTextbook);
  add(n.fullTotalWork, kSum, {at(n.fullAmount), at(n.fullBook)});
  add(n.fullTotal, kSum, {at(n.fullTotalWork)});
  add(n.currentWork, kSum, {at(n.tuition), at(n.partTotal), at(n.fullTotal)});
  add(n.current, kSum, {at(n.currentWork)});
  add(n.available, kSum, {at(n.carry), at(n.current)});
  add(n.room, kTaxRoom, {{s.form428, s.taxable}, {s.form428, "col2_line2"}, {s.form428, s.tax}, {s.form428, "col1_line4"}});
  std::vector<LineKey> others;
  for (const std::string& c : s.credits) others.push_back(lineKey(c));
  add(n.others, kSum, std::move(others));
  add(n.roomLeft, kNet, {at(n.room), at(n.others, -1)});
  add(n.carryUsedWork, kMin, {at(n.carry), at(n.roomLeft)});
  add(n.carryUsed, kSum, {at(n.carryUsedWork)});
  add(n.afterCarry, kSum, {at(n.roomLeft), at(n.carryUsedWork, -1)});
  add(n.currentUsed, kMin, {at(n.current), at(n.afterCarry)});
  if (*n.carryUsed)
    add(n.claim, kSum, {at(n.carryUsed), at(n.currentUsed)});
  else  // claimed at once: what is available, up to the room left
    add(n.claim, kMin, {at(*n.available ? n.available : n.carry), at(n.roomLeft)});
  add(n.availableCopy, kSum, {at(n.available)});
  add(n.claimCopy, kSum, {at(n.claim)});
  add(n.remainder, kSum, {at(n.availableCopy), at(n.claimCopy, -1)});
  add(n.limit, kMin, {at(n.current)}, r.transferLimit);
  add(n.currentUsedCopy, kSum, {at(n.currentUsed)});
  add(n.maxTransfer, kMaxTransfer, {at(n.limit), at(n.currentUsedCopy, -1)});
  add(n.carriedForward, kSum, {at(n.remainder), at(n.transfer, -1)});
  return FamilyLines(std::move(lines));
}

// The twin's line of "T2203" for an amount the resident's schedule reads off
// the 428: the section's line of the same role, else the 428's line under
// the section's prefix ("ON_line5804").
std::string sectionCredit(const Section& section, std::string_view credit) {
  for (auto [line, role] : {std::pair{"line5820", &section.chart5820}, {"line5840", &section.chart5840},
                            {"line5844", &section.disability}, {"line5848", &section.chart5848}})
    if (credit == line && !role->empty()) return *role;
  return section.code + "_" + std::string(credit);
}

}  // namespace

S11Names s11Names(const RatesS11& r, Variant v) {
  S11Names n{v == Variant::MJ ? r.mjLines : r.lines};
  if (!n.claim) n.claim = rates428(r.code)->tuitionLine;
  return n;
}

S11Reads s11Reads(const RatesS11& r, Variant v) {
  S11Reads s;
  s.form428 = familyForm(r.code, Family::Tax428, v);
  if (v == Variant::Resident) {
    const Rates428& t = *rates428(r.code);
    s.taxable = t.taxableLine;
    s.tax = t.taxLine;
    s.amounts = s.form428;
    for (const char* c : r.credits)
      if (c) s.credits.push_back(s.form428 + "+" + c);
  } else {
    s.taxable = "line1";
    s.tax = "line9";
    s.amounts = "T2203";
    const Section* section = t2203Section(r.code);
    for (const char* c : r.credits) {
      if (!c) continue;
      if (r.mjKeyedCredit && std::string_view(c) == "line5844") s.credits.push_back(s.amounts + "+" + r.mjKeyedCredit);
      s.credits.push_back(s.amounts + "+" + (section ? sectionCredit(*section, c) : std::string(r.code) + "_" + c));
    }
  }
  s.credits.push_back("RC269+line5120");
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
  if (variant_ == Variant::MJ) return s11MjFieldsOf(r_);
  if (r_.availableAlwaysBuilt) return kFieldsAvailableBuilt;
  return kFields;
}

void FormS11::init_value() {
  // Cleared for other work (New, Open): nothing computed for an earlier
  // client stays, also when the new client lives in another jurisdiction and
  // this schedule is not computed again.
  if (eng().clearing) emptyComputed();
}

// The schedule prints with amounts available, or, where it has no such line,
// with an amount claimed; the twin only for a jurisdiction "T2203" allocates
// income to.
int FormS11::printNum() {
  if (variant_ == Variant::MJ && !incomeAllocatedTo(eng(), taxpayer().index, r_.code)) return -1;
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
    case kMostFullMonths:
      return result(std::min(l.k, key(l, 1) + (keyText(l, 0).empty() ? 0.0 : key(l, 2))));
    case kMostPartMonths: {
      // Full-time months count first; with the federal mark they are all full-time.
      const double full = key(l, 1);
      if (!keyText(l, 0).empty() || full >= l.k) return result(0.0);
      return result(std::min(key(l, 2), l.k - full));
    }
    case kCarryByResidence:
    case kCarryLesser: {
      // The owning return's residence; a resident of Quebec has no provincial amounts.
      if (province() == "QC") return result(key(l, 1));
      return result(l.op == kCarryLesser ? std::min(key(l, 1), key(l, 2)) : key(l, 2));
    }
    case kMaxTransfer:
      return result(std::max(0.0, keysTotal(l)));
    default:
      return FamilyCopy::compute(l);
  }
}

// ---------------------------------------------------------------- the form type

void FormS11TypeBase::limitMonths() {
  if (!r_.keyedStudies || r_.mostMonths <= 0) return;
  const S11Names n = s11Names(r_, variant_);
  if (!n.partMonths || !*n.partMonths || !n.fullMonths || !*n.fullMonths) return;
  const std::string message = "Total months can't be greater than " + formatFixed(r_.mostMonths, 0) + ".";
  const double most = r_.mostMonths;
  for (const auto& [amount, other] : {std::pair{n.partMonths, n.fullMonths}, std::pair{n.fullMonths, n.partMonths}})
    limitEntered(
        amount,
        [other, most](const FormData& c, const FieldData&) {
          const FieldData* f = c.field(other);
          return most - (f ? f->numValue : 0.0);
        },
        message);
}

void FormS11TypeBase::limitTransfer() {
  const S11Names n = s11Names(r_, variant_);
  if (!n.transfer || !*n.transfer || !n.maxTransfer || !*n.maxTransfer) return;
  limitEnteredTo(n.transfer, n.maxTransfer,
                 "Line " + std::string(std::string_view(n.transfer).substr(4)) + " can't be greater than line " +
                     std::string(std::string_view(n.maxTransfer).substr(4)) + ".");
}

FormS11TypeBase::FormS11TypeBase(Taxpayer& t, std::string_view name, std::string_view number, S11OwnLines own)
    : FormBase(t, std::string(name), std::string(number)),
      r_(*ratesS11(name.substr(0, 2))),
      variant_(familyFormOf(name).variant),
      lines_(&s11Lines(r_, variant_, own)) {}

namespace {

// The schedules of the common shape, and the twins of the common shape.
class FormS11Common : public FormS11 {
 public:
  using FormS11::FormS11;
};

[[maybe_unused]] const bool kRegistered = [] {
  for (const RatesS11& r : kRatesS11)
    if (!r.ownCopyClass) registerFormType(familyForm(r.code, Family::S11), makeFormS11);
  return true;
}();

}  // namespace

std::unique_ptr<FormBase> makeFormS11(Taxpayer& t, std::string_view name, std::string_view number) {
  return std::make_unique<FormS11Type<FormS11Common>>(t, name, number);
}

}  // namespace qbl
