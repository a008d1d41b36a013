#include "editor/editforward.h"

#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/formdata.h"

namespace qbl {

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

  FieldData* field = e_.findField(name, e_.currForm, e_.currFormIndex);
  if (!field) return out;

  const std::string old = field->dispValue;
  const EntryResult r = e_.enterValue(*field, value);
  if (!r.accepted) {
    out.status = EditOutcome::Refused;
    out.message = r.message;
    currValidField = savedFieldName = std::string(name);
    savedForm = e_.currForm;
    savedFormIndex = e_.currFormIndex;
    savedTaxpayer = e_.currTaxpayer;
    validation = 0;
    if (kind == EditKind::Input) {
      if (listener_) listener_->refocusLater(savedFieldName);
    } else {
      // The page shows the stored choice again; nothing stays pending.
      if (listener_) listener_->restoreValue();
      e_.validationError = false;
      validation = 1;
    }
    return out;
  }
  currValidField.clear();
  out.status = EditOutcome::Stored;
  out.changed = field->dispValue != old;
  // An input left with its old text needs no redraw; any other text is
  // replaced by the display text.
  if (value != old && listener_) listener_->restoreValue();
  if (listener_) listener_->chartValues();
  validation = 1;
  return out;
}

}  // namespace qbl
