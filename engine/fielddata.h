// One typed field of one form copy, and its calculation links.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/fieldstore.h"
#include "engine/linkkeys.h"
#include "engine/numtext.h"

namespace qbl {

class Engine;
class FormData;
class FieldData;
struct FieldDef;

using CalcFn = void (*)(FormData&);
using RowCalcFn = void (*)(FormData&, int);

// A small insertion-ordered map of link keys to fields. Links refer to fields
// and own none of them.
class LinkMap {
 public:
  using Entry = std::pair<std::string, FieldData*>;
  FieldData* find(std::string_view key) const;
  // Key "form+field", or "field" when form is empty, matched without building it.
  FieldData* find(std::string_view form, std::string_view field) const;
  // Stores under the key, replacing an existing entry of that key.
  void put(std::string_view key, FieldData* f);
  void put(std::string&& key, FieldData* f);
  bool remove(std::string_view key);
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  const Entry& at(std::size_t i) const { return entries_[i]; }
  // An entry changed from outside loses its note.
  Entry& at(std::size_t i) {
    forget(i);
    return entries_[i];
  }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  // What a read or a walk worked out about an entry's field, kept while the
  // entry holds that field under that key: the field itself stays cold until
  // it is used.
  struct Note {
    FieldData* field = nullptr;  // the field it was worked out for; none yet
    FormData* copy = nullptr;    // the field's copy
    std::uint8_t kind = 0;
    std::uint8_t place = 0;
  };
  // The note of entry i, to read and to write.
  Note& note(std::size_t i) const {
    if (notes_.size() <= i) notes_.resize(entries_.size());
    return notes_[i];
  }

 private:
  void append(std::string&& key, FieldData* f);
  void forget(std::size_t i) {
    if (i < notes_.size()) notes_[i] = Note{};
  }
  std::vector<Entry> entries_;
  mutable std::vector<Note> notes_;  // by entry; none in a map never walked
};

// The links of one field: the sources a computed field reads, and the
// destinations to recompute when the field changes.
struct SrcFields {
  LinkMap srcField;
  LinkMap destField;
};

// The links a form type's copies share for one field name.
struct SharedLinks : SrcFields {
  explicit SharedLinks(std::string_view name) : fieldName(name) {}
  std::string fieldName;
};

class FieldData {
 public:
  FieldData(FormData* parent, std::string name, int type, int subType);

  // What every recomputation, store and source read touches comes first, so
  // that a field mostly costs one or two cache lines.
  double numValue = 0;
  double roundValue = 0;
  FormData* parent = nullptr;
  SrcFields* calculation = nullptr;  // destinations; shared by the copies except in child forms
  int fieldType = FT_TEXT;
  int fieldSubType = 0;
  int fieldDec = 0;
  bool noAutoClear = false;
  bool inChart = false;
  bool spouse_field = false;
  bool typedOver = false;  // holds an entry over its rule's result until the rule runs again

 private:
  friend class FormData;
  std::uint32_t fmtGeneration_ = 0;  // the formatter's generation at the last store
  // Where the running calculation is in its learned reads (below).
  mutable std::uint16_t readAt_ = kNotReading;
  // The source link the last read found: a calculation mostly reads its
  // sources in the order it declared them.
  mutable std::uint16_t readHint_ = 0;
  bool calcResolved_ = false;
  bool queued_ = false;  // waits in the engine's queue of other-return recomputations
  bool deferredChanged_ = false;  // changed while stores are deferred
  bool deferredDest_ = false;     // to recompute in this round of the deferred flush
  bool staleDest_ = false;        // a change reached it while its twin form was left behind
  int chartRow_ = 0;
  CalcFn calcFn_ = nullptr;
  RowCalcFn rowFn_ = nullptr;
  // A calculation reads its sources in the same order run after run: the
  // entries it found, in read order, let the next run check one key per read.
  // Outside a run of calculate() nothing is learned.
  mutable std::vector<std::uint16_t> readOrder_;

 public:
  LazyText value;      // a result's "%f" text is made when first read
  LazyText dispValue;  // a number's display too
  SrcFields calculationLocal;  // own sources (and a child copy's destinations)
  std::string fieldName;
  int valueType = 0;  // 2: declared with a starting value
  int pageNum = 0;
  bool enterable = false;  // computed, yet takes an entry
  std::string helpFile;
  const FieldDef* def = nullptr;  // printed label, line and page, when declared from a table

  // Stores a text by the field's type and pushes the change through the graph.
  void setFieldValue(std::string_view text);
  // Stores a calculation's result as its "%f" text.
  void setResult(double v);
  // Stores a calculation's result given as a text ("0" mostly).
  void setResultText(std::string_view text);
  // Recomputes the field by its copy's calculation method.
  void calculate();
  // Calls the row method `name` + ":" of the copy with the row number.
  void invoke_remote(std::string_view methodName, int row);

  Value fieldValue() const;
  Value fieldRoundValue() const;
  const std::string& fieldDispValue() const { return dispValue; }
  // Checks the engine's pending entered text for this field.
  bool validate();

