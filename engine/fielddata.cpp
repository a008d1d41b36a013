#include "engine/fielddata.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <set>
#include <string>
#include <string_view>

#include "engine/bigstack.h"
#include "engine/copysums.h"
#include "engine/engine.h"
#include "engine/enteredlimit.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/linkkeys.h"
#include "engine/taxpayer.h"
#include "engine/validate.h"

namespace qbl {

// ---- LinkMap

namespace {
// The entry of that key; the size when none.
std::size_t entryOf(const std::vector<LinkMap::Entry>& entries, std::string_view key) {
  std::size_t i = 0;
  while (i < entries.size() && entries[i].first != key) ++i;
  return i;
}
}  // namespace

FieldData* LinkMap::find(std::string_view key) const {
  const std::size_t i = entryOf(entries_, key);
  return i < entries_.size() ? entries_[i].second : nullptr;
}


FieldData* LinkMap::find(std::string_view form, std::string_view field) const {
  for (const auto& [k, f] : entries_)
    if (linkkeys::keyOf(k, form, field)) return f;
  return nullptr;
}

void LinkMap::put(std::string_view key, FieldData* f) {
  if (const std::size_t i = entryOf(entries_, key); i < entries_.size())
    at(i).second = f;
  else
    append(std::string(key), f);
}

void LinkMap::put(std::string&& key, FieldData* f) {
  if (const std::size_t i = entryOf(entries_, key); i < entries_.size())
    at(i).second = f;
  else
    append(std::move(key), f);
}

void LinkMap::append(std::string&& key, FieldData* f) {
  // A field's links are mostly a handful: room for four from the first.
  if (entries_.capacity() == 0) entries_.reserve(4);
  entries_.emplace_back(std::move(key), f);
  ++edits_;
}

bool LinkMap::remove(std::string_view key) {
  const std::size_t i = entryOf(entries_, key);
  if (i == entries_.size()) return false;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
  ++edits_;
  if (i < notes_.size()) notes_.erase(notes_.begin() + static_cast<std::ptrdiff_t>(i));
  return true;
}

// ---- FieldData

FieldData::FieldData(FormData* parentCopy, std::string name, int type, int subType)
    : parent(parentCopy), fieldName(std::move(name)), fieldType(type), fieldSubType(subType) {}

// Read on every store and every recomputation: spelled out so it inlines here.
Engine& FieldData::engine() const { return *parent->parent->parent->engine; }

std::string FieldData::formFieldKey() const { return parent->formName() + "+" + fieldName; }

int FieldData::compare(const FieldData& other) const {
  const int c = formFieldKey().compare(other.formFieldKey());
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

std::pair<std::string, int> chartRowOf(std::string_view name) {
  if (name.size() >= 2 && isNumeric(name.substr(name.size() - 2)))
    return {std::string(name.substr(0, name.size() - 2)), leadingInt(name.substr(name.size() - 2))};
  if (name.empty()) return {std::string(), 0};
  return {std::string(name.substr(0, name.size() - 1)), leadingInt(name.substr(name.size() - 1))};
}

Value FieldData::fieldValue() const {
  // A shared amount reads as the full amount its text keeps.
  if (!isNumericType(fieldType) || isShareApplied()) return Value::str(value);
  return Value::number(numValue);
}

Value FieldData::fieldRoundValue() const {
  if (!isNumericType(fieldType)) return Value::str(value);
  return Value::number(fieldType == FT_MONEY ? roundValue : numValue);
}

bool FieldData::validate() { return validate_call(engine(), *this); }

void FieldData::store(std::string_view text, const double* textNumber, const FixedUnits* fixed) {
  const Engine& e = engine();
  StoreInput in;
  in.fieldType = fieldType;
  in.subType = fieldSubType;
  in.decimals = fieldDec;
  in.text = text;
  if (isShareApplied()) {
    const FieldData* share = parent->field("percentage_internal");
    in.share = share ? share->numValue : 0.0;
  }
  in.noAutoClear = noAutoClear;
  in.clearing = e.clearing;
  in.oldNumValue = numValue;
  in.oldRoundValue = roundValue;
  in.typed = e.typedField == this;
  in.textNumber = textNumber;
  in.fixed = fixed;
  // Written over the field's own strings, their buffers reused; the text may be one of them.
  storeText(in, e.fmt, value, dispValue, numValue, roundValue);
  fmtGeneration_ = e.fmt.generation();
  copysums::forgetField(*this);
}

void FieldData::setFieldValue(std::string_view text) {
  // The text is only read by the store, before the field's own texts change:
  // it may be one of them.
  if (onBigStack())
    storeAndPropagate(text);
  else  // falls back to this stack when no big stack can be had; never back here
    runOnBigStack([&] { storeAndPropagate(text); });
  // What a new copy shows here is what its starting values stored last.
  if (parent && parent->givingStartingValues) startFilled = !dispValue.empty();
}

bool FieldData::resultKeepsField(std::string_view text, double textNumber, const FixedUnits* fixed) const {
  // Only an amount of two decimals, of no share, its own display rule or
  // kept text, stores a result's text as it is with its number rounded to the
  // cent twice: any other store may change what it does not compare here.
  if (fieldType != FT_MONEY || fieldDec != 2 || noAutoClear || fieldSubType == ST_SHARE ||
      fieldSubType == ST_SHARE_NEGATIVE || fieldSubType == ST_OWN_DECIMALS)
    return false;
  const Engine& e = engine();
  // Outside a chain the store opens one (status line, the other return's
  // rounds); a change held back by a stopped chain goes on with any store.
  if (e.counter < 1 || !e.pendingSet_.empty() || e.typedField == this) return false;
  // The display was made by the separators of the last store.
  if (fmtGeneration_ != e.fmt.generation() || !e.fmt.resultTextsPlain()) return false;
  if (fixed ? !value.holdsFixed(*fixed) : value != text) return false;
  const double n = roundHalfAway(textNumber, 2);
  const auto bits = [](double d) { return std::bit_cast<std::uint64_t>(d); };
  return bits(numValue) == bits(n) && bits(roundValue) == bits(n);
}

namespace {
// "inf", "-inf", "nan": what "%f" makes of a figure that is no number.
bool noNumberText(std::string_view text) { return !text.empty() && (text.back() == 'f' || text.back() == 'n'); }
}  // namespace

void FieldData::setResultText(std::string_view text) {
  // Entries are bounded so that no figure overflows; one that still does (a
  // division by zero) is no figure, and no document may carry it.
  if (keepsResultMillionths(fieldType) && noNumberText(text)) text = "0";
  // A text the amount holds as it is has neither "$" nor a group separator
  // taken out: it reads as its own leading number.
  if (resultKeepsField(text, leadingNumber(text), nullptr)) return;
  setFieldValue(text);
}

void FieldData::setResult(double v) {
  if (!std::isfinite(v)) v = 0;  // as setResultText: no document carries inf or nan
  double readBack = 0;
  // An amount, number or percent keeps its "%f" text as the millionths it
  // shows, made when read; any other result makes its text now, on the stack.
  FixedUnits units;
  if (keepsResultMillionths(fieldType)) {
    if (fixedUnitsOf(v, units, readBack)) {
      if (!resultKeepsField({}, readBack, &units)) storeResult({}, readBack, &units);
      return;
    }
  }
  const NumberText t = formatFText(v, readBack);
  if (!resultKeepsField(t.view(), readBack, nullptr)) storeResult(t.view(), readBack, nullptr);
}

void FieldData::storeResult(std::string_view text, double textNumber, const FixedUnits* fixed) {
  if (onBigStack()) {
    storeAndPropagate(text, &textNumber, fixed);
    return;
  }
  runOnBigStack([&] { storeAndPropagate(text, &textNumber, fixed); });
}

void FieldData::storeAndPropagate(std::string_view given, const double* textNumber, const FixedUnits* fixed) {
  Engine& e = engine();
  e.counter++;
  // "Calculating..." once the change reaches another field.
  if (e.counter == 1) e.beginChain(false);
  e.storePath_.push_back(this);
  // A new value is a new entry or a result: no hold stands over it.
  setHeldEntry(*this, {});

  const bool numeric = isNumericType(fieldType);
  const double oldNum = numValue;
  // Only the old texts a comparison below reads are kept: a number compares
  // by its amount, and by its display only when it is never cleared.
  std::string oldValue;
  std::string oldDisp;
  if (!numeric) oldValue = value;
  if (numeric && noAutoClear) oldDisp = dispValue;
  store(given, textNumber, fixed);

  if (e.calculation_inited) {
    // A change a stopped chain kept from the destinations goes on with this store.
    const bool pending = e.takePending(this);
    const bool valueChanged = changedFrom(oldValue, oldNum);
    if (valueChanged) ++e.changeCount;
    const bool propagates = valueChanged || noAutoClear || pending;
    if (propagates) e.announceChain();
    if (propagates && e.deferring_) {
      e.deferChange(this);
    } else if (propagates) {
      if (!e.propagationStopped_ && e.counter > Engine::nestingCap()) {
        // A loop of links whose values never settle: stop here and let the
        // whole change unwind without starting new chains, which could each
        // run to the cap again.
        std::cerr << "qbl: calculation stopped at " << parent->formName() << "+" << fieldName << " after "
                  << e.counter << " nested changes\n";
        e.stopChain(*this);
      }
      if (e.propagationStopped_)
        e.addPending(this);
      else
        propagate();
    }
  }

  if (e.initDone) {
    const bool changed = numeric ? numValue != oldNum || (noAutoClear && dispValue != oldDisp) : value != oldValue;
    if (changed) {
      Taxpayer& t = parent->taxpayer();
      t.returnReviewed = false;
      t.reviewDone = false;
      t.barcodeReviewDone = false;
    }
  }

  e.storePath_.pop_back();
  // The outermost store carries the change into the other return.
  if (e.counter == 1) e.settleOutermost();
  e.counter--;
  if (e.counter == 0) e.endChain();
}

namespace {

// Whether a child copy's field reads the changed field's namesake in another
// parent copy (its own parent) and not the changed field itself: the child
// reads only its own parent, so the change does not reach it.
bool readsOtherParentOnly(const FieldData& f, const FieldData& changed) {
  bool otherParent = false;
  for (const auto& [key, src] : f.calculationLocal.srcField) {
    if (src == &changed) return false;
    if (src && src->parent != changed.parent && src->parent->parent == changed.parent->parent &&
        src->fieldName == changed.fieldName && std::string_view(key).starts_with("parent+"))
      otherParent = true;
  }
  return otherParent;
}

LinkMap::Note destinationNote(std::string_view key, FieldData& d) {
  const FormBase& t = *d.parent->parent;
  LinkMap::Note n;
  n.field = &d;
  n.copy = d.parent;
  unsigned k = 0;
  if (key.find('+') != std::string_view::npos) k |= LinkMap::Note::kNamesForm;
  if (t.isTwin()) k |= LinkMap::Note::kTwin;
  if (t.residentProvincial()) k |= LinkMap::Note::kProvince;
  if (t.isChildType()) k |= LinkMap::Note::kChild;
  n.kind = static_cast<std::uint8_t>(k);
  return n;
}

}  // namespace

template <class Visit, class FanOut>
void FieldData::forEachDestination(Visit&& visit, FanOut&& fanOut) {
  if (!calculation) return;
  Engine& e = engine();
  const FormBase& ownType = *parent->parent;
  const Taxpayer* own = ownType.parent;
  // A link that names its own form type on a form of many copies reads every
  // copy (totals each copy shows) and fans out below.
  const bool totalsOverCopies = ownType.formMultiFormData && !ownType.copiesStandAlone;
  const LinkMap& dests = calculation->destField;
  // Judged once, when a destination on the field's own copy first asks.
  std::optional<bool> computes;
  const auto ownComputes = [&] {
    if (!computes) computes = e.formVisible(ownType) || e.provincialFormActive(ownType);
    return *computes;
  };
  // Destinations may be added while we walk (a form switched on mid-chain): index, don't iterate.
  for (std::size_t i = 0; i < dests.size(); ++i) {
    FieldData* d = dests.at(i).second;
    if (!d) continue;
    // A copy: a visit may walk this map again and move the notes.
    LinkMap::Note n = dests.note(i);
    if (n.field != d) dests.note(i) = n = destinationNote(dests.at(i).first, *d);
    const unsigned kind = n.kind;
    if (n.copy == parent && !(totalsOverCopies && (kind & LinkMap::Note::kNamesForm))) {
      // A resident form that does not compute now keeps its results empty
      // whatever its own fields take (starting values given again, a file's
      // entries), as a program just started holds it.
      if ((kind & LinkMap::Note::kProvince) && !ownComputes())
        e.passAside(*d);
      else
        visit(d, false);
      continue;
    }
    FormBase& t = *n.copy->parent;
    const bool otherReturn = t.parent != own;
    if (kind & LinkMap::Note::kTwin) {
      if (!e.twinsLive(t)) {
        if (!t.formMultiFormData) e.markStale(*d);
        else
          for (int c = 0; c < t.copyCount(); ++c)
            if (FieldData* f = t.copy(c)->field(d->fieldName)) e.markStale(*f);
        continue;
      }
      // Computed again: what was left behind first, as its rules read their own lines directly.
      e.bringUpToDate(t);
    }
    if (kind & LinkMap::Note::kProvince) {
      // A form in use is computed whatever its jurisdiction, as a full
      // recompute does.
      if (e.formVisible(t) || e.provincialFormActive(t))
        visit(d, otherReturn);
      else
        e.passAside(*d);
    } else if (t.formMultiFormData) {
      const std::string& name = d->fieldName;
      // The other copies of a stand-alone form read their own, unchanged
      // fields: recomputing them would give the same values.
      // A link without a form name ties each copy to its own fields.
      if (t.copiesStandAlone && &t == &ownType && !(kind & LinkMap::Note::kNamesForm)) {
        if (FieldData* f = parent->field(name)) visit(f, otherReturn);
        continue;
      }
      const bool child = (kind & LinkMap::Note::kChild) != 0;
      if (!child && !fanOut(t, name)) continue;
      for (int c = 0; c < t.copyCount(); ++c) {
        FieldData* f = t.copy(c)->field(name);
        if (!f || (child && readsOtherParentOnly(*f, *this))) continue;
        visit(f, otherReturn);
      }
    } else {
      visit(d, otherReturn);
    }
  }
}

void FieldData::propagate() {
  Engine& e = engine();
  // Spouse cycles pass amounts back and forth until they settle: queued, each
  // round starts afresh instead of nesting inside the last.
  forEachDestination(
      [&e](FieldData* f, bool otherReturn) {
        if (otherReturn)
          e.queueOtherReturn(f);
        else
          f->calculate();
      },
      [](const FormBase&, const std::string&) { return true; });
}

void FieldData::propagateOutside(bool otherReturnOnly) {
  Engine& e = engine();
  const FormBase* own = parent->parent;
  forEachDestination(
      [&e, own, otherReturnOnly](FieldData* f, bool otherReturn) {
        if (f->parent->parent == own || (otherReturnOnly && !otherReturn)) return;
        if (otherReturn)
          e.queueOtherReturn(f);
        else
          f->calculate();
      },
      [](const FormBase&, const std::string&) { return true; });
}

void Engine::flushDeferred() {
  std::vector<FieldData*> changed;
  std::vector<FieldData*> round;
  int rounds = 0;
  while (!deferred_.empty()) {
    if (++rounds > kMaxRounds) {
      stopRounds(*deferred_.front(), "");
      // Held back as a stopped edit's are: print and e-file ask before they act.
      for (FieldData* f : deferred_) {
        f->deferredChanged_ = false;
        addPending(f);
      }
      deferred_.clear();
      reportStopped(!quietStop_);
      break;
    }
    changed.swap(deferred_);
    deferred_.clear();
    round.clear();
    // A field every copy computes is gathered from all copies once a round,
    // however many copies changed a source of it.
    std::set<std::pair<const FormBase*, std::string_view>> fannedOut;
    for (FieldData* f : changed) {
      f->deferredChanged_ = false;
      f->forEachDestination(
          [&round](FieldData* d, bool) {
            if (d->deferredDest_) return;
            d->deferredDest_ = true;
            round.push_back(d);
          },
          [&fannedOut](const FormBase& t, const std::string& name) {
            return fannedOut.emplace(&t, name).second;
          });
    }
    for (FieldData* d : round) {
      d->deferredDest_ = false;
      d->calculate();
    }
  }
  deferring_ = false;
  changeSettled();
}

void FieldData::resolveCalc() {
  calcResolved_ = true;
  const CalcTable& table = parent->calcTable();
  if (inChart) {
    auto [prefix, row] = chartRowOf(fieldName);
    chartRow_ = row;
    if (const CalcEntry* c = table.find(prefix + "_cal")) rowFn_ = c->row;
  } else {
    if (const CalcEntry* c = table.find(fieldName + "_cal")) calcFn_ = c->fn;
  }
}

void FieldData::calculate() {
  Engine& e = engine();
  ++e.calcCount;
  typedOver = false;
  setHeldEntry(*this, {});
  if (isShareApplied()) {
    // No method: store the full amount again so the current share applies.
    // The value text, not the display, so a comma-decimal display loses no cents.
    setFieldValue(value);
    return;
  }
  CalcFieldGuard guard(e.currCalculationField, this);
  if (spouse_field && (e.taxpayerNumber == 1 || e.clearing)) return;
  if (!calcResolved_) resolveCalc();
  if (inChart) {
    if (rowFn_) rowFn_(*parent, chartRow_);
  } else if (calcFn_) {
    calcFn_(*parent);
  }
}

void FieldData::invoke_remote(std::string_view methodName, int row) {
  if (const CalcEntry* c = parent->calcTable().find(methodName); c && c->row) c->row(*parent, row);
}

}  // namespace qbl
