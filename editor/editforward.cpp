#include "editor/editforward.h"

#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/formdata.h"
#include "engine/taxpayer.h"
#include "engine/typedover.h"

namespace qbl {

namespace {

bool isBlankOrTab(char c) { return c == ' ' || c == '\t'; }

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && isBlankOrTab(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlankOrTab(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

EditForward::EditForward(Engine& engine) : e_(engine) {}

EditOutcome EditForward::eventBlur(std::string_view name, std::string_view value) {
  if (stopResponse2Blur) return {};
  return processEvent(name, value, EditKind::Input);
}

EditOutcome EditForward::eventSelect(std::string_view name, std::string_view value) {
  return processEvent(name, value, EditKind::Select);
}

FieldData* EditForward::processEvent1(std::string_view name) const {
  return e_.findField(name, e_.currForm, e_.currFormIndex);
}

void EditForward::clearPending() {
  validation = 1;
  e_.validationError = false;
  savedFieldName.clear();
  savedForm.clear();
  currValidField.clear();
}

EditOutcome EditForward::processEvent(std::string_view name, std::string_view value, EditKind kind) {
  if (running_) {
    queue_.push_back({std::string(name), std::string(value), kind});
    EditOutcome queued;
    queued.status = EditOutcome::Queued;
    return queued;
  }
  running_ = true;
  EditOutcome out = handle(name, value, kind);
  // Events that came in during an alert, in their order; a refusal just
  // made turns the others away.
  while (!queue_.empty()) {
    const Queued next = std::move(queue_.front());
    queue_.pop_front();
    handle(next.name, next.value, next.kind);
  }
  running_ = false;
  return out;
}

EditOutcome EditForward::handle(std::string_view name, std::string_view value, EditKind kind) {
  EditOutcome out;
  // The user cannot leave a refused field by editing another one.
  if (pending() && (e_.currForm != savedForm || e_.currFormIndex != savedFormIndex ||
                    e_.currTaxpayer != savedTaxpayer || name != savedFieldName))
    return out;

  e_.validValue = std::string(value);
  FieldData* field = e_.findField(name, e_.currForm, e_.currFormIndex);
  if (!field) return out;

  const std::string old = field->dispValue;
  const std::string_view trimmed = trimBlanks(value);
  const bool clearing = trimmed.empty();
  if (clearing) {
    // Never refused.
    field->setFieldValue(field->noAutoClear ? value : trimmed);
    noteTypedOver(*field, true);
  } else {
    // A comma-decimal user types "1 234,56": the rules and the store read "1234.56".
    e_.validValue = e_.normalizeEntered(*field, value);
    e_.lastRefusal.clear();
    if (!field->validate()) {
      out.status = EditOutcome::Refused;
      out.message = e_.lastRefusal;
      currValidField = savedFieldName = std::string(name);
      savedForm = e_.currForm;
      savedFormIndex = e_.currFormIndex;
      savedTaxpayer = e_.currTaxpayer;
      validation = 0;
      if (kind == EditKind::Input) {
        e_.validationError = true;
        if (listener_) listener_->refocusLater(savedFieldName);
      } else {
        // The page shows the stored choice again; nothing stays pending.
        if (listener_) listener_->restoreValue();
        e_.validationError = false;
        validation = 1;
      }
      return out;
    }
    e_.validationError = false;
    currValidField.clear();
    ValueGuard<const FieldData*> typed(e_.typedField, field);
    field->setFieldValue(e_.normalizeEntered(*field, trimmed));
    noteTypedOver(*field, false);
  }

  out.status = EditOutcome::Stored;
  out.changed = field->dispValue != old;
  if (out.changed) {
    if (FormData* copy = field->parent) copy->Form_Change(*field);
  }
  // An input left with its old text needs no redraw; any other text is
  // replaced by the display text.
  if (value != old && listener_) listener_->restoreValue();
  if (listener_) listener_->chartValues();
  validation = 1;
  if (clearing) {
    e_.validationError = false;
    currValidField.clear();
  }
  if (out.changed && userEditable(e_, *field)) amend(*field, old);
  return out;
}

bool EditForward::userEditable(const Engine& e, const FieldData& field) {
  // A calculated field is typed by the user only when it takes an entry over
  // its result, or as a spouse field of a single return.
  if (field.isComputed()) return field.enterable || (field.spouse_field && e.taxpayerNumber != 2);
  return field.valueType != 2;
}

void EditForward::amend(FieldData& field, const std::string& oldDisplay) {
  e_.saved = false;
  e_.addField4ReFile(field, oldDisplay);
  const bool t1135 = e_.currForm == "T1135" || e_.currForm == "T1135A";
  const char* filedMark = t1135 ? "T1135Netfiled" : "returnNetfiled";
  const char* amendedDate = t1135 ? "T1135Amended" : "returnAmended";
  if (!e_.getText(filedMark, "ID").empty()) e_.setFieldValue(e_.todayText(), amendedDate, "ID");
}

}  // namespace qbl
