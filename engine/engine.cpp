#include "engine/engine.h"

#include <syslog.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <unordered_map>

#include "engine/amountseparators.h"
#include "engine/bigstack.h"
#include "engine/copysums.h"
#include "engine/fielddata.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "engine/jurisdiction.h"
#include "engine/jurisdictionfacts.h"
#include "engine/numtext.h"
#include "engine/preparer.h"
#include "engine/startstate.h"
#include "engine/typedover.h"
#include "engine/validate.h"
#include "engine/severaljurisdictions.h"

namespace qbl {

// ---- VisitedProvince

namespace {
std::string upperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

void VisitedProvince::addProv(std::string_view code) {
  if (code.size() != 2) return;
  const std::string up = upperAscii(code);
  for (int i = 0; i < count_; ++i)
    if (provinces_[static_cast<std::size_t>(i)] == up) return;
  if (count_ >= kSlots) return;  // full: a 21st code is not kept
  provinces_[static_cast<std::size_t>(count_++)] = up;
}

bool VisitedProvince::found(std::string_view formName) const {
  if (formName.empty() || formName == "ABIL" || formName == "ON-WSA") return false;
  const std::string prefix = upperAscii(formName.substr(0, 2));
  for (int i = 0; i < count_; ++i)
    if (provinces_[static_cast<std::size_t>(i)] == prefix) return true;
  return false;
}

// ---- Engine

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  nullPlatform_ = std::make_unique<NullPlatform>();
  platform_ = config_.platform ? config_.platform : nullPlatform_.get();
  taxpayers[0] = std::make_unique<Taxpayer>(*this, 0);
  taxpayers[1] = std::make_unique<Taxpayer>(*this, 1);
}

Engine::~Engine() = default;

void Engine::setPlatform(Platform* p) { platform_ = p ? p : nullPlatform_.get(); }

void Engine::setSeparators(std::string group, std::string decimal) {
  fmt.setSeparators(std::move(group), std::move(decimal));
}

std::chrono::system_clock::time_point Engine::now() const {
  return config_.clock ? config_.clock() : std::chrono::system_clock::now();
}

std::string Engine::todayText() const {
  const std::time_t tt = std::chrono::system_clock::to_time_t(now());
  std::tm tm{};
  localtime_r(&tt, &tm);
  return formatPadded(tm.tm_year + 1900, 4) + "-" + formatPadded(tm.tm_mon + 1, 2) + "-" +
         formatPadded(tm.tm_mday, 2);
}

void Engine::startUp() {
  // The forms are made anew: none is left behind.
  stale_.clear();
  // Thousands of starting values are stored: one switch to the big stack for
  // all of them instead of one per store.
  runOnBigStack([this] {
    // The forms the delete command refuses (the first copy of "S3" is refused too).
    nonDeleteForms = {"ID", "T1", "WS", "S1", "S2", "S4", "S5", "S6", "S7", "S8", "S9", "S11", "S12", "S13"};
    version = subVersion = miniVersion = 1;
    initAllForm = false;
    syslog(LOG_INFO, "init taxpayer 0");
    tp(0).init_taxpayer();
    syslog(LOG_INFO, "init taxpayer 1");
    tp(1).init_taxpayer();
    currTaxpayer = 0;
    tp(0).add_calculation_fields();
    currTaxpayer = 1;
    tp(1).add_calculation_fields();
    calculation_inited = true;
    tp(0).add_help();
    tp(1).add_help();
    currTaxpayer = 0;
    tp(0).init_field_values();
    currTaxpayer = 1;
    tp(1).init_field_values();
    currTaxpayer = 0;
  });
  twinsFromEmptyReturns();
  startState_ = std::make_unique<StartState>(*this);
}

// ---- alerts and status

namespace {
// Alert texts were format strings: a literal percent was written "%%".
std::string literalText(std::string_view s) { return replaceAll(s, "%%", "%"); }
}  // namespace

void Engine::MsgBox(std::string_view message) { platform_->alert(AlertButtons::Ok, literalText(message), false); }

void Engine::setMsgBox(std::string_view message) {
  platform_->focusEditor();
  std::string text = importing ? "Field validation error: " + importField + "\n\n" + std::string(message)
                               : std::string(message);
  text = literalText(text);
  lastRefusal = text;
  platform_->alert(AlertButtons::Ok, text, true);
}

int Engine::getMsgBox(std::string_view message) {
  return platform_->alert(AlertButtons::YesNo, literalText(message), false) == AnswerYes ? 1 : 0;
}

int Engine::getMsgBox1(std::string_view message) {
  const int a = platform_->alert(AlertButtons::YesNoCancel, literalText(message), false);
  return a == AnswerYes ? 1 : a == AnswerCancel ? -1 : 0;
}

void Engine::info(const std::string& text) {
  // Sent while a change runs: its end shows it in place of clearing the line.
  if (counter > 0) saidInChain_ = text;
  platform_->status(text);
}

// ---- interview flags by name

namespace {
struct FlagTarget {
  bool bad = false;
  std::string base;
  int suffix = 0;  // 0 none, 1, 2, 3
};

FlagTarget parseFlagName(std::string_view name) {
  FlagTarget t;
  if (name.size() >= 2 && name[name.size() - 2] == '_') {
    const char last = name.back();
    if (last < '1' || last > '3') {
      t.bad = true;
      return t;
    }
    t.base = std::string(name.substr(0, name.size() - 2));
    t.suffix = last - '0';
  } else {
    t.base = std::string(name);
  }
  return t;
}
}  // namespace

bool Engine::getFlag(std::string_view name) {
  const FlagTarget t = parseFlagName(name);
  if (t.bad) {
    MsgBox("wrong flage name : " + std::string(name));
    return false;
  }
  int ret = currTaxpayer;
  if (t.suffix == 1) ret = 0;
  if (t.suffix == 2) {
    if (taxpayerNumber != 2) return false;
    ret = 1;
  }
  const InterviewFlags* f = tp(ret).interviewFlags(t.base);
  return f && f->flag;
}

bool Engine::getDisabled(std::string_view name) {
  const FlagTarget t = parseFlagName(name);
  if (t.bad) {
    MsgBox("wrong flage name : " + std::string(name));
    return false;
  }
  int ret = currTaxpayer;
  if (t.suffix == 1) ret = 0;
  if (t.suffix == 2) {
    if (taxpayerNumber != 2) return false;
    ret = 1;
  }
  const InterviewFlags* f = tp(ret).interviewFlags(t.base);
  return f && f->disabled;
}

void Engine::setFlag(std::string_view name, bool value) {
  const FlagTarget t = parseFlagName(name);
  if (t.bad) {
    MsgBox("wrong flage name : " + std::string(name));
    return;
  }
  switch (t.suffix) {
    case 0: setFlagChild(currTaxpayer, t.base, value); break;
    case 1: setFlagChild(0, t.base, value); break;
    case 2: setFlagChild(1, t.base, value); break;
    case 3:
      setFlagChild(0, t.base, value);
      if (taxpayerNumber == 2) setFlagChild(1, t.base, value);
      break;
  }
}

namespace {
void setDown(InterviewFlags& node, bool value) {
  node.flag = value;
  if (!value)
    for (const auto& c : node.children) setDown(*c, false);
}
}  // namespace

void Engine::setFlagChild(int ret, std::string_view name, bool value) {
  if (ret < 0 || ret > 1) return;
  if (InterviewFlags* f = tp(ret).interviewFlags(name)) setDown(*f, value);
}

// ---- small helpers

void Engine::openURL(const std::string& url) {
  if (isOpenableUrl(url)) platform_->openUrl(url);
}

std::string Engine::getReturnFolder() const {
  std::string docs = config_.documentsDir;
  if (docs.empty()) {
    const char* home = std::getenv("HOME");
    docs = std::string(home ? home : "") + "/Documents";
  }
  return docs + "/QuellbridgeLite 2017";
}

std::string Engine::getReturnFolderPrior() const {
  std::string folder = getReturnFolder();
  return folder.substr(0, folder.size() - 4) + "2016";
}

std::string Engine::lineFromProv(std::string_view code) {
  if (code == kOutsideCanada) return std::string(kOutsideCanadaLine);
  const JurisdictionId* j = jurisdictionId(code);
  return j ? std::string(j->t2203Line) : std::string();
}

// The postal-code test of a self-employment province; the statements' reference
// tables install the real one.
bool (*postalCodeProvinceFound)(std::string_view postalCode3, std::string_view province) = nullptr;

bool Engine::if_self_employ_province(std::string_view code) {
  if (code == "NR") return false;
  static constexpr std::string_view kStatements[] = {"T2125", "T2042", "T2121", "T1163", "T1164", "T1273", "T1274"};
  for (const auto& f : current().allForms) {
    const std::string_view five = std::string_view(f->formName).substr(0, 5);
    if (std::find(std::begin(kStatements), std::end(kStatements), five) == std::end(kStatements)) continue;
    for (int c = 0; c < f->copyCount(); ++c) {
      if (getText("netfile", f->formName, c) != "1") continue;
      const std::string postal = getText("postal_code", f->formName, c);
      if (postal.empty()) continue;
      if (!filesInSeveralJurisdictions(*this, currTaxpayer)) continue;
      if (getDisp("column2_" + std::string(code), "T2203", 0).empty()) continue;
      if (postalCodeProvinceFound && postalCodeProvinceFound(postal.substr(0, 3), code)) return true;
    }
  }
  return false;
}

// ---- direct field access

FieldData* Engine::findField(std::string_view field, std::string_view form, std::optional<int> copy,
                             std::optional<int> ret) const {
  const int r = ret.value_or(currTaxpayer);
  if (r < 0 || r > 1) return nullptr;
  const FormBase* f = tp(r).form(form);
  const FormData* c = f ? f->copy(copy.value_or(0)) : nullptr;
  return c ? c->field(field) : nullptr;
}

Value Engine::getFieldValue(std::string_view field, std::string_view form, std::optional<int> copy,
                            std::optional<int> ret) const {
  const int r = ret.value_or(currTaxpayer);
  if (r < 0 || r > 1) return Value::null();
  const FormBase* f = tp(r).form(form);
  if (!f) return Value::null();
  if (f->internalField) return Value::str("");
  const FormData* c = f->copy(copy.value_or(0));
  const FieldData* fd = c ? c->field(field) : nullptr;
  return fd ? fd->fieldValue() : Value::null();
}

std::string Engine::getDisp(std::string_view field, std::string_view form, std::optional<int> copy,
                            std::optional<int> ret) const {
  const FieldData* fd = findField(field, form, copy, ret);
  return fd ? fd->dispValue : std::string();
}

void Engine::setFieldValue(std::string_view value, std::string_view field, std::string_view form,
                           std::optional<int> copy, std::optional<int> ret) {
  const int r = ret.value_or(currTaxpayer);
  if (r < 0 || r > 1) return;
  const FormBase* f = tp(r).form(form);
  if (!f || f->internalField) return;
  FieldData* fd = findField(field, form, copy, ret);
  if (!fd) return;
  const std::string old = fd->dispValue;
  fd->setFieldValue(value);
  if (fd->dispValue != old && !inBatch) addField4ReFile(*fd, old);
}

double Engine::getFieldSumValue(std::string_view field, std::string_view form, std::optional<int> ret) const {
  const int r = ret.value_or(currTaxpayer);
  const FormBase* f = r >= 0 && r <= 1 ? tp(r).form(form) : nullptr;
  double sum = 0;
  if (f)
    for (const FormData* c : f->formDatas)
      if (const FieldData* fd = c->field(field)) sum += fd->numValue;
  return sum;
}

double Engine::getFieldCountValue(std::string_view field, std::string_view form, std::optional<int> ret) const {
  const int r = ret.value_or(currTaxpayer);
  const FormBase* f = r >= 0 && r <= 1 ? tp(r).form(form) : nullptr;
  double count = 0;
  if (f)
    for (const FormData* c : f->formDatas) {
      const FieldData* fd = c->field(field);
      if (!fd) continue;
      const Value v = fd->fieldValue();
      if (v.isText() ? !v.text.empty() : v.num != 0) count += 1;
    }
  return count;
}

double Engine::getFieldMaxValue(std::string_view field, std::string_view form, std::optional<int> ret) const {
  const int r = ret.value_or(currTaxpayer);
  const FormBase* f = r >= 0 && r <= 1 ? tp(r).form(form) : nullptr;
  double best = 0;
  if (f)
    for (const FormData* c : f->formDatas)
      if (const FieldData* fd = c->field(field)) best = std::max(best, fd->numValue);
  return best;
}

void Engine::setLocalTaxpayer() {
  localTaxpayer = currTaxpayer;
  if (currCalculationField) currTaxpayer = currCalculationField->parent->taxpayer().index;
}

void Engine::restoreLocalTaxpayer() { currTaxpayer = localTaxpayer; }

bool Engine::formUsed(std::string_view form) const {
  const formlist& list = current().formList;
  for (int i = 0; i < list.iFormcount(); ++i)
    if (list.getForm(i) == form && list.getFormUsed(i)) return true;
  return false;
}

namespace {
void appendChange(std::string& notes, const std::string& name, const std::string& oldDisplay) {
  if (notes.empty()) {
    notes = name + "=" + oldDisplay;
    return;
  }
  // Keep only the first old value of a field.
  std::string_view rest = notes;
  while (!rest.empty()) {
    const auto bar = rest.find('|');
    const std::string_view entry = rest.substr(0, bar);
    if (entry.size() > name.size() && entry.substr(0, name.size()) == name && entry[name.size()] == '=') return;
    rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
  }
  notes += "|" + name + "=" + oldDisplay;
}
}  // namespace

void Engine::addField4ReFile(FieldData& field, const std::string& oldDisplay) {
  FormData& c = *field.parent;
  if (field.pageNum == 0) return;
  // Judged by the return that owns the field, not the one shown: a write into
  // the other return must not note the shown return's filing in its copy.
  const Taxpayer& own = c.taxpayer();
  if (own.isFiled() && !c.add4ReFile) appendChange(c.fields4ReFile, field.fieldName, oldDisplay);
  if (taxpayerNumber == 2 && tp(1 - own.index).isFiled() && !c.spouse_add4ReFile)
    appendChange(c.spouse_fields4ReFile, field.fieldName, oldDisplay);
}

// ---- calculation

void Engine::calExternal(std::string_view form, int copyIndex) { calExternalIn(current(), form, copyIndex); }

namespace {
// A jurisdiction's schedule computed aside ("PE(S11)") whose fields are built
// on first use is built now: its 428 reads it, so what the 428 gives does not
// depend on whether the schedule was ever in use. The other forms built on
// first use (the credits forms, "NT479") stay as their own switch left them.
void buildAside(Engine& e, FormBase& form) {
  const bool schedule = form.formName.size() > 2 && form.formName[2] == '(';
  if (!form.internalField || !schedule || !form.residentProvincial() || !e.computedAside(form)) return;
  TaxpayerGuard shown(e.currTaxpayer, form.parent->index);
  formlist& list = form.parent->formList;
  list.build(list.find(form.formName));
}

// Recomputes the copy's fields that read other forms; the changes carry on
// to the fields that read them inside the copy.
void recomputeFromOutside(FormData& c) {
  for (std::size_t i = 0; i < c.fieldDatas.size(); ++i) {
    FieldData* fd = c.fieldDatas.at(i);
    const bool outside = std::any_of(fd->calculationLocal.srcField.begin(), fd->calculationLocal.srcField.end(),
                                     [&c](const auto& e) { return e.second && e.second->parent != &c; });
    if (outside) fd->calculate();
  }
}
}  // namespace

void Engine::calExternalIn(Taxpayer& t, std::string_view form, int copyIndex) {
  const FormBase* f = t.form(form);
  if (FormData* c = f ? f->copy(copyIndex) : nullptr) recomputeFromOutside(*c);
}

void Engine::computeWhole(Taxpayer& t, std::string_view form) {
  const FormBase* f = t.form(form);
  if (!f || !calculation_inited) return;
  TaxpayerGuard shown(currTaxpayer, t.index);
  // The switch is the edit: its figures catch up without a status of their own.
  ValueGuard<bool> quiet(waking_, true);
  WholeChange whole(*this);
  const std::vector<FormData*> copies = f->formDatas;
  for (FormData* c : copies)
    for (std::size_t i = 0; i < c->fieldDatas.size(); ++i)
      // An entry typed over a result stays until its rule runs on a change.
      if (FieldData* fd = c->fieldDatas.at(i); fd->isComputed() && !fd->typedOver) fd->calculate();
}

bool Engine::switchedOff(const FormBase& form, const FieldData& reader) const {
  if (form.formType != "P" || formVisible(form)) return false;
  // A twin switched off has no allocation of its return behind it: that
  // return's other forms read nothing of it; the spouse's return files its
  // lines against it all the same. A resident form aside still gives its own
  // return (the credits of a jurisdiction income is allocated to read it),
  // never the spouse's.
  if (form.isTwin()) return reader.parent->parent != &form && reader.parent->parent->parent == form.parent;
  return reader.spouse_field;
}

bool Engine::computedAside(const FormBase& form) {
  if (form.formType != "P" || formVisible(form)) return false;
  return form.isTwin() || provincialFormActive(form);
}

void Engine::settleAside(Taxpayer& t) {
  for (const auto& f : t.allForms) settleAside(*f);
}

void Engine::settleAside(FormBase& form) {
  if (!computedAside(form)) return;
  buildAside(*this, form);
  if (form.isTwin() && !twinsLive(form))
    markWholeStale(form);  // idle twins catch up when something reads them
  else
    computeWhole(*form.parent, form.formName);
}

void Engine::markWholeStale(FormBase& form) {
  for (FormData* c : form.formDatas)
    for (std::size_t i = 0; i < c->fieldDatas.size(); ++i)
      if (FieldData* fd = c->fieldDatas.at(i); fd->isComputed() && !fd->typedOver) markStale(*fd);
}

void Engine::twinsFromEmptyReturns() {
  for (int r = 0; r < 2; ++r)
    for (const auto& f : tp(r).allForms)
      if (f->isTwin()) markWholeStale(*f);
}

void Engine::recalReaders(FormBase& form) {
  const bool optional = form.formType == "N";
  if ((form.formType != "P" && !optional) || clearing || !calculation_inited) return;
  // An optional form's own return reads it whether in use or not: only the
  // spouse's readers may ask whether it is.
  if (optional && taxpayerNumber != 2) return;
  TaxpayerGuard shown(currTaxpayer, form.parent->index);
  ++counter;
  beginChain();
  const std::vector<FormData*> copies = form.formDatas;
  for (FormData* c : copies)
    for (std::size_t i = 0; i < c->fieldDatas.size() && !propagationStopped_; ++i)
      c->fieldDatas.at(i)->propagateOutside(optional);
  settleOutermost();
  --counter;
  endChain();
}

void Engine::markStale(FieldData& field) {
  field.staleDest_ = true;
  FormBase& form = *field.parent->parent;
  if (form.stale) return;
  form.stale = true;
  stale_.push_back(&form);
}

void Engine::wake(FormBase& form) {
  Taxpayer& t = *form.parent;
  // The changes that left the twin behind already counted against the review.
  const bool reviewed = t.returnReviewed, done = t.reviewDone, barcode = t.barcodeReviewDone;
  // A read, not an edit: nothing on the status line.
  ValueGuard<bool> quiet(waking_, true);
  WholeChange whole(*this);
  // What it reaches may come back to it: again until it holds, as long as a
  // chain of stores would go on.
  for (int round = 0; form.stale && round < kMaxNesting; ++round) {
    form.stale = false;
    if (auto it = std::find(stale_.begin(), stale_.end(), &form); it != stale_.end()) stale_.erase(it);
    // The fields the skipped changes reached, as propagation would have
    // recomputed them; the fields they change carry it on.
    const std::vector<FormData*> copies = form.formDatas;
    for (FormData* c : copies)
      for (std::size_t i = 0; i < c->fieldDatas.size(); ++i)
        if (FieldData* fd = c->fieldDatas.at(i); fd->staleDest_) {
          fd->staleDest_ = false;
          fd->calculate();
        }
  }
  t.returnReviewed = reviewed;
  t.reviewDone = done;
  t.barcodeReviewDone = barcode;
}

// The twins left behind read one another: all of them, so none reads another's old lines.
void Engine::bringStaleUpToDate() {
  while (!stale_.empty()) wake(*stale_.back());
}

void Engine::showReturn(int r) {
  currTaxpayer = r;
  currProvince = getText("dec31_province_internal", "ID", 0, r);
}

void Engine::recal_spouse() {
  WholeChange whole(*this);
  for (int r = 0; r < 2; ++r)
    for (const auto& f : tp(r).allForms) {
      if (inAnotherProvince(*f)) continue;
      for (FormData* c : f->formDatas)
        for (std::size_t i = 0; i < c->fieldDatas.size(); ++i)
          if (FieldData* fd = c->fieldDatas.at(i); fd->spouse_field) fd->calculate();
    }
}

// ---- chains stopped by the nesting cap

int Engine::nestingCap() { return onBigStack() ? kMaxNesting : kNormalStackNesting; }

void Engine::beginChain(bool announceNow) {
  copysums::forgetAll();
  propagationStopped_ = false;
  unsettledAtStart_ = !pendingSet_.empty();
  announceDue_ = initDone && !inBatch && !waking_;
  announced_ = false;
  saidInChain_.reset();
  if (announceNow) announceChain();
}

void Engine::announceChain() {
  if (!announceDue_ || announced_) return;
  announced_ = true;
  platform_->status("Calculating...");
}

namespace {
// The outermost field of the path that comes round again: where the loop
// begins, a field the preparer can recognize. A chain that is only too deep
// has no such field; it stopped at its last one.
FieldData* loopEntry(const std::vector<FieldData*>& path) {
  std::unordered_map<const FieldData*, int> seen;
  for (const FieldData* f : path) ++seen[f];
  for (FieldData* f : path)
    if (seen[f] > 1) return f;
  return path.empty() ? nullptr : path.back();
}

std::string placeOf(const FieldData& f) {
  const FormData& c = *f.parent;
  std::string form = c.formName();
  if (c.parent && c.parent->formMultiFormData) form += " (" + std::to_string(c.copyIndex() + 1) + ")";
  return form + " " + f.fieldName + " of the " + (c.taxpayer().index == 0 ? "taxpayer's" : "spouse's") + " return";
}
}  // namespace

void Engine::stopChain(FieldData& at) {
  propagationStopped_ = true;
  loopField_ = loopEntry(storePath_);
  if (!loopField_) loopField_ = &at;
}

std::uint32_t Engine::activeJurisdictions(int ret) const {
  const std::string province = getText("dec31_province_internal", "ID", 0, ret);
  // Most returns file in one jurisdiction: no allocation to read then.
  const bool several = filesInSeveralJurisdictions(*this, ret);
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < kJurisdictionIds.size(); ++i)
    if (computesJurisdiction(ret, kJurisdictionIds[i].code, province, several)) bits |= 1u << i;
  return bits;
}

