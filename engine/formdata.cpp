#include "engine/formdata.h"

#include <algorithm>
#include <cctype>

#include "engine/copysums.h"
#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/jurisdiction.h"
#include "engine/jurisdictionfacts.h"
#include "engine/pairsums.h"
#include "engine/severaljurisdictions.h"
#include "engine/taxpayer.h"
#include "engine/valueguard.h"

namespace qbl {

// ---- CalcTable

CalcTable::CalcTable(std::initializer_list<CalcEntry> entries) {
  for (const CalcEntry& e : entries) byName_.emplace(e.name, e);
}

CalcTable::CalcTable(std::span<const CalcEntry> entries) {
  for (const CalcEntry& e : entries) byName_.emplace(e.name, e);
}

const CalcEntry* CalcTable::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}

// ---- FieldMap

FieldData* FieldMap::find(std::string_view name) const { return byName_.find(name); }

FieldData* FieldMap::put(std::unique_ptr<FieldData> f) {
  FieldData* raw = f.get();
  owned_.push_back(std::move(f));
  FieldData* old = byName_.put(raw);
  if (!old) {
    order_.push_back(raw);
    return raw;
  }
  // Declared again: the new field takes the old one's place.
  auto pos = std::find(order_.begin(), order_.end(), old);
  if (pos != order_.end()) *pos = raw;
  return raw;
}

void FieldMap::reserve(std::size_t n) {
  owned_.reserve(owned_.size() + n);
  order_.reserve(order_.size() + n);
  byName_.reserve(byName_.size() + n);
}

void FieldMap::clear() {
  // Fields stay owned: links may still refer to them.
  order_.clear();
  byName_.clear();
}

// ---- FormData

namespace {
std::size_t gLiveCopies = 0;
std::uint64_t gNextSerial = 1;
}  // namespace

FormData::FormData(FormBase& p) : serial(gNextSerial++), parent(&p) { ++gLiveCopies; }
FormData::~FormData() { --gLiveCopies; }
std::size_t FormData::liveCount() { return gLiveCopies; }

const CalcTable& FormData::calcTable() const {
  static const CalcTable empty;
  return empty;
}

const std::string& FormData::formName() const { return parent->formName; }
Taxpayer& FormData::taxpayer() const { return *parent->parent; }
// Read by every calculation reader: spelled out so it inlines here.
Engine& FormData::eng() const { return *parent->parent->engine; }
int FormData::copyIndex() const { return parent->indexOf(this); }

void FormData::add_fields() {
  hasChildForm = false;
  fields4ReFile.clear();
  spouse_fields4ReFile.clear();
  fieldDatas.clear();
  declareTable(FF_NONE);
}

void FormData::add_internal_fields() { declareTable(FF_INTERNAL); }

void FormData::declareTable(unsigned wantInternal) {
  const std::span<const FieldDef> table = fieldTable();
  if (wantInternal == FF_NONE) fieldDatas.reserve(table.size());
  for (const FieldDef& def : table) {
    if ((def.flags & FF_INTERNAL) == wantInternal) declare(def);
  }
}

FieldData* FormData::declare(const FieldDef& def) {
  pageNum = def.page;
  FieldData* f = new_field(def.name, def.type, def.subType, def.dec, def.start, (def.flags & FF_CHART) != 0,
                           (def.flags & FF_SPOUSE) != 0);
  f->def = &def;
  f->enterable = (def.flags & FF_ENTERABLE) != 0;
  return f;
}

FieldData* FormData::new_field(std::string_view name, int type, int subType, int dec, const char* start,
                               bool inChart, bool spouse) {
  auto owned = std::make_unique<FieldData>(this, std::string(name), type, subType);
  FieldData* f = owned.get();
  f->pageNum = pageNum;
  f->fieldDec = dec >= 0 ? dec : (type == FT_MONEY ? 2 : 0);
  f->inChart = inChart;
  f->spouse_field = spouse;
  if (spouse) spouseField = true;

  FormBase& t = *parent;
  const bool child = t.formType == "C" || t.isChildType();
  if (!child) {
    if (!t.calculationInited || t.internalField)
      f->calculation = t.calculation.renew(f->fieldName);
    else
      f->calculation = t.calculation.find(f->fieldName);
  }
  if (start) {
    f->setFieldValue(start);
    f->valueType = 2;
    f->startFilled = !f->dispValue.empty();
  }
  if (child) f->calculation = &f->calculationLocal;
  return fieldDatas.put(std::move(owned));
}

void FormData::emptyComputed() {
  for (std::size_t k = 0; k < fieldDatas.size(); ++k)
    if (FieldData* fd = fieldDatas.at(k); fd->isComputed() && !fd->dispValue.empty()) fd->setFieldValue("");
}

