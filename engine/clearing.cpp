// Taking copies and values out of the returns: deleting a copy, clearing all
// forms, and the helpers they share.
#include <algorithm>
#include <climits>
#include <unordered_set>

#include "engine/bigstack.h"
#include "engine/engine.h"
#include "engine/typedover.h"

namespace qbl {

namespace {
void appendNote(std::string& notes, const std::string& note) {
  if (!notes.empty()) notes += "|";
  notes += note;
}

void unlinkSpouse(FormData* c) {
  if (!c || !c->spouseForm) return;
  if (c->spouseForm->spouseForm == c) c->spouseForm->spouseForm = nullptr;
  c->spouseForm = nullptr;
}
}  // namespace

void Engine::clearFields(std::string_view form, int copyIndex) {
  Taxpayer& t = current();
  FormBase* f = t.form(form);
  FormData* c = f ? f->copy(copyIndex) : nullptr;
  if (!c) return;
  const bool filed = t.isFiled();
  const bool spouseFiled = taxpayerNumber == 2 && tp(1 - t.index).isFiled();
  // Both notes hold the copy as filed: take it while its change notes still say so.
  const std::string note = filed || spouseFiled ? deletionNote(*c, copyIndex + 1) : std::string();
  if (filed) {
    if (!c->add4ReFile) appendNote(f->delFormData4ReFile, note);
    c->add4ReFile = false;
    c->fields4ReFile.clear();
  }
  if (spouseFiled) {
    if (!c->spouse_add4ReFile) appendNote(f->spouse_delFormData4ReFile, note);
    c->spouse_add4ReFile = false;
    c->spouse_fields4ReFile.clear();
  }
  // What was typed over a result goes with the copy: its readers take the rule's again.
  releaseTypedOver(*c);
  for (std::size_t i = 0; i < c->fieldDatas.size(); ++i) {
    FieldData* fd = c->fieldDatas.at(i);
    // A typed 0 shows blank, yet is an entry all the same.
    if (fd->value.empty() || fd->isComputed()) continue;
    if (fd->valueType == 2 && fd->pageNum != 0) continue;
    fd->setFieldValue("");
  }
  c->giveStartingValues();
}

namespace {
// Another copy of the form whose field of that name is also fed through the
// same shared link record, or none.
FieldData* otherReader(const FormBase& type, const FormData& except, const FieldData& fd, const SrcFields* links) {
  for (const FormData* v : type.formDatas) {
    if (v == &except) continue;
    FieldData* vf = v->field(fd.fieldName);
    if (!vf) continue;
    for (const auto& [k, s] : vf->calculationLocal.srcField)
      if (s && s->parent != v && s->calculation == links) return vf;
  }
  return nullptr;
}
}  // namespace

void Engine::clearDestFields(std::string_view form, int copyIndex) {
  FormBase* f = current().form(form);
  FormData* c = f ? f->copy(copyIndex) : nullptr;
  if (!c) return;
  for (std::size_t i = 0; i < c->fieldDatas.size(); ++i) {
    FieldData* fd = c->fieldDatas.at(i);
    const std::string key = std::string(form) + "+" + fd->fieldName;
    for (const auto& [k, src] : fd->calculationLocal.srcField) {
      if (!src || src->parent == c || !src->calculation) continue;
      // Copies of one form share the key in a shared record (two statements
      // each with a T1139): only this copy's entry goes, and a copy still
      // reading the same record takes it over, since a change recomputes the
      // field in every copy.
      LinkMap& dests = src->calculation->destField;
      if (dests.find(key) != fd) continue;
      if (FieldData* keep = otherReader(*f, *c, *fd, src->calculation))
        dests.put(key, keep);
      else
        dests.remove(key);
    }
  }
  c->giveStartingValues();
}

void Engine::resetSrcFields(std::string_view form) {
  FormBase* f = current().form(form);
  if (!f || f->copyCount() < 2) return;
  FormData* first = f->copy(0);
  FormData* second = f->copy(1);
  for (std::size_t i = 0; i < first->fieldDatas.size(); ++i) {
    FieldData* fd = first->fieldDatas.at(i);
    if (!fd->calculation || fd->calculation->destField.empty()) continue;
    FieldData* next = second->field(fd->fieldName);
    if (!next) continue;
    next->calculation = fd->calculation;
    const std::string key = std::string(form) + "+" + fd->fieldName;
    for (const auto& [destKey, dest] : fd->calculation->destField) {
      if (!dest) continue;
      FormBase* dt = dest->parent->parent;
      if (dt == f || dt->formType == "C" || dt->isChildType()) continue;
      for (FormData* v : dt->formDatas)
        if (FieldData* vf = v->field(dest->fieldName); vf && vf->calculationLocal.srcField.find(key))
          vf->calculationLocal.srcField.put(key, next);
    }
  }
}

void Engine::removeChildCopies(FormData& c) {
  for (FormData*& k : c.childForms) {
    if (!k) continue;
    FormBase* kt = k->parent;
    if (const int j = kt->indexOf(k); j >= 0) {
      clearFields(kt->formName, j);
      clearDestFields(kt->formName, j);
      kt->removeCopy(k);
    }
    if (auto* child = dynamic_cast<FormBaseChild*>(kt)) {
      auto& hidden = child->hideFormDatas;
      hidden.erase(std::remove(hidden.begin(), hidden.end(), k), hidden.end());
    }
    k = nullptr;
  }
}

void Engine::deleForm(std::string_view form, int copyIndex) {
  // The copy's going and what read it are one change.
  WholeChange whole(*this);
  Taxpayer& t = current();
  FormBase* f = t.form(form);
  FormData* c = f ? f->copy(copyIndex) : nullptr;
  if (!c) return;
  const std::string name(form);

  removeChildCopies(*c);

  if (FormData* linked = c->spouseForm) {
    if (getMsgBox("You have split the " + name +
                  " with your spouse. Do you also want to delete it from your spouse return?") == 1) {
      // A single return has no saved partner; the link can only lead to the other return.
      const int other = getSavedTaxpayer() >= 0 ? getSavedTaxpayer() : getSpouse();
      const FormBase* of = tp(other).form(name);
      const int j = of ? of->indexOf(linked) : -1;
      if (j >= 0) {
        unlinkSpouse(c);
        TaxpayerGuard onOther(currTaxpayer, other);
        deleForm(name, j);
      }
    } else {
      if (FieldData* pct = linked->field("percentage")) pct->setFieldValue("");
      unlinkSpouse(c);
    }
  }

  if (f->copyCount() < 2) {
    formlist& list = t.formList;
    // Emptied, a copy's results hold its starting values: a form still
    // computed aside (a twin, a resident form of the province) gives its
    // rules' again.
    std::vector<FormBase*> switchedOff;
    if (const int i = list.find(name); i >= 0) {
      clearFields(name, copyIndex);
      list.setFormUsed(i, false);
      switchedOff.push_back(f);
    }
    if (name == "T2203") {
      for (int i = 0; i < list.iFormcount(); ++i) {
        const std::string& n = list.getForm(i);
        if (n.ends_with("MJ") && n != "S5AMJ" && list.getFormUsed(i)) {
          clearFields(n, 0);
          list.setFormUsed(i, false);
          if (FormBase* mj = t.form(n)) switchedOff.push_back(mj);
        }
      }
    }
    for (FormBase* off : switchedOff) settleAside(*off);
    currFormIndex = 0;
    currPageIndex = 1;
    currForm = list.forwardOne(name);
  } else {
    const bool wasLast = copyIndex == f->copyCount() - 1;
    clearFields(name, copyIndex);
    if (copyIndex == 0) {
      resetSrcFields(name);
      if (!f->calculationForm) f->calculationForm = c;
    }
    f->removeCopy(c);
    currFormIndex = wasLast ? copyIndex - 1 : copyIndex;
    currPageIndex = 1;
    currForm = name;
  }

  saved = false;
  stampAmended(currTaxpayer, name);
  platform_->chartChanged();
}

void Engine::clearReturnFirstPass(int ret) {
  currTaxpayer = ret;
  for (const auto& f : tp(ret).allForms) {
    f->delFormData4ReFile.clear();
    f->spouse_delFormData4ReFile.clear();
    const bool child = f->formType == "C" || f->isChildType();
    for (FormData* c : std::vector<FormData*>(f->formDatas)) {
      c->add4ReFile = false;
      c->spouse_add4ReFile = false;
      c->fields4ReFile.clear();
      c->spouse_fields4ReFile.clear();
      if (child) continue;
      for (std::size_t i = 0; i < c->fieldDatas.size(); ++i) {
        FieldData* fd = c->fieldDatas.at(i);
        // An edited or emptied starting value goes back to the form's own;
        // the copy's own starting values follow when it starts again.
        if (!fd->spouse_field && fd->valueType == 2 && !fd->isComputed() && fd->def && fd->def->start) {
          if (fd->value != fd->def->start) fd->setFieldValue(fd->def->start);
          continue;
        }
        if (fd->value.empty()) continue;
        if (fd->spouse_field || (!fd->isComputed() && fd->valueType != 2)) fd->setFieldValue("");
      }
      removeChildCopies(*c);
    }
  }
  // Emptying a child copy above notes its deletion when the return was filed,
  // possibly on a child form type already passed: nothing noted may remain.
  for (const auto& f : tp(ret).allForms) {
    f->delFormData4ReFile.clear();
    f->spouse_delFormData4ReFile.clear();
  }
}

void Engine::clearReturnSecondPass(int ret) {
  currTaxpayer = ret;
  Taxpayer& t = tp(ret);
  for (const auto& f : t.allForms) {
    if (f->formType != "C" && !f->isChildType()) {
      while (f->copyCount() > 0) {
        unlinkSpouse(f->copy(f->copyCount() - 1));
        if (f->copyCount() >= 2) {
          FormData* second = f->copy(1);
          f->removeCopy(second);
          unlinkSpouse(second);
          continue;
        }
        if (!f->internalField) f->copy(0)->giveStartingValues();
        break;
      }
    }
    if (const int i = t.formList.find(f->formName); i >= 0)
      if (t.formList.getFormType(i) != "D" && t.formList.getFormUsed(i)) t.formList.setFormUsed(i, false);
  }
}

namespace {
// Frees the copies the form types no longer hold (removed ones kept alive
// for links), once every link into them is gone: a link to a field of a
// removed copy moves to the field of that name on the form's first copy,
// which the calculation reads all copies through, or goes when there is none.
void releaseRemovedCopies(Engine& e) {
  std::unordered_set<const FormData*> gone;
  for (int r = 0; r < 2; ++r)
    for (const auto& f : e.tp(r).allForms)
      for (FormData* c : f->releasedCopies()) gone.insert(c);
  if (gone.empty()) return;

  auto mend = [&](LinkMap& links) {
    for (std::size_t i = 0; i < links.size();) {
      FieldData* target = links.at(i).second;
      if (!target || !gone.count(target->parent)) {
        ++i;
        continue;
      }
      const FormData* first = target->parent->parent->copy(0);
      FieldData* instead = first && !gone.count(first) ? first->field(target->fieldName) : nullptr;
      if (instead) {
        links.at(i++).second = instead;
      } else {
        links.remove(std::string(links.at(i).first));
      }
    }
  };
  auto mendLinks = [&](SrcFields& s) {
    mend(s.srcField);
    mend(s.destField);
  };
  for (int r = 0; r < 2; ++r) {
    for (const auto& f : e.tp(r).allForms) {
      for (const auto& links : f->calculation) mendLinks(*links);
      std::vector<FormData*> held(f->formDatas);
      if (auto* child = dynamic_cast<FormBaseChild*>(f.get()))
        held.insert(held.end(), child->hideFormDatas.begin(), child->hideFormDatas.end());
      for (FormData* c : held) {
        if (gone.count(c)) continue;
        for (const auto& fd : c->fieldDatas.declared()) mendLinks(fd->calculationLocal);
        if (gone.count(c->spouseForm)) c->spouseForm = nullptr;
        for (FormData*& k : c->childForms)
          if (gone.count(k)) k = nullptr;
        if (auto* k = dynamic_cast<FormDataChild*>(c); k && gone.count(k->parentForm)) k->parentForm = nullptr;
      }
    }
  }
  if (gone.count(e.currInitForm)) e.currInitForm = nullptr;
  if (e.currCalculationField && gone.count(e.currCalculationField->parent)) e.currCalculationField = nullptr;
  for (int r = 0; r < 2; ++r)
    for (const auto& f : e.tp(r).allForms) f->freeReleasedCopies();
}
}  // namespace

void Engine::clearForms() {
  forgetUnsettled();  // New and Open start from settled returns
  clearing = true;
  inBatch = true;
  info("Clearing forms...");
  // Both returns, whatever taxpayerNumber says: nothing of one client's spouse
  // may survive into the next client's returns.
  // Emptying every copy recomputes the totals they feed once, not once per copy.
  // The emptied fields reach their totals before their copies are removed.
  runOnBigStack([this] {
    // Entries over results first, each rule then reading a settled return:
    // nothing typed in one client's return may outlive it.
    for (int r = 0; r < 2; ++r) {
      currTaxpayer = r;
      for (const auto& f : tp(r).allForms)
        for (FormData* c : std::vector<FormData*>(f->formDatas)) releaseTypedOver(*c);
    }
    beginDeferred();
    for (int r = 0; r < 2; ++r) clearReturnFirstPass(r);
    flushDeferred();
    beginDeferred();
    for (int r = 0; r < 2; ++r) clearReturnSecondPass(r);
    flushDeferred();
  });
  // Nothing of the previous client's removed copies is kept: each New or
  // Open would otherwise hold on to all of them.
  releaseRemovedCopies(*this);
  currTaxpayer = 0;
  const VisitedProvince visited = visitedProvince;
  visitedProvince.reset();
  for (int r = 0; r < 2; ++r) {
    tp(r).interviewFlagsTree.clearAll();
    tp(r).interviewPages.clearAll();
  }
  clearing = false;
  // Clearing computed the visited provinces' forms from empty returns; with
  // no province chosen they hold what a province left behind holds.
  for (int r = 0; r < 2; ++r)
    for (const auto& f : tp(r).allForms) {
      if (!f->residentProvincial() || f->formName == "ABIL" || f->formName == "ON-WSA" || !visited.found(f->formName))
        continue;
      for (FormData* c : f->formDatas) c->startOver();
    }
  platform_->restoreValue();
  platform_->chartChanged();
  info("");
  twinsFromEmptyReturns();
  inBatch = false;
}

namespace {
// Item i of the list, by its kind: a default form always, an optional or
// provincial one while switched on, a child form never (it shows inside its
// parent). A form the list does not name (-1) counts as in use.
bool itemVisible(const formlist& list, int i) {
  if (i < 0) return true;
  const std::string& kind = list.getFormType(i);
  if (kind == "D") return true;
  if (kind == "N" || kind == "P") return list.getFormUsed(i);
  return false;
}
}  // namespace

bool Engine::formVisible(int ret, std::string_view form) const {
  if (ret < 0 || ret > 1) return false;
  const formlist& list = tp(ret).formList;
  if (list.iFormcount() == 0) return false;
  return itemVisible(list, list.find(form));
}

bool Engine::formVisible(const FormBase& form) const {
  const Taxpayer* t = form.parent;
  if (!t || form.listIndex < 0 || form.listIndex >= t->formList.iFormcount())
    return formVisible(t ? t->index : -1, form.formName);
  return itemVisible(t->formList, form.listIndex);
}

bool Engine::isAFRMsgSlip(std::string_view form) {
  static constexpr std::string_view kSlips[] = {"T3", "T4", "T4A", "T4RSP", "T4RIF", "T5"};
  return std::find(std::begin(kSlips), std::end(kSlips), form) != std::end(kSlips);
}

int extractNumber(std::string_view text) {
  const auto blank = text.find(' ');
  if (blank == std::string_view::npos) return -1;
  const std::string_view rest = text.substr(blank);
  const auto open = rest.find('(');
  const auto close = rest.find(')');
  if (open == std::string_view::npos || close == std::string_view::npos || open > close) return 0;
  // Leading blanks, an optional sign and digits; no decimals or exponent.
  std::string_view inner = rest.substr(open + 1, close - open - 1);
  while (!inner.empty() && (inner.front() == ' ' || inner.front() == '\t')) inner.remove_prefix(1);
  bool negative = false;
  if (!inner.empty() && (inner.front() == '-' || inner.front() == '+')) {
    negative = inner.front() == '-';
    inner.remove_prefix(1);
  }
  long long n = 0;
  for (char ch : inner) {
    if (ch < '0' || ch > '9') break;
    n = std::min<long long>(n * 10 + (ch - '0'), 1LL << 31);
  }
  if (negative) n = -n;
  return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

}  // namespace qbl