bool Engine::computesJurisdiction(int ret, std::string_view code, std::string_view province, bool several) const {
  return code == province || (several && allocationEntered(*this, ret, code));
}

void Engine::catchUpActivated() {
  if (!calculation_inited || clearing) return;
  if (!passedAside_.empty()) catchUpPassed();
  for (int r = 0; r < 2; ++r) {
    const std::uint32_t now = activeJurisdictions(r);
    const std::uint32_t was = activeJurisdictions_[static_cast<std::size_t>(r)];
    if (now == was) continue;
    activeJurisdictions_[static_cast<std::size_t>(r)] = now;
    Taxpayer& t = tp(r);
    // A jurisdiction no longer allocated to: its forms that no longer compute
    // keep what was entered and start over, as the return file brings them
    // back and as a province left does.
    if (const std::uint32_t gone = was & ~now) {
      TaxpayerGuard shown(currTaxpayer, r);
      ValueGuard<bool> quiet(waking_, true);
      for (std::size_t i = 0; i < kJurisdictionIds.size(); ++i) {
        if (!(gone & (1u << i))) continue;
        for (const auto& f : t.allForms)
          if (f->residentProvincial() && f->formName.starts_with(kJurisdictionIds[i].code) && !formVisible(*f) &&
              !computedAside(*f))
            for (FormData* c : f->formDatas) c->startOver();
      }
    }
    const std::uint32_t back = now & ~was;
    if (!back) continue;
    // What changed while its forms stood aside did not reach them.
    for (std::size_t i = 0; i < kJurisdictionIds.size(); ++i) {
      if (!(back & (1u << i))) continue;
      for (const auto& f : t.allForms)
        if (f->residentProvincial() && f->formName.starts_with(kJurisdictionIds[i].code)) {
          buildAside(*this, *f);
          computeWhole(t, f->formName);
        }
    }
  }
}