  bool isComputed() const { return !calculationLocal.srcField.empty(); }
  // The form page shows the field read-only: computed (unless enterable) or
  // preset, except a spouse field, which takes an entry while the returns are single.
  bool readOnlyOnPage(bool jointReturns) const {
    return spouse_field ? jointReturns : (isComputed() && !enterable) || valueType == 2;
  }
  // Whether the value differs from an earlier one as a store counts a change:
  // a text by its text, other types by their amount.
  bool changedFrom(const std::string& oldValue, double oldNum) const {
    const bool textType = fieldType == FT_TEXT || fieldType >= FT_PARTNERSHIP;
    return (textType && value != oldValue) || (fieldType != FT_TEXT && numValue != oldNum);
  }
  bool isShareApplied() const {
    return fieldType == FT_MONEY && (fieldSubType == ST_SHARE || fieldSubType == ST_SHARE_NEGATIVE);
  }
  // "FORM+field", the key used by the field source list and compare().
  std::string formFieldKey() const;
  // Text order of the form-and-field keys: <0, 0, >0.
  int compare(const FieldData& other) const;

  Engine& engine() const;

 private:
  friend class Engine;
  // `fixed`: a result's "%f" text as its millionths, for text left empty.
  void store(std::string_view text, const double* textNumber = nullptr, const FixedUnits* fixed = nullptr);
  void storeAndPropagate(std::string_view given, const double* textNumber = nullptr,
                         const FixedUnits* fixed = nullptr);
  void propagate();
  // Calls visit(destination, inOtherReturn) for each field a change of this
  // one recomputes, as propagation would reach them. A field that every copy
  // of a form computes is visited in all copies unless fanOut(form, field)
  // answers false.
  template <class Visit, class FanOut>
  void forEachDestination(Visit&& visit, FanOut&& fanOut);
  void resolveCalc();
  // Whether storing a result's "%f" text (reading as textNumber), inside a
  // chain, would leave the field exactly as it is and so have nothing to
  // carry on.
  bool resultKeepsField(std::string_view text, double textNumber) const;
  // Stores a result's text or millionths and carries the change on.
  void storeResult(std::string_view text, double textNumber, const FixedUnits* fixed);
  bool textResultKeepsField(std::string_view text) const;
  // An amount of two decimals of no share and its own display rule.
  bool plainAmount() const {
    return fieldType == FT_MONEY && fieldDec == 2 && !noAutoClear && fieldSubType != ST_SHARE &&
           fieldSubType != ST_SHARE_NEGATIVE && fieldSubType != ST_OWN_DECIMALS;
  }
  // Whether a store in a chain, of a text the value already is and that reads
  // as textNumber, would leave the amount's numbers and display as they are.
  bool storeKeepsAmount(double textNumber) const;
  // The learned reads (readOrder_): readAt_ outside a run of calculate().
  static constexpr std::uint16_t kNotReading = UINT16_MAX;
  static constexpr std::uint16_t kNoEntry = UINT16_MAX;  // read a key it does not declare
  static constexpr std::size_t kMaxLearnedReads = 256;
  // The entry of the declared source of that key, or kNoSource; checks the
  // entry the run read at this point last time before it searches.
  static constexpr std::size_t kNoSource = SIZE_MAX;
  [[gnu::always_inline]] inline std::size_t readSource(std::string_view form, std::string_view field) const;
  // The number of the source this run reads at this point, when it is the
  // one read there last run and is read by its number; none otherwise, and
  // nothing learned or moved on. The source's type lies beside its number.
  [[gnu::always_inline]] inline const double* learnedNumber(std::string_view form, std::string_view field) const;
  std::size_t searchAndLearn(std::string_view form, std::string_view field) const;
};

// Inline: every source read of a calculation passes here, and most end here.
std::size_t FieldData::readSource(std::string_view form, std::string_view field) const {
  const LinkMap& links = calculationLocal.srcField;
  const std::size_t at = readAt_;
  // The entry this read found last run, confirmed by its key's text: a name
  // may be built at run time.
  if (at < readOrder_.size()) {
    if (const std::size_t i = readOrder_[at]; i < links.size() && linkkeys::keyOf(links.at(i).first, form, field)) {
      readAt_ = static_cast<std::uint16_t>(at + 1);
      return i;
    }
  }
  const std::size_t found = searchAndLearn(form, field);
  return found < links.size() ? found : kNoSource;
}

const double* FieldData::learnedNumber(std::string_view form, std::string_view field) const {
  const std::size_t at = readAt_;
  if (at >= readOrder_.size()) return nullptr;
  const LinkMap& links = calculationLocal.srcField;
  const std::size_t i = readOrder_[at];
  if (i >= links.size()) return nullptr;
  const LinkMap::Entry& link = links.at(i);
  const FieldData* src = link.second;
  if (!src || readsAsText(src->fieldType) || !linkkeys::keyOf(link.first, form, field)) return nullptr;
  readAt_ = static_cast<std::uint16_t>(at + 1);
  return &src->numValue;
}

// Splits a chart cell name into its row method prefix and row number
// ("chart1_col3A_line12" -> "chart1_col3A_line", 12).
std::pair<std::string, int> chartRowOf(std::string_view fieldName);

}  // namespace qbl