void FormData::startOver() {
  // What the preparer entered stays, over what the starting values give
  // again: the return file brings the copy back so. Results go.
  const bool single = eng().taxpayerNumber == 1;
  std::vector<std::pair<FieldData*, std::string>> entered;
  for (std::size_t k = 0; k < fieldDatas.size(); ++k) {
    FieldData* fd = fieldDatas.at(k);
    if (!fd->isComputed() || fd->typedOver || (fd->spouse_field && single))
      entered.emplace_back(fd, fd->value.str());
    else if (!fd->dispValue.empty())
      fd->setFieldValue("");
  }
  // A form never built has never had its starting values: start-up leaves
  // them out, and so does starting over.
  if (parent->internalField) return;
  giveStartingValues();
  for (const auto& [fd, text] : entered)
    if (fd->value != text) fd->setFieldValue(text);
}

void FormData::giveStartingValues() {
  ValueGuard<bool> giving(givingStartingValues, true);
  init_value();
}

// ---- readers for calculation methods

SourceWatch* sourceWatch = nullptr;

FieldData* FormData::sourceRead(std::string_view field, std::string_view form) const {
  Engine& e = eng();
  const FieldData* cf = e.currCalculationField;
  FieldData* src = cf ? cf->calculationLocal.srcField.find(form, field) : nullptr;
  if (sourceWatch) sourceWatch->read(cf, form, field, src != nullptr);
  // A form switched off gives nothing.
  if (src && e.switchedOff(*src->parent->parent, *cf)) src = nullptr;
  // T2203 reading its own lines needs no wake: the twins' changes reach it
  // before anything else reads it.
  if (src) e.bringUpToDate(*src->parent->parent, cf->parent->parent);
  return src;
}

Value FormData::fieldValue(std::string_view field, std::string_view form) const {
  const FieldData* src = sourceRead(field, form);
  if (!src) return Value::null();
  return readsAsText(src->fieldType) ? src->fieldValue() : Value::number(src->numValue);
}

double FormData::fv(std::string_view field, std::string_view form) const {
  const FieldData* src = sourceRead(field, form);
  if (!src) return 0;
  return readsAsText(src->fieldType) ? src->fieldValue().asNumber() : src->numValue;
}

namespace {
// The form type a sum, count or maximum goes over: named, or the calculation field's own.
// The read is shown to the source watch first.
const FormBase* readerForm(Engine& e, std::string_view form, std::string_view field) {
  const FieldData* cf = e.currCalculationField;
  if (sourceWatch) sourceWatch->read(cf, form, field, cf && cf->calculationLocal.srcField.find(form, field));
  if (!cf) return nullptr;
  FormBase* own = cf->parent->parent;
  FormBase* t = form.empty() ? own : cf->parent->taxpayer().allForms.findAsIs(form);
  // A form switched off gives nothing, summed or read one line at a time.
  if (t && e.switchedOff(*t, *cf)) return nullptr;
  if (t) e.bringUpToDate(*t, own);
  return t;
}
}  // namespace

namespace {
// The links every copy's field of that name shares, when they all do: what
// a figure over the copies is kept under for the rest of the chain.
const SrcFields* sharedLinks(const FormBase& t, std::string_view field) {
  return t.isChildType() ? nullptr : t.calculation.find(field);
}

// Goes over every copy's field of that name, as `each` reads it; the figure
// is kept for the rest of the chain when every copy shares the name's links.
template <class Each>
double overCopies(const Engine& e, const FormBase& t, std::string_view field, copysums::Kind kind, double start,
                  Each each) {
  const SrcFields* links = sharedLinks(t, field);
  double v = start;
  if (copysums::find(e, t, links, kind, v)) return v;
  v = start;
  bool shared = links != nullptr;
  for (const FormData* c : t.formDatas)
    if (const FieldData* f = c->field(field)) {
      v = each(v, *f);
      shared = shared && f->calculation == links;
    }
  if (shared) copysums::keep(e, t, links, kind, v);
  return v;
}
}  // namespace

double FormData::fieldSumValue(std::string_view field, std::string_view form) const {
  const FormBase* t = readerForm(eng(), form, field);
  if (!t) return 0;
  return overCopies(eng(), *t, field, copysums::Kind::Sum, 0.0,
                    [](double sum, const FieldData& f) { return sum + f.numValue; });
}

double FormData::fieldCountValue(std::string_view field, std::string_view form) const {
  const FormBase* t = readerForm(eng(), form, field);
  if (!t) return 0;
  return overCopies(eng(), *t, field, copysums::Kind::Count, 0.0,
                    [](double count, const FieldData& f) { return f.value.empty() ? count : count + 1; });
}