void Engine::passAside(FieldData& field) {
  if (field.passedAside_ || clearing || !calculation_inited) return;
  const FormBase& form = *field.parent->parent;
  const int ret = form.parent->index;
  const JurisdictionId* j = jurisdictionId(std::string_view(form.formName).substr(0, 2));
  if (!j || ret < 0 || ret > 1) return;
  const auto bit = 1u << static_cast<unsigned>(j - kJurisdictionIds.data());
  if (!(activeJurisdictions_[static_cast<std::size_t>(ret)] & bit)) return;
  field.passedAside_ = true;
  passedAside_.push_back(&field);
}

void Engine::catchUpPassed() {
  std::vector<FieldData*> passed;
  passed.swap(passedAside_);
  for (FieldData* f : passed) f->passedAside_ = false;
  for (FieldData* f : passed) {
    FormBase& form = *f->parent->parent;
    // Still aside: it computes whole when its jurisdiction comes back.
    if (f->parent->copyIndex() < 0 || (!formVisible(form) && !provincialFormActive(form))) continue;
    TaxpayerGuard shown(currTaxpayer, form.parent->index);
    ValueGuard<bool> quiet(waking_, true);
    f->calculate();
  }
}

void Engine::endChain() {
  // What a chain kept over the copies is its own.
  copysums::forgetAll();
  // What catching up stores opens chains of its own.
  const bool announced = std::exchange(announced_, false);
  const std::optional<std::string> said = std::exchange(saidInChain_, std::nullopt);
  announceDue_ = false;
  // A store that calculated nothing leaves the line as it was: the reason a
  // change just gave stays there.
  if (announced) platform_->status(said ? *said : std::string());
  {
    // Its stores are this change's: the limits hold after them, unless the
    // chain stopped (what it left pending holds them back).
    WholeChange whole(*this);
    catchUpActivated();
  }
  // One alert per stopped change; a bulk operation shows only its first.
  if (propagationStopped_) reportStopped(!(quietStop_ || (inBatch && unsettledAtStart_)));
}

