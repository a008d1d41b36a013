#include "engine/startstate.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/enteredlimit.h"
#include "engine/fielddata.h"
#include "engine/formbase.h"
#include "engine/formdata.h"

namespace qbl {

// Every member of the engine the returns' work leaves otherwise than start-up
// did: a change, an open or a calculation. New and Open bring these back.
#define QBL_ENGINE_RETURNS_STATE(X)                                                                               \
  X(taxpayerNumber) X(currTaxpayer) X(calculationFormIndex) X(currInitForm) X(localTaxpayer) X(currForm)          \
  X(currFormIndex) X(currPageIndex) X(currPrintForm) X(validValue) X(validationError) X(lastRefusal) X(typedField) \
  X(currProvince) X(currCalculationField) X(visitedProvince) X(saved) X(maritalStatus) X(propagationStopped_)     \
  X(storePath_) X(pendingOrder_) X(pendingSet_) X(loopField_) X(unsettledAtStart_) X(quietStop_) X(stale_)        \
  X(waking_) X(activeJurisdictions_) X(passedAside_) X(queued_) X(running_) X(deferring_) X(deferred_) X(lowered_)

// The program's own: the run's flags and counters, the delete command's list,
// what the network found, the tests' switch. The build switches, the
// separators and the hooks are not kept at all.
#define QBL_ENGINE_PROGRAM_STATE(X)                                                                          \
  X(initDone) X(initAllForm) X(calculation_inited) X(inBatch) X(clearing) X(importing) X(importField)        \
  X(closeByUpdate) X(version) X(subVersion) X(miniVersion) X(counter) X(calcCount) X(changeCount)            \
  X(nonDeleteForms) X(ExternalIP) X(twinsForced) X(wholeDepth_) X(holding_)

#define QBL_ENGINE_RUN_STATE(X) QBL_ENGINE_RETURNS_STATE(X) QBL_ENGINE_PROGRAM_STATE(X)

// A field's every member but what declares it (name, type, definition,
// parent): its values, links and the engine's notes on it.
#define QBL_FIELD_RUN_STATE(X)                                                                                    \
  X(helpFile) X(inChart) X(spouse_field) X(noAutoClear) X(enterable) X(valueType) X(startFilled) X(pageNum)       \
  X(value) X(dispValue) X(numValue) X(roundValue) X(typedOver) X(calculation)                       \
  X(calcFn_) X(rowFn_) X(chartRow_) X(calcResolved_) X(fmtGeneration_) X(queued_) X(deferredChanged_) X(deferredDest_) X(staleDest_) X(passedAside_)

#define QBL_COPY_RUN_STATE(X)                                                                                 \
  X(hasChildForm) X(spouseField) X(pageNum) X(spouseForm) X(childForms) X(add4ReFile) X(spouse_add4ReFile) \
  X(fields4ReFile) X(spouse_fields4ReFile) X(givingStartingValues)

#define QBL_FORM_RUN_STATE(X)                                                                                      \
  X(formAlias) X(formType) X(formNumber) X(delFormData4ReFile) X(spouse_delFormData4ReFile) X(formMultiFormData) \
  X(listIndex) X(calculationInited) X(internalField) X(copiesStandAlone) X(stale) X(readsTwins) X(formDatas)     \
  X(calculationForm)

#define QBL_KEEP_TYPE(m) std::remove_cvref_t<decltype(std::declval<Owner&>().m)> m;
#define QBL_KEEP(m) kept.m = live.m;
#define QBL_PUT_BACK(m) live.m = kept.m;
// Most fields come back untouched: one written only where it differs costs
// a read, not a copy (a text's copy is most of a restore's time).
#define QBL_PUT_BACK_CHANGED(m) \
  if (!unchanged(live.m, kept.m)) live.m = kept.m;

struct StartState::Kept {
  template <class Owner>
  struct EngineRun {
    QBL_ENGINE_RUN_STATE(QBL_KEEP_TYPE)
  };
  template <class Owner>
  struct FieldRun {
    QBL_FIELD_RUN_STATE(QBL_KEEP_TYPE)
    std::string heldEntry;
    LinkMap src, dest;
  };
  template <class Owner>
  struct CopyRun {
    QBL_COPY_RUN_STATE(QBL_KEEP_TYPE)
  };
  template <class Owner>
  struct FormRun {
    QBL_FORM_RUN_STATE(QBL_KEEP_TYPE)
  };

