#include "engine/enteredlimit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/fielddef.h"
#include "engine/fieldstore.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/leftempty.h"
#include "engine/numtext.h"
#include "engine/taxpayer.h"

namespace qbl {

std::string enteredAmountInWords(const FieldData& f) {
  std::string words = f.def && f.def->label && *f.def->label ? f.def->label : f.fieldName;
  if (f.def && f.def->line && *f.def->line) words += std::string(", line ") + f.def->line;
  return words + " (" + copyInWords(*f.parent) + ")";
}

void FormBase::limitEntered(std::string amount, EnteredLimit::Most most, std::string why) {
  // Declared again (a form built anew): the later declaration stands.
  for (EnteredLimit& l : enteredLimits)
    if (l.amount == amount) {
      l.most = std::move(most);
      l.why = std::move(why);
      return;
    }
  enteredLimits.push_back({std::move(amount), std::move(most), std::move(why)});
  std::vector<FormBase*>& limited = parent->limitedForms;
  if (std::find(limited.begin(), limited.end(), this) == limited.end()) limited.push_back(this);
}

void FormBase::limitEnteredTo(std::string amount, std::string limitField, std::string_view refusal) {
  std::string why(refusal);
  if (!why.empty()) why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
  if (!why.empty() && why.back() == '.') why.pop_back();
  limitEntered(
      std::move(amount),
      [limit = std::move(limitField)](const FormData& c, const FieldData&) {
        const FieldData* most = c.field(limit);
        return most ? most->numValue : 0.0;
      },
      std::move(why));
}

namespace {

// Decimals the field shows: an amount two, unless its box has its own.
int shownDecimals(const FieldData& f) {
  const bool own = f.fieldType != FT_MONEY || f.fieldSubType == ST_OWN_DECIMALS;
  return own ? std::max(f.fieldDec, 0) : 2;
}

// The most the field may show: the limit cut down to its decimals, so the
// amount held is never above it.
double heldAt(double most, int decimals) {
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

}  // namespace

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
  std::vector<std::string> notes;
  for (int round = 0; round < kMaxLimitRounds; ++round) {
    bool lowered = false;
    for (int r = 0; r < taxpayerNumber && r < 2; ++r) {
      const std::vector<FormBase*> forms = tp(r).limitedForms;
      for (FormBase* form : forms) {
        if (!limitsAct(*form)) continue;
        const std::vector<FormData*> copies = form->formDatas;
        for (FormData* c : copies)
          // In declaration order: the amount declared first gives way first,
          // and the next reads the figures it left.
          for (const EnteredLimit& l : form->enteredLimits) {
            FieldData* amount = c->field(l.amount);
            // Only an entry: a computed line holding its rule's result is no one's amount to lower.
            if (!amount || amount->numValue <= 0 || (amount->isComputed() && !amount->typedOver)) continue;
            const double most = std::max(0.0, l.most(*c, *amount));
            if (amount->numValue - most <= kWithin) continue;
            const int decimals = shownDecimals(*amount);
            const double held = heldAt(most, decimals);
            const double was = amount->numValue;
            const std::string oldDisplay = amount->dispValue;
            {
              TaxpayerGuard shown(currTaxpayer, r);
              amount->setFieldValue(formatF(held));
            }
            if (!inBatch && amount->dispValue != oldDisplay) addField4ReFile(*amount, oldDisplay);
            notes.push_back(enteredAmountInWords(*amount) + ": lowered from " + fmt.format(was, decimals) + " to " +
                            fmt.format(held, decimals) + ", as " + l.why + ".");
            lowered = true;
          }
      }
    }
    if (!lowered || propagationStopped_) break;
  }
  if (notes.empty()) return;
  saved = false;
  std::string line;
  for (const std::string& n : notes) line += (line.empty() ? "" : " ") + n;
  platform_->status(line);
  for (std::string& n : notes) lowered_.push_back(std::move(n));
  if (lowered_.size() > kMaxNotesKept)
    lowered_.erase(lowered_.begin(), lowered_.end() - static_cast<std::ptrdiff_t>(kMaxNotesKept));
}

std::vector<std::string> Engine::takeLowered() { return std::exchange(lowered_, {}); }

void Engine::changeSettled() {
  // Settled: no store, whole change or bulk operation is still under way,
  // and no chain stopped by the cap left changes pending.
  if (counter != 0 || wholeDepth_ != 0 || inBatch || deferring_ || !pendingSet_.empty()) return;
  holdLimits();
}

WholeChange::WholeChange(Engine& e) : e_(e) { ++e_.wholeDepth_; }

WholeChange::~WholeChange() {
  --e_.wholeDepth_;
  e_.changeSettled();
}

BulkChange::BulkChange(Engine& e) : e_(e), was_(e.inBatch) {
  e_.inBatch = true;
  ++e_.wholeDepth_;
}

BulkChange::~BulkChange() {
  --e_.wholeDepth_;
  // Still a bulk operation while its limits hold: no ReFILE notes.
  if (!was_ && e_.wholeDepth_ == 0 && e_.counter == 0 && e_.pendingSet_.empty()) e_.holdLimits();
  // Inside a whole change, that change holds them when it ends.
  e_.inBatch = was_;
}

}  // namespace qbl