void Engine::reportStopped(bool alert) {
  info("Calculation stopped: a loop of fields did not settle.");
  if (!alert) return;
  MsgBox("Calculation did not settle at " + unsettledPlace() +
         ": its amounts kept changing one another and the calculation was stopped.\n\n"
         "Check the amounts entered and change one to settle the return. Until it settles, the return "
         "cannot be printed.");
}

void Engine::addPending(FieldData* f) {
  if (!pendingSet_.insert(f).second) return;
  if (pendingOrder_.size() > 2 * pendingSet_.size() + 64) {
    // Drop the entries already carried on, keeping the order met.
    std::vector<FieldData*> kept;
    std::unordered_set<FieldData*> once;
    for (FieldData* p : pendingOrder_)
      if (pendingSet_.count(p) && once.insert(p).second) kept.push_back(p);
    pendingOrder_ = std::move(kept);
  }
  pendingOrder_.push_back(f);
}

bool Engine::takeHeldPending(FieldData* f) {
  if (pendingSet_.erase(f) == 0) return false;
  if (pendingSet_.empty()) pendingOrder_.clear();
  return true;
}

void Engine::resumePending() {
  ++counter;
  beginChain();
  for (std::size_t i = 0; i < pendingOrder_.size() && !propagationStopped_; ++i) {
    FieldData* f = pendingOrder_[i];
    if (!takePending(f)) continue;
    storePath_.push_back(f);
    f->propagate();
    storePath_.pop_back();
  }
  settleOutermost();
  --counter;
  endChain();
}