double FormData::fieldMaxValue(std::string_view field, std::string_view form) const {
  const FormBase* t = readerForm(eng(), form, field);
  if (!t) return 0;
  return overCopies(eng(), *t, field, copysums::Kind::Max, 0.0,
                    [](double best, const FieldData& f) { return std::max(best, f.numValue); });
}

double fieldSumOfPairs(const FormData& reader, std::string_view a, std::string_view b, std::string_view form,
                       double (*each)(double, double)) {
  const Engine& e = reader.eng();
  const FormBase* t = readerForm(reader.eng(), form, a);
  if (!t || !readerForm(reader.eng(), form, b)) return 0;
  const SrcFields* linksA = sharedLinks(*t, a);
  const SrcFields* linksB = sharedLinks(*t, b);
  double sum = 0;
  if (copysums::findPair(e, *t, linksA, linksB, each, sum)) return sum;
  sum = 0;
  bool shared = linksA && linksB;
  for (const FormData* c : t->formDatas) {
    const FieldData* x = c->field(a);
    const FieldData* y = c->field(b);
    if (x) sum += each(x->numValue, y ? y->numValue : 0);
    shared = shared && (!x || x->calculation == linksA) && (!y || y->calculation == linksB);
  }
  if (shared) copysums::keepPair(e, *t, linksA, linksB, each, sum);
  return sum;
}

void FormData::result(double v) const {
  if (FieldData* cf = eng().currCalculationField) cf->setResult(v);
}

void FormData::resultText(std::string_view text) const {
  if (FieldData* cf = eng().currCalculationField) cf->setResultText(text);
}

std::string FormData::province() const {
  if (eng().currCalculationField) {
    const Value v = fieldValue("dec31_province_internal", "ID");
    if (!v.isNull()) return v.asText();
  }
  // Outside a calculation (a form's rule), or a line that did not declare it:
  // this return's own, never the program-wide province of the return shown.
  return eng().getText("dec31_province_internal", "ID", 0, taxpayer().index);
}

// ---- exclusive boxes

