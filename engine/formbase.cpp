#include "engine/formbase.h"

#include <algorithm>

#include "engine/copysums.h"
#include "engine/engine.h"
#include "engine/taxpayer.h"

namespace qbl {

namespace {
// "form+field", made in one piece: start-up makes tens of thousands of link keys.
std::string joinKey(std::string_view form, std::string_view field) {
  std::string key;
  key.reserve(form.size() + 1 + field.size());
  key.append(form).append(1, '+').append(field);
  return key;
}
}  // namespace

SharedLinks* FormBase::LinksByName::renew(std::string_view name) {
  SharedLinks* made = owned_.emplace_back(std::make_unique<SharedLinks>(name)).get();
  byName_.put(made);
  return made;
}

FormBase::FormBase(Taxpayer& p, std::string name, std::string number)
    : formName(std::move(name)), formNumber(std::move(number)), parent(&p) {}

FormBase::~FormBase() = default;

Engine& FormBase::eng() const { return *parent->engine; }

void FormBase::init() {
  if (hasInternalFields() && !eng().initAllForm) internalField = true;
  add_formData();
}

std::unique_ptr<FormData> FormBase::newCopy() { return std::make_unique<FormData>(*this); }

FormData* FormBase::add_formData() { return adopt(newCopy()); }

FormData* FormBase::adopt(std::unique_ptr<FormData> c) {
  FormData* raw = c.get();
  owned_.push_back(std::move(c));
  Engine& e = eng();
  ValueGuard<FormData*> declaring(e.currInitForm, raw);
  raw->add_fields();
  formDatas.push_back(raw);
  copysums::forgetAll();
  calculationInited = true;
  return raw;
}

int FormBase::indexOf(const FormData* c) const {
  auto it = std::find(formDatas.begin(), formDatas.end(), c);
  return it == formDatas.end() ? -1 : static_cast<int>(it - formDatas.begin());
}

bool FormBase::owns(const FormData* c) const {
  return std::any_of(owned_.begin(), owned_.end(), [c](const auto& p) { return p.get() == c; });
}

void FormBase::removeCopy(FormData* c) {
  auto it = std::find(formDatas.begin(), formDatas.end(), c);
  if (it != formDatas.end()) formDatas.erase(it);
  copysums::forgetAll();
}

std::vector<FormData*> FormBase::releasedCopies() const {
  std::vector<FormData*> out;
  for (const auto& c : owned_)
    if (!holds(c.get())) out.push_back(c.get());
  return out;
}

void FormBase::freeReleasedCopies() {
  if (calculationForm && !holds(calculationForm)) calculationForm = nullptr;
  std::erase_if(owned_, [this](const auto& c) { return !holds(c.get()); });
}

namespace {
// Links the field `dest` of the copy being linked to its source.
void link(FormBase& t, FormData& copy, FieldData& dest, std::string_view destName, std::string_view srcName,
          std::string_view srcForm) {
  Engine& e = t.eng();
  FieldData* src = nullptr;
  const int otherReturn = 1 - t.parent->index;
  if (srcForm == "parent") {
    if (FormData* pc = copy.parentCopy()) src = pc->field(srcName);
  } else if (!srcForm.empty()) {
    const Taxpayer& owner = dest.spouse_field ? e.tp(otherReturn) : *t.parent;
    if (const FormBase* f = owner.form(srcForm); f && f->copy(0)) src = f->copy(0)->field(srcName);
  } else if (dest.spouse_field) {
    if (const FormBase* f = e.tp(otherReturn).form(t.formName); f && f->copy(0)) src = f->copy(0)->field(srcName);
  } else {
    src = copy.field(srcName);
  }
  // A source on a form not built yet reads as nothing; its link starts with the form.
  if (!src) {
    if (sourceWatch) sourceWatch->unresolvedLink(t, destName, srcForm, srcName, false);
    return;
  }
  // "parent+field" or "FORM+field" read from another form; a plain "field" in the copy.
  std::string srcJoined, destJoined;
  std::string_view srcKey = srcName, destKey = destName;
  if (!srcForm.empty()) {
    srcJoined = joinKey(srcForm, srcName);
    destJoined = joinKey(t.formName, destName);
    srcKey = srcJoined;
    destKey = destJoined;
  }

  if (srcJoined.empty())
    dest.calculationLocal.srcField.put(srcKey, src);
  else
    dest.calculationLocal.srcField.put(std::move(srcJoined), src);
  if (!e.calculation_inited || t.internalField) {
    const bool share = src->isShareApplied();
    if (src->calculation) {
      // The share's links below name the destination again.
      if (destJoined.empty() || share)
        src->calculation->destField.put(destKey, &dest);
      else
        src->calculation->destField.put(std::move(destJoined), &dest);
    }
    if (share) {
      if (FieldData* share = src->parent->field("percentage_internal")) {
        const std::string shareKey = srcForm.empty() ? "percentage_internal" : joinKey(srcForm, "percentage_internal");
        t.addPercentSrcDest(dest, *src, *share, destKey, shareKey);
      }
    }
  } else if (srcForm == "parent" || t.isChildType() ||
             (srcForm.empty() && (src->parent->parent->formType == "C" || src->parent->parent->isChildType()))) {
    // A child copy is linked when it is coupled, after start-up: its sources
    // on other forms ("ID+last_name") learn of it here.
    if (src->calculation) src->calculation->destField.put(destKey, &dest);
  }
}
}  // namespace

void FormBase::add_field_src(std::string_view destName, std::string_view srcName, std::string_view srcForm) {
  FormData* copy = this->copy(eng().calculationFormIndex);
  if (!copy) return;
  FieldData* dest = copy->field(destName);
  if (!dest) {  // an inner field not built yet, or a misspelled name
    if (sourceWatch) sourceWatch->unresolvedLink(*this, destName, srcForm, srcName, true);
    return;
  }
  link(*this, *copy, *dest, destName, srcName, srcForm);
}

void FormBase::links(std::string_view dest, std::initializer_list<std::string_view> keys) {
  // The destination is looked up once for all its sources; a missing one
  // takes the road that reports it, once per source.
  FormData* copy = keys.size() > 0 ? this->copy(eng().calculationFormIndex) : nullptr;
  FieldData* destField = copy ? copy->fieldDatas.find(dest) : nullptr;
  for (std::string_view key : keys) {
    const auto plus = key.find('+');
    const std::string_view srcName = plus == std::string_view::npos ? key : key.substr(plus + 1);
    const std::string_view srcForm = plus == std::string_view::npos ? std::string_view() : key.substr(0, plus);
    if (destField)
      link(*this, *copy, *destField, dest, srcName, srcForm);
    else
      add_field_src(dest, srcName, srcForm);
  }
}

void FormBase::addPercentSrcDest(FieldData& dest, FieldData& src, FieldData& share, std::string_view destKey,
                                 std::string_view shareKey) {
  dest.calculationLocal.srcField.put(shareKey, &share);
  if (share.calculation) {
    share.calculation->destField.put(destKey, &dest);
    share.calculation->destField.put(src.fieldName, &src);
  }
}

// ---- child form types

std::unique_ptr<FormData> FormBaseChild::newCopy() { return std::make_unique<FormDataChild>(*this); }

FormDataChild* FormBaseChild::add_hideFormData() {
  std::unique_ptr<FormData> c = newCopy();
  auto* child = dynamic_cast<FormDataChild*>(c.get());
  if (!child) return nullptr;
  owned_.push_back(std::move(c));
  ValueGuard<FormData*> declaring(eng().currInitForm, child);
  child->add_fields();
  hideFormDatas.push_back(child);
  calculationInited = true;
  return child;
}

bool FormBaseChild::holds(const FormData* c) const {
  return indexOf(c) >= 0 || std::find(hideFormDatas.begin(), hideFormDatas.end(), c) != hideFormDatas.end();
}

void FormBaseChild::add_formData(FormData* c) {
  // A kept child copy coupled again must not be held twice.
  if (c && indexOf(c) < 0) formDatas.push_back(c);
  copysums::forgetAll();
}

void FormBaseChild::delete_formData(FormData* c) {
  if (!c) return;
  if (FormData* p = c->parentCopy()) {
    for (std::string_view name : parentFieldsFed())
      if (FieldData* f = p->field(name)) f->setFieldValue("0");
  }
  removeCopy(c);
}

}  // namespace qbl