// ---- changes carried into the other return

namespace {
// Every field's value before a full recompute, to count what changed: the
// rounds may reach fields outside the forms in use.
struct Before {
  FieldData* field;
  std::string value;
  double num;
};

// Every rule of the forms in use run once; `before` takes every field's value
// as it stood.
void recalculateEveryRule(Engine& e, std::vector<Before>& before) {
  std::vector<FieldData*> rules;
  struct Typed {
    FieldData* field;
    std::string entry;
    std::string used;  // the amount a limit held it at, if any
  };
  std::vector<Typed> typed;
  for (int r = 0; r < 2; ++r)
    for (const auto& f : e.tp(r).allForms) {
      const bool inUse =
          r < e.taxpayerNumber && (f->isChildType() || e.formVisible(r, f->formName) || e.computedAside(*f));
      for (int j = 0; j < f->copyCount(); ++j)
        for (FieldData* fd : f->copy(j)->fieldDatas) {
          before.push_back({fd, fd->value, fd->numValue});
          if (!inUse || !fd->isComputed()) continue;
          if (fd->typedOver)
            typed.push_back({fd, fd->held() ? fd->heldEntry() : std::string(fd->value),
                             fd->held() ? std::string(fd->value) : std::string()});
          else
            rules.push_back(fd);
        }
    }
  e.beginDeferred();
  for (FieldData* fd : rules) {
    TaxpayerGuard shown(e.currTaxpayer, fd->parent->taxpayer().index);
    fd->calculate();
  }
  e.flushDeferred();
  // An entry over a computed amount stays, as a file's does, with the amount
  // a limit held it at: the hold works that out again once the whole change
  // has settled, and names only what it changes.
  for (const auto& [fd, entry, used] : typed) {
    TaxpayerGuard shown(e.currTaxpayer, fd->parent->taxpayer().index);
    if (fd->value != entry || fd->held()) fd->setFieldValue(entry);
    if (!used.empty()) holdAt(*fd, used);
    fd->typedOver = true;
  }
}
}  // namespace

