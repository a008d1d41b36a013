#include "engine/fielddata.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <set>
#include <string>
#include <string_view>

#include "engine/bigstack.h"
#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/jurisdiction.h"
#include "engine/linkkeys.h"
#include "engine/taxpayer.h"
#include "engine/validate.h"

namespace qbl {

// ---- LinkMap

namespace {
// The entry of that key; the size when none.
std::size_t entryOf(const std::vector<LinkMap::Entry>& entries, std::string_view key) {
  std::size_t i = 0;
  while (i < entries.size() && !linkkeys::sameKey(entries[i].first, key)) ++i;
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
}

bool LinkMap::remove(std::string_view key) {
  const std::size_t i = entryOf(entries_, key);
  if (i == entries_.size()) return false;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
  if (i < notes_.size()) notes_.erase(notes_.begin() + static_cast<std::ptrdiff_t>(i));
  return true;
}

// ---- FieldData

FieldData::FieldData(FormData* parentCopy, std::string name, int type, int subType)
    : parent(parentCopy), fieldType(type), fieldSubType(subType), fieldName(std::move(name)) {}

// Read on every store and every recomputation: spelled out so it inlines here.
Engine& FieldData::engine() const { return *parent->parent->parent->engine; }

std::string FieldData::formFieldKey() const { return parent->formName() + "+" + fieldName; }

int FieldData::compare(const FieldData& other) const {
  const int c = formFieldKey().compare(other.formFieldKey());
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

namespace {
// The entry of that key, looking first at the one after `hint` and on round
// the list; the size when none. Keys are unique, so it finds what find does.
[[gnu::noinline]] std::size_t searchFrom(const LinkMap& links, std::size_t hint, std::string_view form,
                                         std::string_view field) {
  const std::size_t n = links.size();
  std::size_t i = hint + 1;
  for (std::size_t seen = 0; seen < n; ++seen, ++i) {
    if (i >= n) i = 0;
    if (linkkeys::keyOf(links.at(i).first, form, field)) return i;
  }
  return n;
}
}  // namespace

// A read the run's last order did not foresee: searches, and learns the
// entry found (or kNoEntry) for the next run at this point of it. Outside a
// run nothing is learned, and past the longest run kept nothing more. Out of
// line, so the read that was foreseen stays a few instructions.
[[gnu::noinline]] std::size_t FieldData::searchAndLearn(std::string_view form, std::string_view field) const {
  const LinkMap& links = calculationLocal.srcField;
  const std::size_t found = searchFrom(links, readHint_, form, field);
  const bool indexed = found < links.size() && found < kNoEntry;
  if (indexed) readHint_ = static_cast<std::uint16_t>(found);
  if (readAt_ != kNotReading && readAt_ < kMaxLearnedReads) {
    const auto entry = static_cast<std::uint16_t>(indexed ? found : kNoEntry);
    if (readAt_ < readOrder_.size())
      readOrder_[readAt_] = entry;
    else if (readAt_ == readOrder_.size())
      readOrder_.push_back(entry);
    ++readAt_;
  }
  return found;
}

std::pair<std::string, int> chartRowOf(std::string_view name) {
  if (name.size() >= 2 && isNumeric(name.substr(name.size() - 2)))
    return {std::string(name.substr(0, name.size() - 2)), leadingInt(name.substr(name.size() - 2))};
  if (name.empty()) return {std::string(), 0};
  return {std::string(name.substr(0, name.size() - 1)), leadingInt(name.substr(name.size() - 1))};
}

Value FieldData::fieldValue() const {
  switch (fieldType) {
    case FT_MONEY:
      return isShareApplied() ? Value::str(value) : Value::number(numValue);
    case FT_NUMBER:
    case FT_PERCENT:
    case FT_YEAR:
    case FT_YEAR2:
    case FT_MONTH:
    case FT_DAY:
      return Value::number(numValue);
    default:
      return Value::str(value);
  }
}

Value FieldData::fieldRoundValue() const {
  switch (fieldType) {
    case FT_MONEY:
      return Value::number(roundValue);
    case FT_NUMBER:
    case FT_PERCENT:
    case FT_YEAR:
    case FT_YEAR2:
    case FT_MONTH:
    case FT_DAY:
      return Value::number(numValue);
    default:
      return Value::str(value);
  }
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
}

void FieldData::setFieldValue(std::string_view text) {
  // The text is only read by the store, before the field's own texts change:
  // it may be one of them.
  if (onBigStack()) {
    storeAndPropagate(text);
    return;
  }
  // Falls back to this stack when no big stack can be had; never back here.
  runOnBigStack([&] { storeAndPropagate(text); });
}

// Inline in the two below: every recomputation of an amount that gives the
// amount it holds ends here.
[[gnu::always_inline]] inline bool FieldData::storeKeepsAmount(double textNumber) const {
  const Engine& e = engine();
  // Outside a chain the store opens one (status line, the other return's
  // rounds); a change held back by a stopped chain goes on with any store.
  if (e.counter < 1 || !e.pendingSet_.empty() || e.typedField == this) return false;
  if (fmtGeneration_ != e.fmt.generation()) return false;
  if (!e.fmt.resultTextsPlain()) return false;
  const double n = roundHalfAway(textNumber, 2);
  const auto bits = [](double d) { return std::bit_cast<std::uint64_t>(d); };
  return bits(numValue) == bits(n) && bits(roundValue) == bits(n);
}

bool FieldData::resultKeepsField(std::string_view text, double textNumber) const {
  // An amount of two decimals as storeText keeps a result's own text: the
  // text, its number rounded to the cent twice, and the display of that
  // number (empty for 0) by the same separators.
  return plainAmount() && value == text && storeKeepsAmount(textNumber);
}

bool FieldData::textResultKeepsField(std::string_view text) const {
  // A pending value is a result's millionths, not worth making to compare.
  if (!plainAmount() || value.pending() || value.str() != text) return false;
  // A text the amount holds as it is has neither "$" nor a group separator
  // taken out: it reads as its own leading number.
  return storeKeepsAmount(leadingNumber(text));
}

void FieldData::setResultText(std::string_view text) {
  if (textResultKeepsField(text)) return;
  setFieldValue(text);
}

void FieldData::setResult(double v) {
  double readBack = 0;
  // An amount, number or percent keeps its "%f" text as the millionths it
  // shows, made when read; any other result makes its text now, on the stack.
  FixedUnits units;
  const bool numeric = fieldType == FT_MONEY || fieldType == FT_NUMBER || fieldType == FT_PERCENT;
  if (numeric && fixedUnitsOf(v, units, readBack)) {
    // Most recomputations in a chain give the amount the field holds: nothing
    // to store, count or carry on.
    if (plainAmount() && value.holdsFixed(units) && storeKeepsAmount(readBack)) return;
    storeResult({}, readBack, &units);
    return;
  }
  const NumberText t = formatFText(v, readBack);
  if (resultKeepsField(t.view(), readBack)) return;
  storeResult(t.view(), readBack, nullptr);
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
  if (e.counter == 1) e.beginChain();
  e.storePath_.push_back(this);

  bool numeric;
  switch (fieldType) {
    case FT_MONEY:
    case FT_NUMBER:
    case FT_PERCENT:
    case FT_YEAR:
    case FT_YEAR2:
    case FT_MONTH:
    case FT_DAY:
      numeric = true;
      break;
    default:
      numeric = false;
  }
  const double oldNum = numValue;
  // Only the old texts a comparison below reads are kept: a number compares
  // by its amount, and by its display only when it is never cleared.
  std::string oldValue;
  std::string oldDisp;
  if (!numeric) oldValue = value;
  if (numeric && noAutoClear) oldDisp = dispValue;
  if (fixed && textNumber && plainAmount() && e.typedField != this && e.fmt.resultTextsPlain()) {
    storeResultAmount(*fixed, *textNumber, e.fmt, value, dispValue, numValue, roundValue);
    fmtGeneration_ = e.fmt.generation();
  } else {
    store(given, textNumber, fixed);
  }

  if (e.calculation_inited) {
    // A change a stopped chain kept from the destinations goes on with this store.
    const bool pending = e.takePending(this);
    const bool valueChanged = changedFrom(oldValue, oldNum);
    if (valueChanged) ++e.changeCount;
    const bool propagates = valueChanged || noAutoClear || pending;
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

// "MJ", the multiple-jurisdiction code and the twins' suffix, without a
// call to measure the literal for every destination.
bool isMJ(std::string_view s) { return s.size() == 2 && s[0] == 'M' && s[1] == 'J'; }
bool endsInMJ(std::string_view s) { return s.size() >= 2 && isMJ(s.substr(s.size() - 2)); }

// The names on "T2203" of each jurisdiction's income, found by a
// destination's place in the table: no string is built per destination.
struct AllocationNames {
  std::string_view line;  // its column-4 line; empty for none
  std::string column2;    // "column2_XX"
};
constexpr std::size_t kPlaces = kJurisdictionIds.size() + 1;  // and income outside Canada
constexpr std::uint8_t kNoPlace = UINT8_MAX;

const std::array<AllocationNames, kPlaces>& allocationNames() {
  static const std::array<AllocationNames, kPlaces> names = [] {
    std::array<AllocationNames, kPlaces> n;
    for (std::size_t i = 0; i < kJurisdictionIds.size(); ++i)
      n[i] = {kJurisdictionIds[i].t2203Line, "column2_" + std::string(kJurisdictionIds[i].code)};
    n[kPlaces - 1] = {kOutsideCanadaLine, "column2_" + std::string(kOutsideCanada)};
    return n;
  }();
  return names;
}

// A form's place among the allocation names, by its code; kNoPlace for any other.
std::uint8_t placeOf(std::string_view code) {
  if (code == kOutsideCanada) return kPlaces - 1;
  const JurisdictionId* j = jurisdictionId(code);
  return j ? static_cast<std::uint8_t>(j - kJurisdictionIds.data()) : kNoPlace;
}

// Whether a provincial destination is computed now, as the engine judges it,
// with the two "ID" fields the answer mostly rests on found once per
// propagation: a change reaches many provinces' forms, and each would look
// them up by name again. Their values are read afresh for every destination.
class ProvinceTest {
 public:
  explicit ProvinceTest(Engine& e) : e_(e) {}
  // The twins are computed while either return of the couple files in
  // several jurisdictions: the other forms of both returns then read them (a
  // spouse's schedule reads this return's twin, T2203's sections read every
  // jurisdiction's). Otherwise only the twins read one another, and they are
  // left behind until read.
  bool twinActive(const FormBase& form) {
    if (e_.clearing) return true;
    const int own = form.parent->index;
    if (own < 0 || own > 1) return true;
    for (int ret = 0; ret < 2; ++ret) {
      if (ret != own && e_.taxpayerNumber != 2) continue;
      const Facts* f = factsOfReturn(ret);
      if (!f || isMJ(f->selfEmploy->value)) return true;
    }
    return false;
  }
  bool active(const FormBase& form, std::uint8_t place) {
    // A form or field the engine would miss or read another way: its own test.
    Facts* f = factsOf(form);
    if (!f) return e_.provincialFormActive(form);
    const std::string_view prefix = prefixOf(form);
    if (prefix == f->province->value) return true;
    return isMJ(f->selfEmploy->value) && allocated(*f, prefix, place);
  }

 private:
  // A jurisdiction's two T2203 fields, found once a walk while the copy and
  // its names stay as they were: a change reaches many forms of each province.
  struct PlaceFields {
    const FormData* copy;
    std::uint64_t changes;
    const FieldData* line;
    const FieldData* column2;
  };
  struct Facts {
    bool looked = false;
    const FormBase* id = nullptr;
    const FieldData* province = nullptr;
    const FieldData* selfEmploy = nullptr;
    const FormBase* t2203 = nullptr;
    std::uint32_t placesFound = 0;              // a bit per place
    std::array<PlaceFields, kPlaces> places;  // left unset until found
  };
  // The rest of the engine's test, with T2203 found once: income on the
  // jurisdiction's column-4 line, or a column-2 entry that shows (an entry
  // of 0 counts). An unbuilt T2203 has no income on any line.
  static bool allocated(Facts& f, std::string_view prefix, std::uint8_t place) {
    const FormBase* t = f.t2203;
    const FormData* c = t ? t->copy(0) : nullptr;
    if (!c) return false;
    if (place == kNoPlace) return allocatedOther(*c, prefix);
    const PlaceFields& p = placeFields(f, *c, place);
    const AllocationNames& names = allocationNames()[place];
    if (!t->internalField) {
      // A name the copy lacks is looked up again, for the source test to see.
      const FieldData* amount = p.line ? p.line : c->field(names.line);
      if (amount && amount->fieldValue().asNumber() != 0) return true;
    }
    const FieldData* entry = p.column2 ? p.column2 : c->field(names.column2);
    return entry && !entry->dispValue.empty();
  }
  static const PlaceFields& placeFields(Facts& f, const FormData& c, std::uint8_t place) {
    PlaceFields& p = f.places[place];
    const std::uint32_t bit = 1u << place;
    if (!(f.placesFound & bit) || p.copy != &c || p.changes != c.fieldDatas.changes()) {
      const AllocationNames& names = allocationNames()[place];
      p = {&c, c.fieldDatas.changes(), c.fieldDatas.find(names.line), c.fieldDatas.find(names.column2)};
      f.placesFound |= bit;
    }
    return p;
  }
  // A form whose first two letters are no jurisdiction's code: no line, and
  // a column-2 name no table holds.
  static bool allocatedOther(const FormData& c, std::string_view prefix) {
    const FieldData* entry = c.field("column2_" + std::string(prefix));
    return entry && !entry->dispValue.empty();
  }
  static const FieldData* textField(const FormData* c, std::string_view name) {
    const FieldData* f = c ? c->fieldDatas.find(name) : nullptr;
    return f && f->fieldType == FT_TEXT ? f : nullptr;
  }
  static std::string_view prefixOf(const FormBase& form) { return std::string_view(form.formName).substr(0, 2); }
  // The return's facts, found once; none while clearing or where the engine
  // would read them another way.
  Facts* factsOf(const FormBase& form) {
    if (e_.clearing) return nullptr;
    const int ret = form.parent->index;
    if (ret < 0 || ret > 1) return nullptr;
    return factsOfReturn(ret);
  }
  Facts* factsOfReturn(int ret) {
    Facts& f = facts_[static_cast<std::size_t>(ret)];
    if (!f.looked) look(f, ret);
    if (!f.id || !f.province || !f.selfEmploy || f.id->internalField) return nullptr;
    return &f;
  }
  void look(Facts& f, int ret) {
    f.looked = true;
    f.id = e_.tp(ret).allForms.findAsIs("ID");
    const FormData* c = f.id ? f.id->copy(0) : nullptr;
    f.province = textField(c, "dec31_province_internal");
    f.selfEmploy = textField(c, "self_employ_province");
    f.t2203 = e_.tp(ret).allForms.findAsIs("T2203");
  }
  Engine& e_;
  std::array<Facts, 2> facts_;
};

// What a destination is, worked out once per link: it rests on the link's
// key and the field's form type, its name and kind, which stay as they are
// while the link holds the field. Whether the type has many copies, and
// whether they stand alone, is read afresh.
enum DestKind : std::uint8_t {
  DK_NAMES_FORM = 1u << 0,  // the key is "form+field"
  DK_PROVINCE = 1u << 1,    // a provincial form
  DK_TWIN = 1u << 2,        // a provincial form's multiple-jurisdiction twin
  DK_CHILD = 1u << 3,       // a child form
};

LinkMap::Note destinationNote(std::string_view key, FieldData& d) {
  const FormBase& t = *d.parent->parent;
  LinkMap::Note n;
  n.field = &d;
  n.copy = d.parent;
  unsigned k = 0;
  if (key.find('+') != std::string_view::npos) k |= DK_NAMES_FORM;
  if (t.formType.size() == 1 && t.formType[0] == 'P') {
    k |= endsInMJ(t.formName) ? DK_TWIN : DK_PROVINCE;
    n.place = placeOf(std::string_view(t.formName).substr(0, 2));
  }
  if (t.isChildType()) k |= DK_CHILD;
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
  ProvinceTest provinceTest(e);
  const LinkMap& dests = calculation->destField;
  // Destinations may be added while we walk (a form switched on mid-chain): index, don't iterate.
  for (std::size_t i = 0; i < dests.size(); ++i) {
    FieldData* d = dests.at(i).second;
    if (!d) continue;
    // A copy: a visit may walk this map again and move the notes.
    LinkMap::Note n = dests.note(i);
    if (n.field != d) dests.note(i) = n = destinationNote(dests.at(i).first, *d);
    const unsigned kind = n.kind;
    if (n.copy == parent && !(totalsOverCopies && (kind & DK_NAMES_FORM))) {
      visit(d, false);
      continue;
    }
    FormBase& t = *n.copy->parent;
    const bool otherReturn = t.parent != own;
    if (kind & DK_TWIN) {
      if (!provinceTest.twinActive(t)) {
        if (!t.formMultiFormData) e.markStale(*d);
        else
          for (int c = 0; c < t.copyCount(); ++c)
            if (FieldData* f = t.copy(c)->field(d->fieldName)) e.markStale(*f);
        continue;
      }
      // Computed again: what was left behind first, as its rules read their own lines directly.
      e.bringUpToDate(t);
    }
    if (kind & DK_PROVINCE) {
      if (provinceTest.active(t, n.place)) visit(d, otherReturn);
    } else if (t.formMultiFormData) {
      const std::string& name = d->fieldName;
      // The other copies of a stand-alone form read their own, unchanged
      // fields: recomputing them would give the same values.
      // A link without a form name ties each copy to its own fields.
      if (t.copiesStandAlone && &t == &ownType && !(kind & DK_NAMES_FORM)) {
        if (FieldData* f = parent->field(name)) visit(f, otherReturn);
        continue;
      }
      const bool child = (kind & DK_CHILD) != 0;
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
  if (isShareApplied()) {
    // No method: store the full amount again so the current share applies.
    // The value text, not the display, so a comma-decimal display loses no cents.
    setFieldValue(value);
    return;
  }
  CalcFieldGuard guard(e.currCalculationField, this);
  if (spouse_field && (e.taxpayerNumber == 1 || e.clearing)) return;
  if (!calcResolved_) resolveCalc();
  // A run the result brings back to this field reads from the start; this
  // run goes on where it was.
  ValueGuard<std::uint16_t> reading(readAt_, 0);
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
