/*
 * Gathers the rows of the source list and carries out the jump to the one picked. A row holds
 * either a field or a line of text, and that decides how it is shown and followed. Fields are
 * collected by recursion through sources that stand on no page, with two key sets that stop
 * repeats; lines are parsed back into form, copy and field name. A jump to the other return
 * switches the window first and goes on only once the engine shows that return.
 */
#include "editor/sourcelist.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/validate.h"

namespace qbl {

namespace {

constexpr std::string_view kSpouseSuffix = " (spouse return)";

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool numericType(int t) {
  return t == FT_MONEY || t == FT_NUMBER || t == FT_PERCENT || t == FT_YEAR || t == FT_YEAR2 || t == FT_MONTH ||
         t == FT_DAY;
}

// The words are views into `s`, which has to outlive them. Runs of blanks give no empty words.
std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] != ' ') ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

}  // namespace

// The key sets must go with the rows: a key left behind would keep its field out of the next list.
void SourceList::clear() {
  rows_.clear();
  listed_.clear();
  hidden_.clear();
}

// The suffix keeps the same form field of both returns apart, so each can have a row of its own.
std::string SourceList::keyOf(const FieldData& f) const {
  std::string key = f.formFieldKey();
  if (f.parent->taxpayer().index != e_.currTaxpayer) key += "+spouse";
  return key;
}

bool SourceList::openFor(FieldData& f) {
  // Taken before anything can return false, so the help page fits the field even when there are no
  // sources to list.
  helpFile = f.helpFile;
  clear();
  genSrcList(f);
  if (rows_.empty()) return false;
  if (f.spouse_field && e_.taxpayerNumber != 2) return false;
  return true;
}

void SourceList::buildInternal(FieldData& f) {
  FormBase& type = *f.parent->parent;
  FormData* first = type.copy(0);
  // internalField is set while the inner fields are unbuilt and is cleared below, so a form is
  // built once. Without a first copy nothing happens and the flag stays set for a later call.
  if (!type.internalField || !first) return;
  e_.info("Init form " + type.formName + "...");
  {
    // The block limits the guard: currInitForm points to the first copy just while its fields are
    // declared, not while the links and values follow.
    ValueGuard<FormData*> declaring(e_.currInitForm, first);
    first->add_internal_fields();
  }
  e_.calculationFormIndex = 0;
  type.add_internal_srcs();
  type.internalField = false;
  first->giveStartingValues();
  e_.calExternalIn(*type.parent, type.formName, 0);
  e_.info("");
}

void SourceList::genSrcList(FieldData& f) {
  if (f.spouse_field && e_.taxpayerNumber == 1) return;
  // Has to come before the sources are read, because it may add links to this very field.
  buildInternal(f);
  // A copy: expanding a hidden source may build another form's links.
  const std::vector<LinkMap::Entry> sources(f.calculationLocal.srcField.begin(), f.calculationLocal.srcField.end());
  for (const auto& [linkKey, s] : sources) {
    if (!s || !s->parent) continue;
    const std::string key = keyOf(*s);
    if (s->pageNum == 0) {
      // The key is recorded before the recursion, so hidden fields that depend on each other
      // cannot loop. If a total comes from hidden h, and h from a and b, the rows are a and b.
      if (hidden_.insert(key).second) genSrcList(*s);
      continue;
    }
    if (listed_.count(key)) continue;
    const FormBase& type = *s->parent->parent;
    const std::string& form = type.formName;
    bool show = true;
    // A form for residents of a province shows only when its name begins with the current one:
    // "ON428" for "ON". On other forms, fields ending in "_QC" are dropped outside Quebec.
    if (type.residentProvincial()) {
      show = form.size() >= 2 && form.compare(0, 2, e_.currProvince) == 0 && e_.currProvince.size() == 2;
    } else {
      show = !(endsWith(s->fieldName, "_QC") && e_.currProvince != "QC");
    }
    if (!show) continue;
    listed_.insert(key);
    rows_.push_back({s, {}});
  }
  std::stable_sort(rows_.begin(), rows_.end(), [](const SourceRow& a, const SourceRow& b) {
    if (!a.field || !b.field) return false;
    return a.field->formFieldKey() < b.field->formFieldKey();
  });
}

void SourceList::setLines(std::vector<std::string> lines) {
  clear();
  for (std::string& l : lines) rows_.push_back({nullptr, std::move(l)});
}

bool SourceList::checkValue(FieldData& f, std::string& text) const {
  CalcFieldGuard guard(e_.currCalculationField, &f);
  const std::string& form = f.parent->formName();
  const double v = numericType(f.fieldType) ? f.parent->fieldSumValue(f.fieldName, form)
                                            : f.parent->fieldCountValue(f.fieldName, form);
  // The sum decides, so copies holding 50 and -50 count as having no value.
  if (v == 0) return false;
  text += "  <><><>";
  return true;
}

SourceRowView SourceList::view(std::size_t i) const {
  const SourceRow& r = rows_[i];
  if (!r.field) return {r.text, false};
  SourceRowView v;
  v.text = r.field->parent->formName() + " --> " + r.field->fieldName;
  if (r.field->parent->taxpayer().index != e_.currTaxpayer) v.text += kSpouseSuffix;
  // Comes after the suffix because checkValue appends its mark to the same text; a row it finds no
  // value for is greyed.
  v.grey = !checkValue(*r.field, v.text);
  return v;
}