int Engine::recalculateAll() {
  // One operation with one status: each field it stores would otherwise open
  // a chain of its own and announce it, thousands of times on a large return
  // (a recording platform kept every one of them).
  const bool announce = initDone && !inBatch && !waking_;
  if (announce) info("Calculating...");
  std::vector<Before> before;
  {
    ValueGuard<bool> quiet(waking_, true);
    // What the entries give, the limits on them held as every road holds them.
    WholeChange whole(*this);
    recalculateEveryRule(*this, before);
  }
  int changed = 0;
  for (const Before& b : before)
    if (b.field->changedFrom(b.value, b.num)) ++changed;
  if (changed > 0) saved = false;
  // A stop keeps its own status.
  if (announce && pendingSet_.empty()) info("");
  return changed;
}

void Engine::deferChange(FieldData* f) {
  if (f->deferredChanged_) return;
  f->deferredChanged_ = true;
  deferred_.push_back(f);
}

void Engine::stopRounds(FieldData& at, const char* where) {
  std::cerr << "qbl: calculation stopped at " << at.parent->formName() << "+" << at.fieldName << " after "
            << kMaxRounds << " rounds" << where << "\n";
  propagationStopped_ = true;
  loopField_ = &at;
}

void Engine::queueOtherReturn(FieldData* f) {
  if (f->queued_) return;  // already waiting: it reads the latest amounts when it runs
  f->queued_ = true;
  queued_.push_back(f);
}