  struct Field {
    FieldData* field;
    FieldRun<FieldData> run;
  };
  struct Copy {
    FormData* copy;
    CopyRun<FormData> run;
    std::size_t fieldsMade;  // fields it owns
    std::vector<FieldData*> order;
    decltype(FieldMap::byName_) fieldsByName;
    std::size_t firstField, endField;  // its fields in `fields`
    // A child copy's parent.
    FormData* parentForm = nullptr;
    std::string parentFormName;
  };
  struct Form {
    FormBase* form;
    FormRun<FormBase> run;
    std::size_t copiesMade;  // copies it owns
    std::size_t linksMade;   // shared links it owns
    std::vector<SharedLinks> links;
    decltype(FormBase::LinksByName::byName_) linksByName;
    std::vector<FormData*> hidden;  // a child type's hidden copies
    std::size_t firstCopy, endCopy;  // its copies in `copies`
  };
  struct Return {
    bool returnReviewed, T1013Reviewed, reviewDone, barcodeReviewDone;
    std::map<std::string, std::string> reviewedList;
    std::vector<AttachmentAttr> attachments;
    std::vector<std::string> replies;  // text and stamp of each service, in kServiceReplies order
    formlist formList;
    std::vector<std::pair<bool, bool>> flags;  // flag, disabled of each interview flag, depth first
    std::vector<std::pair<InterviewPages*, InterviewPages>> pages;  // every interview page as it stood
  };

