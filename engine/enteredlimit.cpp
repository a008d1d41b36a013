#include "engine/enteredlimit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/fieldwords.h"
#include "engine/fielddef.h"
#include "engine/fieldstore.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/leftempty.h"
#include "engine/numtext.h"
#include "engine/taxpayer.h"

namespace qbl {

void setHeldEntry(FieldData& f, std::string entry) { f.heldEntry_ = std::move(entry); }

double EnteredLimit::mostOf(const FormData& copy, const FieldData& field) const {
  return std::max(0.0, most(copy, field));
}

void FormBase::limitEntered(std::string amount, EnteredLimit::Most most, std::string message) {
  // Declared again (a form built anew): the later declaration stands.
  for (EnteredLimit& l : enteredLimits)
    if (l.amount == amount) {
      l.most = std::move(most);
      l.message = std::move(message);
      return;
    }
  enteredLimits.push_back({std::move(amount), std::move(most), std::move(message)});
  std::vector<FormBase*>& limited = parent->limitedForms;
  if (std::find(limited.begin(), limited.end(), this) == limited.end()) limited.push_back(this);
}

void FormBase::limitEnteredTo(std::string amount, std::string limitField, std::string message) {
  limitEntered(
      std::move(amount),
      [limit = std::move(limitField)](const FormData& c, const FieldData&) {
        const FieldData* most = c.field(limit);
        return most ? most->numValue : 0.0;
      },
      std::move(message));
}

const EnteredLimit* FormBase::limitOn(std::string_view amount) const {
  for (const EnteredLimit& l : enteredLimits)
    if (l.amount == amount) return &l;
  return nullptr;
}

namespace {

// Decimals the field shows: an amount two, unless its box has its own.
int shownDecimals(const FieldData& f) {
  const bool own = f.fieldType != FT_MONEY || f.fieldSubType == ST_OWN_DECIMALS;
  return own ? std::max(f.fieldDec, 0) : 2;
}

// The most the field may show: the limit cut down to its decimals, so the
// amount held is never above it.
double cutToShown(double most, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::floor(most * scale + 1e-6) / scale;
}

// Sums of amounts carry binary remainders: an amount within this of its
// limit is at the limit.
constexpr double kWithin = 1e-6;

// However the limits read one another, each round lowers an amount, and an
// amount only ever comes down.
constexpr int kMaxLimitRounds = 1000;

// The notes kept for a road to take; a program whose status line shows them
// never takes them.
constexpr std::size_t kMaxNotesKept = 100;

// An amount under a limit as a change left it: what the hold compares.
struct LimitedAmount {
  FieldData* field;
  const EnteredLimit* limit;
  int ret;
  bool acts;  // its form's limits act now
  double num;
  std::string display;
};

// Whether every amount already holds what its limit gives its entry on the
// figures as they stand: the hold then has nothing to store (a read that
// wakes a twin must not run the hold's stores again).
bool limitsHold(const std::vector<LimitedAmount>& amounts) {
  for (const LimitedAmount& a : amounts) {
    const FieldData& f = *a.field;
    const bool entry = !(f.isComputed() && !f.typedOver);
    if (!entry || !a.acts) {
      if (f.held()) return false;  // back to the entry
      continue;
    }
    const double most = a.limit->mostOf(*f.parent, f);
    if (!f.held()) {
      if (f.numValue > 0 && f.numValue - most > kWithin) return false;
      continue;
    }
    // Held: the entry still above the limit, the amount used at it.
    if (leadingNumber(f.heldEntry()) - most <= kWithin) return false;
    if (std::fabs(f.numValue - cutToShown(most, shownDecimals(f))) > kWithin) return false;
  }
  return true;
}

}  // namespace

std::string enteredLimitRefusal(const FieldData& f, std::string_view text) {
  const FormBase* form = f.parent ? f.parent->parent : nullptr;
  const EnteredLimit* l = form ? form->limitOn(f.fieldName) : nullptr;
  // Judged as the field will hold it: to the decimals it shows.
  if (!l || roundHalfAway(leadingNumber(removeAll(text, "$")), shownDecimals(f)) - l->mostOf(*f.parent, f) <= kWithin)
    return {};
  return l->message;
}

std::string amountShown(const FieldData& f, double amount) { return f.engine().fmt.format(amount, shownDecimals(f)); }

std::string heldEntryShown(const FieldData& f) {
  if (!f.held()) return {};
  return amountShown(f, leadingNumber(f.heldEntry()));
}

void holdAt(FieldData& f, std::string_view used) {
  std::string entry = f.held() ? f.heldEntry() : std::string(f.value);
  f.setFieldValue(used);
  setHeldEntry(f, std::move(entry));
}

std::string heldInWords(const FieldData& f) {
  const EnteredLimit* l = f.parent->parent->limitOn(f.fieldName);
  const NumberFormatter& fmt = f.engine().fmt;
  const int decimals = shownDecimals(f);
  return fieldLineInWords(f) + ": " + heldEntryShown(f) + " entered, " + fmt.format(f.numValue, decimals) +
         " used." + (l ? " " + l->message : std::string());
}

bool Engine::limitsAct(FormBase& form) {
  if (form.internalField) return false;  // never built: it holds no entry
  // The other forms compute in use or not, and so do their limits.
  if (form.formType != "P" || formVisible(form)) return true;
  // A provincial form not in use computes aside only for a jurisdiction income
  // is allocated to, its credits form reading it; one of another province
  // holds what was entered with its results emptied, and a twin not in use
  // gives its return nothing.
  return form.residentProvincial() && computedAside(form);
}

void Engine::holdLimits() {
  if (holding_ || !calculation_inited || clearing) return;
  ValueGuard<bool> holding(holding_, true);
  // Its stores say nothing on the status line but the notes below.
  ValueGuard<bool> quiet(waking_, true);
  // Every amount under a limit, as the change left it.
  std::vector<LimitedAmount> amounts;
  for (int r = 0; r < taxpayerNumber && r < 2; ++r)
    for (FormBase* form : tp(r).limitedForms)
      for (FormData* c : form->formDatas)
        for (const EnteredLimit& l : form->enteredLimits)
          if (FieldData* amount = c->field(l.amount))
            amounts.push_back({amount, &l, r, limitsAct(*form), amount->numValue, amount->dispValue});
  if (amounts.empty() || limitsHold(amounts)) return;
  struct Marks {
    bool reviewed, done, barcode;
  };
  std::array<Marks, 2> marks{};
  for (int r = 0; r < 2; ++r)
    marks[static_cast<std::size_t>(r)] = {tp(r).returnReviewed, tp(r).reviewDone, tp(r).barcodeReviewDone};

  // The entries first: what the limits hold them at is a function of the
  // entries alone, whatever they held before, and comes back up when a
  // limit allows more.
  for (const LimitedAmount& a : amounts)
    if (a.field->held()) {
      const std::string entry = a.field->heldEntry();
      TaxpayerGuard shown(currTaxpayer, a.ret);
      a.field->setFieldValue(entry);
    }
  for (int round = 0; round < kMaxLimitRounds; ++round) {
    bool lowered = false;
    // In declaration order: the amount declared first gives way first, and
    // the next reads the figures it left.
    for (const LimitedAmount& a : amounts) {
      FieldData* amount = a.field;
      // Only an entry: a computed line holding its rule's result is no one's amount to lower.
      if (amount->numValue <= 0 || (amount->isComputed() && !amount->typedOver)) continue;
      if (!limitsAct(*amount->parent->parent)) continue;
      const double most = a.limit->mostOf(*amount->parent, *amount);
      if (amount->numValue - most <= kWithin) continue;
      TaxpayerGuard shown(currTaxpayer, a.ret);
      holdAt(*amount, formatF(cutToShown(most, shownDecimals(*amount))));
      lowered = true;
    }
    if (!lowered || propagationStopped_) break;
  }

  bool changed = false;
  std::vector<LoweredAmount> notes;
  for (const LimitedAmount& a : amounts) {
    FieldData& f = *a.field;
    if (f.dispValue == a.display && f.numValue == a.num) continue;
    changed = true;
    // Whatever road made the change: a return filed notes it for ReFILE.
    if (f.dispValue != a.display) addField4ReFile(f, a.display);
    if (a.num - f.numValue <= kWithin) continue;
    const int decimals = shownDecimals(f);
    notes.push_back({&f, fieldLineInWords(f) + ": lowered from " + fmt.format(a.num, decimals) + " to " +
                             fmt.format(f.numValue, decimals) + ". " + a.limit->message});
  }
  if (!changed) {
    // The same amounts used: the figures are back as they were.
    for (int r = 0; r < 2; ++r) {
      const Marks& m = marks[static_cast<std::size_t>(r)];
      tp(r).returnReviewed = m.reviewed;
      tp(r).reviewDone = m.done;
      tp(r).barcodeReviewDone = m.barcode;
    }
    return;
  }
  saved = false;
  if (notes.empty()) return;
  std::string line;
  for (const LoweredAmount& n : notes) line += (line.empty() ? "" : " ") + n.words;
  platform_->status(line);
  for (LoweredAmount& n : notes) lowered_.push_back(std::move(n));
  if (lowered_.size() > kMaxNotesKept)
    lowered_.erase(lowered_.begin(), lowered_.end() - static_cast<std::ptrdiff_t>(kMaxNotesKept));
}

std::vector<LoweredAmount> Engine::takeLoweredAmounts() { return std::exchange(lowered_, {}); }

std::vector<std::string> Engine::takeLowered() {
  std::vector<std::string> words;
  for (LoweredAmount& n : takeLoweredAmounts()) words.push_back(std::move(n.words));
  return words;
}

bool Engine::changeUnderWay() const {
  // A store, a whole change or a bulk operation under way, a file's stores
  // deferred, or a chain stopped by the cap that left changes pending.
  return counter != 0 || wholeDepth_ != 0 || inBatch || deferring_ || !pendingSet_.empty();
}

void Engine::changeSettled() {
  if (!changeUnderWay()) holdLimits();
}

}  // namespace qbl