void Engine::runQueued() {
  // Called by the outermost store: counter is 1, so nothing run here takes
  // itself for a new change.
  int rounds = 0;
  while (!queued_.empty() && !propagationStopped_) {
    if (++rounds > kMaxRounds) {
      stopRounds(*queued_.front(), " between the returns");
      break;
    }
    running_.swap(queued_);
    for (FieldData* f : running_) {
      if (propagationStopped_) {
        holdQueued(f);
        continue;
      }
      f->queued_ = false;
      f->calculate();
    }
    running_.clear();
  }
  for (FieldData* f : queued_) holdQueued(f);
  queued_.clear();
}

void Engine::settleOutermost() {
  if (!queued_.empty() && !propagationStopped_) runQueued();
  // A return now filing in several jurisdictions reads the twins: none stays behind.
  if (!stale_.empty() && !propagationStopped_ && twinsRead()) bringStaleUpToDate();
}

bool Engine::twinsRead() const {
  if (twinsForced) return *twinsForced;
  for (int ret = 0; ret < taxpayerNumber && ret < 2; ++ret)
    if (filesInSeveralJurisdictions(*this, ret)) return true;
  return false;
}

bool Engine::twinsLive(const FormBase& twin) const {
  if (clearing) return true;
  if (twinsForced) return *twinsForced;
  const int own = twin.parent->index;
  if (own < 0 || own > 1) return true;
  // A twin in use is shown and saved, whatever the province says.
  return filesInSeveralJurisdictions(*this, own) || twinsRead() || formVisible(twin);
}

void Engine::holdQueued(FieldData* f) {
  // A stopped change leaves the recomputation to its sources in the other
  // return: they go on when asked or when they are stored again.
  f->queued_ = false;
  const Taxpayer* own = f->parent->parent->parent;
  bool held = false;
  for (const auto& [key, src] : f->calculationLocal.srcField)
    if (src && src->parent->parent->parent != own) {
      addPending(src);
      held = true;
    }
  if (!held)
    for (const auto& [key, src] : f->calculationLocal.srcField)
      if (src) addPending(src);
}

bool Engine::calculationUnsettled() {
  if (pendingSet_.empty()) return false;
  // Carry the held-back changes on; they settle unless the loop is still there.
  if (counter == 0) {
    ValueGuard<bool> quiet(quietStop_, true);
    runOnBigStack([this] { resumePending(); });
  }
  return !pendingSet_.empty();
}

std::string Engine::unsettledPlace() const {
  if (pendingSet_.empty()) return {};
  FieldData* f = loopField_;
  if (!f)
    for (FieldData* p : pendingOrder_)
      if (pendingSet_.count(p)) {
        f = p;
        break;
      }
  return f ? placeOf(*f) : std::string();
}

void Engine::forgetUnsettled() {
  pendingSet_.clear();
  pendingOrder_.clear();
  loopField_ = nullptr;
}

bool Engine::provincialFormActive(const FormBase& form) {
  if (clearing) return visitedProvince.found(form.formName);
  // Judged by the return the form belongs to, not by the one computed last:
  // the two people of a couple may live in two provinces.
  const int ret = form.parent->index;
  const std::string_view prefix = std::string_view(form.formName).substr(0, 2);
  const std::string province = getText("dec31_province_internal", "ID", 0, ret);
  // The allocation is read only for a jurisdiction not the residence.
  return prefix == province ||
         computesJurisdiction(ret, prefix, province, filesInSeveralJurisdictions(*this, ret));
}

// ---- the editor's road

namespace {
bool isAmountField(const FieldData& f) {
  return f.fieldType == FT_MONEY || f.fieldType == FT_NUMBER || f.fieldType == FT_PERCENT;
}

// A number shown with fewer decimals than typed is the number shown: 3513.99
// in a box of whole units is 3514, 12.345 of money 12.35, for the rules, the
// page and the file alike.
// Anything but a plain number is left for the validation to judge.
std::string toShownDecimals(const std::string& text, int decimals) {
  std::size_t i = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  const std::size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  if (i == digits || i == text.size() || text[i] != '.') return text;
  const std::size_t point = i++;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  if (i != text.size() || static_cast<int>(text.size() - point - 1) <= decimals) return text;
  // Locale-free, and -0.4 rounds to "0", never "-0".
  return formatFixed(roundTextHalfAway(text, decimals) + 0.0, std::max(decimals, 0));
}
}  // namespace

std::string Engine::normalizeEntered(const FieldData& field, std::string_view text) const {
  if (!isAmountField(field)) return std::string(text);
  return amountForRules(text);
}

std::string Engine::amountForRules(std::string_view text) const {
  std::string out = removeAll(text, groupSep());
  if (!decimalSep().empty() && decimalSep() != ".") out = replaceAll(out, decimalSep(), ".");
  return out;
}

std::string Engine::asShown(const FieldData& field, std::string_view entered) const {
  if (field.fieldType != FT_MONEY && field.fieldType != FT_NUMBER && field.fieldType != FT_PERCENT)
    return std::string(entered);
  // Amounts show two decimals but in a box of their own decimals.
  const bool ownDecimals = field.fieldType != FT_MONEY || field.fieldSubType == ST_OWN_DECIMALS;
  return toShownDecimals(std::string(entered), ownDecimals ? field.fieldDec : 2);
}