CopyRef parseChangeWord(std::string_view w) {
  CopyRef ref{std::string(w), 0};
  if (w.size() < 2) return ref;
  const std::string_view head = w.substr(0, w.size() - 1);
  const auto open = head.rfind('(');
  if (open == std::string_view::npos) return ref;
  // For "T4(3)" the head is "T4(3", the digits are "3" and the result is "T4" with index 2. In
  // "ON(S2)" the text "S2" is no number, and in "T4(0)" the number is below 1, so both words are
  // kept whole with index 0.
  const std::string_view digits = head.substr(open + 1);
  if (digits.empty() || !isNumeric(digits)) return ref;
  const int number = leadingInt(digits);
  if (number < 1) return ref;
  return {std::string(w.substr(0, open)), number - 1};
}

int markKind(const Engine& e, const FieldData& f) {
  if (f.parent->parent->internalField) return 2;
  // A calculated field the user may overwrite counts as an entry field, and so does a spouse field
  // while there is one return.
  if (f.isComputed() && !f.enterable && !(f.spouse_field && e.taxpayerNumber == 1)) return 2;
  return 1;
}

bool switchOnForJump(Engine& e, const std::string& form) {
  Taxpayer& t = e.current();
  formlist& list = t.formList;
  const int i = list.find(form);
  if (i < 0 || list.getFormUsed(i) || list.getFormType(i) == "D") return false;
  list.setFormUsed(i, true);
  if (FormBase* type = t.form(form); type && type->copy(0)) {
    FormData* first = type->copy(0);
    if (t.isFiled()) first->add4ReFile = true;
    // The other return, if filed, gets its notice through the spouse mark on this copy;
    // changeListLines reads that mark when asked for spouse notes.
    if (e.taxpayerNumber == 2 && e.tp(1 - t.index).isFiled()) first->spouse_add4ReFile = true;
  }
  e.calExternal(form, 0);
  return true;
}

bool SourceList::gotoSource(std::size_t i, JumpHost& host) {
  if (i >= rows_.size()) return false;
  const SourceRow& r = rows_[i];
  if (!r.field) return jumpToLine(r.text, host);
  FieldData& f = *r.field;
  const int ret = f.parent->taxpayer().index;
  const bool switched = ret != e_.currTaxpayer;
  if (switched) {
    host.switchReturn(ret);
    // The host may leave the return unchanged, so the result is checked before anything is shown.
    if (e_.currTaxpayer != ret) return false;
  }
  return jumpToField(f, switched, host);
}

bool SourceList::jumpToField(FieldData& f, bool switched, JumpHost& host) {
  const std::string form = f.parent->formName();
  const int copy = f.parent->copyIndex();
  if (copy < 0) return false;  // a removed copy: nothing to show
  const int page = f.pageNum;
  const int mark = markKind(e_, f);
  // When the page is already on screen, marking is enough. After a switch of return this shortcut
  // is not taken, even if form, copy and page agree.
  if (!switched && form == e_.currForm && copy == e_.currFormIndex && page == e_.currPageIndex) {
    host.markField(form, f.fieldName, mark);
    return true;
  }
  if (switchOnForJump(e_, form)) host.formListChanged();
  host.showCopy(form, copy, page, f.fieldName, mark);
  return true;
}

bool SourceList::jumpToLine(const std::string& line, JumpHost& host) {
  const auto tab = line.find('\t');
  if (tab == std::string::npos) return false;
  const std::string kind = line.substr(0, tab);
  const std::string_view body = std::string_view(line).substr(tab + 1);
  if (kind == "Form Deleted:") {
    e_.MsgBox("The deleted form can't be jumped to.");
    return false;
  }
  const bool added = kind == "Form   Added:";
  if (!added && kind != "Field Changed:") return false;
  const std::vector<std::string_view> w = words(body);
  // An added line needs just the copy name, a changed line also the arrow and the field.
  if (w.empty() || (!added && w.size() < 3)) return false;
  const CopyRef ref = parseChangeWord(w[0]);
  const std::string& form = ref.form;
  const int copy = ref.copyIndex;

  bool switched = false;
  // Done before any lookup, since the copies are searched in the return that is current by then.
  if (endsWith(body, kSpouseSuffix)) {
    const int other = e_.getSpouse();
    host.switchReturn(other);
    if (e_.currTaxpayer != other) return false;
    switched = true;
  }
  if (added) {
    if (!switched && form == e_.currForm && copy == e_.currFormIndex && e_.currPageIndex == 1) return true;
    const FormBase* type = e_.current().form(form);
    // A copy removed since the line was made ends the jump before its form could be switched on.
    if (!type || !type->copy(copy)) return false;
    if (switchOnForJump(e_, form)) host.formListChanged();
    host.showCopy(form, copy, 1, {}, 0);
    return true;
  }
  FieldData* f = e_.findField(w[2], form, copy);
  if (!f) return false;  // the copy or the field is gone since the note was made
  return jumpToField(*f, switched, host);
}

}  // namespace qbl