  EngineRun<Engine> engine;
  std::vector<Return> returns;
  std::vector<Form> forms;
  std::vector<Copy> copies;
  std::vector<Field> fields;
};

namespace {

void eachFlag(InterviewFlags& node, const std::function<void(InterviewFlags&)>& visit) {
  visit(node);
  for (const auto& c : node.children) eachFlag(*c, visit);
}

// Every page of the tree once: the children, and the province topic pages
// that stand outside the walk until linked.
void eachPage(InterviewPages& node, std::unordered_set<InterviewPages*>& seen,
              const std::function<void(InterviewPages&)>& visit) {
  if (!seen.insert(&node).second) return;
  visit(node);
  for (const auto& c : node.children)
    if (c) eachPage(*c, seen, visit);
  for (const auto& c : node.provincePages)
    if (c) eachPage(*c, seen, visit);
}

// Whether a member holds exactly what was kept: a number to the bit (0 and
// -0 differ), a text as the same text or the same recipe.
template <class T>
bool unchanged(const T& live, const T& kept) {
  if constexpr (std::is_same_v<T, double>)
    return std::bit_cast<std::uint64_t>(live) == std::bit_cast<std::uint64_t>(kept);
  else
    return live == kept;
}
bool unchanged(const LazyText& live, const LazyText& kept) { return live.sameAs(kept); }

// The links as kept, copied back only when changed since.
void putBack(LinkMap& live, const LinkMap& kept) {
  if (live.edits() != kept.edits()) live = kept;
}

}  // namespace

StartState::StartState(Engine& e) : e_(e), kept_(std::make_unique<Kept>()) {
  Kept& k = *kept_;
  {
    auto& kept = k.engine;
    const Engine& live = e;
    QBL_ENGINE_RUN_STATE(QBL_KEEP)
  }
  for (int r = 0; r < 2; ++r) {
    Taxpayer& t = e.tp(r);
    Kept::Return ret{t.returnReviewed, t.T1013Reviewed, t.reviewDone, t.barcodeReviewDone, t.reviewedList,
                     t.attachments, {}, t.formList, {}, {}};
    for (const ServiceReply& s : kServiceReplies) {
      ret.replies.push_back(t.*s.text);
      ret.replies.push_back(t.*s.stamp);
    }
    eachFlag(t.interviewFlagsTree, [&](InterviewFlags& f) { ret.flags.emplace_back(f.flag, f.disabled); });
    std::unordered_set<InterviewPages*> seen;
    eachPage(t.interviewPages, seen, [&](InterviewPages& p) { ret.pages.emplace_back(&p, p); });
    k.returns.push_back(std::move(ret));
  }
  // Room for all at once: a field kept is moved no more.
  std::size_t forms = 0, copies = 0, fields = 0;
  for (int r = 0; r < 2; ++r)
    for (const auto& owner : e.tp(r).allForms.asIs()) {
      ++forms;
      copies += owner->owned_.size();
      for (const auto& c : owner->owned_) fields += c->fieldDatas.owned_.size();
    }
  k.forms.reserve(forms);
  k.copies.reserve(copies);
  k.fields.reserve(fields);
  for (int r = 0; r < 2; ++r) {
    // Read as they stand: keeping brings no twin up to date.
    for (const auto& owner : e.tp(r).allForms.asIs()) {
      FormBase* f = owner.get();
      Kept::Form form{f, {}, f->owned_.size(), f->calculation.owned_.size(), {}, {}, {}, k.copies.size(), 0};
      {
        auto& kept = form.run;
        const FormBase& live = *f;
        QBL_FORM_RUN_STATE(QBL_KEEP)
      }
      for (const auto& s : f->calculation.owned_) form.links.push_back(*s);
      form.linksByName = f->calculation.byName_;
      if (auto* child = dynamic_cast<FormBaseChild*>(f)) form.hidden = child->hideFormDatas;
      for (const auto& owned : f->owned_) {
        FormData* c = owned.get();
        Kept::Copy copy{c, {}, c->fieldDatas.owned_.size(), c->fieldDatas.order_, {}, k.fields.size(), 0};
        copy.fieldsByName = c->fieldDatas.byName_;
        {
          auto& kept = copy.run;
          const FormData& live = *c;
          QBL_COPY_RUN_STATE(QBL_KEEP)
        }
        if (auto* child = dynamic_cast<FormDataChild*>(c)) {
          copy.parentForm = child->parentForm;
          copy.parentFormName = child->parentFormName;
        }
        for (const auto& fd : c->fieldDatas.owned_) {
          Kept::Field field{fd.get(), {}};
          auto& kept = field.run;
          const FieldData& live = *fd;
          QBL_FIELD_RUN_STATE(QBL_KEEP)
          kept.heldEntry = live.heldEntry();
          kept.src = live.calculationLocal.srcField;
          kept.dest = live.calculationLocal.destField;
          k.fields.push_back(std::move(field));
        }
        copy.endField = k.fields.size();
        k.copies.push_back(std::move(copy));
      }
      form.endCopy = k.copies.size();
      k.forms.push_back(std::move(form));
    }
  }
}

StartState::~StartState() = default;

bool StartState::holdsStartUpValue(const FieldData& f) const {
  const Kept& k = *kept_;
  for (const Kept::Copy& copy : k.copies) {
    if (copy.copy != f.parent) continue;
    for (std::size_t i = copy.firstField; i < copy.endField; ++i)
      if (k.fields[i].field == &f)  // an emptied starting value is no longer start-up's empty field
        return k.fields[i].run.value.str() == f.value.str() && k.fields[i].run.startFilled == f.startFilled;
    return false;
  }
  return false;
}

bool StartState::restore() { return bringBack(true); }

bool StartState::restoreReturns() { return bringBack(false); }

bool StartState::bringBack(bool programToo) {
  Kept& k = *kept_;
  // Every copy kept must still be alive, in its place among those its form owns.
  for (const Kept::Form& form : k.forms) {
    const FormBase& f = *form.form;
    if (f.owned_.size() < form.copiesMade) return false;
    for (std::size_t i = form.firstCopy; i < form.endCopy; ++i)
      if (f.owned_[i - form.firstCopy].get() != k.copies[i].copy) return false;
    if (f.calculation.owned_.size() < form.linksMade) return false;
  }
  // What was made since goes: copies, then inner fields and shared links
  // (nothing kept points at them once the links below are back).
  for (const Kept::Form& form : k.forms) {
    FormBase& f = *form.form;
    f.owned_.resize(form.copiesMade);
    if (f.calculation.owned_.size() != form.linksMade) {
      f.calculation.owned_.resize(form.linksMade);
      f.calculation.byName_ = form.linksByName;
    }
    {
      auto& live = f;
      const auto& kept = form.run;
      QBL_FORM_RUN_STATE(QBL_PUT_BACK)
    }
    for (std::size_t i = 0; i < form.links.size(); ++i) {
      SharedLinks& live = *f.calculation.owned_[i];
      const SharedLinks& kept = form.links[i];
      putBack(live.srcField, kept.srcField);
      putBack(live.destField, kept.destField);
    }
    if (auto* child = dynamic_cast<FormBaseChild*>(&f)) child->hideFormDatas = form.hidden;
    for (std::size_t i = form.firstCopy; i < form.endCopy; ++i) {
      const Kept::Copy& copy = k.copies[i];
      FormData& c = *copy.copy;
      {
        auto& live = c;
        const auto& kept = copy.run;
        QBL_COPY_RUN_STATE(QBL_PUT_BACK)
      }
      if (auto* child = dynamic_cast<FormDataChild*>(&c)) {
        child->parentForm = copy.parentForm;
        child->parentFormName = copy.parentFormName;
      }
      FieldMap& fields = c.fieldDatas;
      if (fields.owned_.size() != copy.fieldsMade || fields.order_ != copy.order) {
        fields.owned_.resize(copy.fieldsMade);
        fields.order_ = copy.order;
        fields.byName_ = copy.fieldsByName;
      }
      for (std::size_t j = copy.firstField; j < copy.endField; ++j) {
        const Kept::Field& field = k.fields[j];
        FieldData& live = *field.field;
        const auto& kept = field.run;
        QBL_FIELD_RUN_STATE(QBL_PUT_BACK_CHANGED)
        if (live.heldEntry() != kept.heldEntry) setHeldEntry(live, kept.heldEntry);
        putBack(live.calculationLocal.srcField, kept.src);
        putBack(live.calculationLocal.destField, kept.dest);
      }
    }
  }
  for (int r = 0; r < 2; ++r) {
    Taxpayer& t = e_.tp(r);
    const Kept::Return& ret = k.returns[static_cast<std::size_t>(r)];
    t.returnReviewed = ret.returnReviewed;
    t.T1013Reviewed = ret.T1013Reviewed;
    t.reviewDone = ret.reviewDone;
    t.barcodeReviewDone = ret.barcodeReviewDone;
    t.reviewedList = ret.reviewedList;
    t.attachments = ret.attachments;
    std::size_t at = 0;
    for (const ServiceReply& s : kServiceReplies) {
      t.*s.text = ret.replies[at++];
      t.*s.stamp = ret.replies[at++];
    }
    t.formList = ret.formList;
    at = 0;
    eachFlag(t.interviewFlagsTree, [&](InterviewFlags& f) {
      if (at >= ret.flags.size()) return;
      f.flag = ret.flags[at].first;
      f.disabled = ret.flags[at].second;
      ++at;
    });
    for (const auto& [page, kept] : ret.pages) *page = kept;
  }
  auto& live = e_;
  const auto& kept = k.engine;
  QBL_ENGINE_RETURNS_STATE(QBL_PUT_BACK)
  if (programToo) {
    QBL_ENGINE_PROGRAM_STATE(QBL_PUT_BACK)
  }
  return true;
}

}  // namespace qbl