namespace {
// An entry loses its leading and trailing blanks and tabs; nothing else.
std::string_view trimBlanks(std::string_view s) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A user's change: the returns are unsaved, the old text is noted for
// ReFILE, and a filed return is stamped amended.
void noteAmendment(Engine& e, FieldData& field, const std::string& oldDisplay) {
  e.saved = false;
  e.addField4ReFile(field, oldDisplay);
  e.stampAmended(field.parent->taxpayer().index, field.parent->formName());
}
}  // namespace

void Engine::stampAmended(int ret, std::string_view form, const std::string& date) {
  const bool t1135 = form == "T1135" || form == "T1135A";
  if (getText(t1135 ? "T1135Netfiled" : "returnNetfiled", "ID", 0, ret).empty()) return;
  setFieldValue(date.empty() ? todayText() : date, t1135 ? "T1135Amended" : "returnAmended", "ID", 0, ret);
}

// The one road of an edit: the page's bridge (EditForward), the driver's
// `set` through it, the form-data import, and the tests and benchmarks all
// store here.
EntryResult Engine::enterValue(FieldData& field, std::string_view text) {
  // The store and its change handler are one change.
  WholeChange whole(*this);
  // The copy shown is the field's own (a child copy is shown on its own page).
  FormData& copy = *field.parent;
  // The form typed into is up to date before its rules read it.
  bringUpToDate(*copy.parent, copy.parent);
  currTaxpayer = copy.taxpayer().index;
  currForm = copy.formName();
  if (const int at = copy.copyIndex(); at >= 0) currFormIndex = at;

  validValue = std::string(text);
  const std::string old = field.dispValue;
  // A held amount typed again is a new entry even where it shows the same.
  const bool wasHeld = field.held();
  const std::string_view t = trimBlanks(text);
  if (t.empty()) {
    // A clearing is never refused; a field that keeps its entry as typed
    // keeps the blanks too.
    field.setFieldValue(field.noAutoClear ? text : t);
    noteTypedOver(field, true);
  } else {
    lastRefusal.clear();
    // A separator out of place would be dropped and make another figure:
    // "62500,50" is no 6,250,050.
    if (isAmountField(field) && !separatorsFit(t, decimalSep(), groupSep())) {
      setMsgBox(separatorsRefusal(decimalSep(), groupSep()));
      validationError = true;
      return {false, lastRefusal};
    }
    // A comma-decimal user types "1 234,56": the rules and the store read "1234.56".
    validValue = normalizeEntered(field, text);
    if (!field.validate()) {
      validationError = true;
      return {false, lastRefusal};
    }
    ValueGuard<const FieldData*> typed(typedField, &field);
    // Judged as typed, stored as shown.
    field.setFieldValue(asShown(field, normalizeEntered(field, t)));
    noteTypedOver(field, false);
  }
  validationError = false;
  if (field.dispValue == old && !wasHeld) return {};
  copy.Form_Change(field);
  if (field.userTyped(taxpayerNumber == 2)) noteAmendment(*this, field, old);
  return {};
}

void Engine::addSpouseReturn() {
  if (taxpayerNumber == 2) return;
  WholeChange whole(*this);
  taxpayerNumber = 2;
  const int shown = currTaxpayer;
  for (int r = 0; r < 2; ++r) {
    currTaxpayer = r;
    const formlist& list = tp(r).formList;
    for (int i = 0; i < list.iFormcount(); ++i) {
      const FormBase* f = tp(r).form(list.getForm(i));
      if (!f || !f->copy(0) || !f->copy(0)->spouseField || inAnotherProvince(*f)) continue;
      calExternal(f->formName, 0);
    }
  }
  currTaxpayer = shown;
  saved = false;
  platform_->formListChanged();
}

void Engine::startAfresh() {
  if (!startState_ || !startState_->restoreReturns()) {
    // Start-up's returns are gone for good: what was kept of them tells no more.
    startState_.reset();
    clearForms();
    return;
  }
  // Start-up's starting values, but for what the preparer saved since.
  {
    BulkChange batch(*this);
    for (int r = 0; r < 2; ++r)
      for (std::string_view name : efile::kFormsStartingFromSettings) {
        FormBase* f = tp(r).form(name);
        if (!f || f->internalField || !f->copy(0)) continue;
        TaxpayerGuard shown(currTaxpayer, r);
        f->copy(0)->giveStartingValues();
      }
    currTaxpayer = 0;
  }
  platform_->restoreValue();
  platform_->chartChanged();
  info("");
}

bool Engine::holdsStartUpValue(const FieldData& f) const {
  return startState_ && startState_->holdsStartUpValue(f);
}

void Engine::newReturn() {
  startAfresh();
  taxpayerNumber = 1;
  maritalStatus = 0;
  tp(0).reset_efileResults();
  tp(1).reset_efileResults();
  tp(0).attachments.clear();
  tp(1).attachments.clear();
  currTaxpayer = 0;
  currForm = "ID";
  currFormIndex = 0;
  currPageIndex = 1;
  saved = true;
  platform_->formListChanged();
}

std::string Engine::deletionNote(FormData& copy, int position) const {
  return std::to_string(position) + "=" + (xmlByFormData ? xmlByFormData(copy) : std::string());
}

}  // namespace qbl