namespace {
bool isEmptyBox(const FieldData* f) { return f->fieldValue().asText().empty(); }
void emptyBox(FieldData* f) {
  if (f && !isEmptyBox(f)) f->setFieldValue("");
}
std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

void FormData::optionBox(std::string_view a, std::string_view b, FieldData& changed) {
  if (isEmptyBox(&changed)) return;
  // The partner lives in the changed field's own copy.
  FormData& c = *changed.parent;
  if (changed.fieldName == a)
    emptyBox(c.field(b));
  else if (changed.fieldName == b)
    emptyBox(c.field(a));
}

void FormData::multiOptionBox(std::string_view a, std::string_view b, std::string_view c, std::string_view d,
                              std::string_view e, std::string_view f, FieldData& changed) {
  const std::string_view group[] = {a, b, c, d, e, f};
  if (std::find(std::begin(group), std::end(group), changed.fieldName) == std::end(group)) return;
  if (upper(changed.fieldValue().asText()) != "X") return;
  for (std::string_view name : group)
    if (!name.empty() && name != changed.fieldName) emptyBox(changed.parent->field(name));
}

void FormData::multiOptionBox1(FieldData& changed, std::string_view a, std::string_view b, std::string_view c,
                               std::string_view d, std::string_view e) {
  std::vector<std::string_view> group = {a, b};
  for (std::string_view n : {c, d, e}) {
    if (n.empty()) break;
    group.push_back(n);
  }
  if (std::find(group.begin(), group.end(), changed.fieldName) == group.end()) return;
  if (isEmptyBox(&changed)) return;
  for (std::string_view name : group)
    if (name != changed.fieldName) emptyBox(changed.parent->field(name));
}

std::vector<std::string_view> FormData::choiceGroup(std::string_view field) const {
  const std::span<const FieldDef> table = fieldTable();
  const auto at = std::find_if(table.begin(), table.end(), [&](const FieldDef& d) { return field == d.name; });
  if (at == table.end() || !at->group) return {};
  std::vector<std::string_view> group;
  for (const FieldDef& d : table)
    if (d.group && std::string_view(d.group) == at->group) group.emplace_back(d.name);
  return group;
}

bool FormData::keepChoice(FieldData& changed) {
  if (!changed.def || !changed.def->group) return false;
  if (isEmptyBox(&changed)) return true;
  FormData& c = *changed.parent;
  for (std::string_view name : c.choiceGroup(changed.fieldName))
    if (name != changed.fieldName) emptyBox(c.field(name));
  return true;
}

void FormData::clearOption(std::string_view name, FieldData& changed) {
  if (name == changed.fieldName) return;
  emptyBox(changed.parent->field(name));
}

// ---- child forms

FormData* FormData::getChildForm(int slotIndex) const {
  if (slotIndex < 0 || slotIndex > 2) return nullptr;
  return childForms[static_cast<std::size_t>(slotIndex)];
}

void FormData::coupleForms(std::string_view /*triggerField*/, std::string_view triggerValue,
                           std::string_view parentFormName, std::string_view childFormName, int slot) {
  Engine& e = eng();
  // The copy whose box changed is the parent, whichever copy is shown; a call
  // from elsewhere couples the copy shown.
  const bool fromParent = parent && parent->formName == parentFormName && parent->indexOf(this) >= 0;
  Taxpayer& t = fromParent ? taxpayer() : e.current();
  FormBase* pt = t.form(parentFormName);
  auto* ct = dynamic_cast<FormBaseChild*>(t.form(childFormName));
  if (!pt || !ct || slot < 1 || slot > 3) return;
  FormData* parentCopy = fromParent ? this : pt->copy(e.currFormIndex);
  if (!parentCopy) return;
  const std::size_t s = static_cast<std::size_t>(slot - 1);
  FormData* k = parentCopy->childForms[s];
  const std::string child(childFormName);
  const int other = 1 - t.index;
  const bool filed = t.isFiled();
  const bool spouseFiled = e.taxpayerNumber == 2 && e.tp(other).isFiled();

  if (!triggerValue.empty()) {
    e.MsgBox("Child form " + child + " is added.");
    bool isNew = false;
    // A copy ticked again while attached is the same copy: it keeps its
    // ReFILE marks, or one that existed at filing would lose its deletion note.
    const bool attachedAlready = k && ct->indexOf(k) >= 0;
    if (k) {
      ct->add_formData(k);
    } else {
      FormDataChild* nk = ct->add_hideFormData();
      parentCopy->childForms[s] = nk;
      nk->parentForm = parentCopy;
      nk->parentFormName = pt->formName;
      ct->add_formData(nk);
      e.calculationFormIndex = ct->copyCount() - 1;
      ct->add_cal_srcs();
      nk->giveStartingValues();
      k = nk;
      isNew = true;
    }
    if (!attachedAlready) {
      if (filed) k->add4ReFile = true;
      if (spouseFiled) k->spouse_add4ReFile = true;
    }
    if (isNew) e.calExternalIn(t, child, ct->indexOf(k));
  } else if (k) {
    e.MsgBox("Child form " + child + " is deleted.");
    const int position = ct->indexOf(k) + 1;
    ct->delete_formData(k);
    if (filed) {
      if (!k->add4ReFile) {
        ct->delFormData4ReFile += (ct->delFormData4ReFile.empty() ? "" : "|") + e.deletionNote(*k, position);
        k->fields4ReFile.clear();
      }
      k->add4ReFile = false;
    }
    if (spouseFiled) {
      if (!k->spouse_add4ReFile) {
        ct->spouse_delFormData4ReFile +=
            (ct->spouse_delFormData4ReFile.empty() ? "" : "|") + e.deletionNote(*k, position);
        k->spouse_fields4ReFile.clear();
      }
      k->spouse_add4ReFile = false;
    }
    parentCopy->childForms[s] = nullptr;
  }
  e.platform().formListChanged();
}

// ---- province switch

void FormData::adjustSheets(std::string_view province) {
  Engine& e = eng();
  Taxpayer& t = e.current();
  formlist& list = t.formList;
  auto switchOn = [&](int i) {
    list.setFormUsed(i, true);
    e.calExternalIn(t, list.getForm(i), 0);
  };
  auto switchOff = [&](int i) {
    const bool wasUsed = list.getFormUsed(i);
    list.setFormUsed(i, false);
    // Its figures no longer count: it keeps what was entered and starts
    // over, as the return file brings it back. One of a jurisdiction
    // income is allocated to still computes aside.
    if (FormBase* f = wasUsed ? t.form(list.getForm(i)) : nullptr; f && !e.computedAside(*f))
      for (FormData* c : f->formDatas) c->startOver();
  };
  const bool several = filesInSeveralJurisdictions(e, t.index);
  for (int i = 0; i < list.iFormcount(); ++i) {
    const std::string name = list.getForm(i);
    const std::string_view x = std::string_view(name).substr(0, 2);
    if (name == "S10") {
      if (province == "QC")
        switchOn(i);
      else
        list.setFormUsed(i, false);
    } else if (x == province && followsResidence(name)) {
      switchOn(i);
    } else if (several && isAllocatedCreditsForm(name)) {
      // The credits form of a jurisdiction income is allocated to stays on.
      if (x == e.currProvince) continue;
      if (allocationEntered(e, t.index, x))
        switchOn(i);
      else
        switchOff(i);
    } else if (followsResidence(name)) {
      switchOff(i);
    }
  }
}

}  // namespace qbl
