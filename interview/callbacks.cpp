/*
 * Finds interview members by name in three row tables and calls the function of the kind asked
 * for. Conditions, value functions and page actions share one lookup, and a failed one is logged
 * with a neutral answer. The remaining methods help members read fields, switch on forms and
 * format amounts.
 */
#include "interview/callbacks.h"

#include <array>
#include <iostream>

#include "engine/engine.h"
#include "engine/fielddata.h"

namespace qbl {

namespace {

const CallbackRow* findIn(std::span<const CallbackRow> rows, std::string_view name) {
  for (const CallbackRow& r : rows)
    if (r.name == name) return &r;
  return nullptr;
}

}  // namespace

const CallbackRow* Interview_callbacks::find(std::string_view name) {
  // Order matters for a duplicate name: the federal row wins, then the provincial, then the
  // action.
  const std::array families{federalCallbacks(), provincialCallbacks(), actionCallbacks()};
  for (std::span<const CallbackRow> rows : families)
    if (const CallbackRow* r = findIn(rows, name)) return r;
  return nullptr;
}

bool Interview_callbacks::yesNo(std::string_view name, const CallbackArg& arg) {
  const CallbackRow* r = find(name);
  // A row of another kind counts as unregistered, which also avoids calling a null pointer.
  if (!r || !r->yesNo) {
    std::cerr << "qbl: interview condition \"" << name << "\" is not registered\n";
    return false;
  }
  return r->yesNo(*this, arg);
}

std::optional<std::string> Interview_callbacks::value(std::string_view name, const CallbackArg& arg) {
  const CallbackRow* r = find(name);
  if (!r || !r->text) {
    std::cerr << "qbl: interview value function \"" << name << "\" is not registered\n";
    return std::nullopt;
  }
  return r->text(*this, arg);
}

bool Interview_callbacks::runAction(std::string_view id) {
  const CallbackRow* r = find(id);
  if (!r || !r->action) {
    std::cerr << "qbl: interview page action \"" << id << "\" is not registered\n";
    return false;
  }
  r->action(*this);
  return true;
}

Value Interview_callbacks::fieldValue(std::string_view field, std::string_view form, std::int64_t copy) const {
  const int index = copy == InterviewPanelState::kNoCopy ? 0 : static_cast<int>(copy);
  // Looks in the current taxpayer's return.
  const FieldData* f = eng.findField(field, form, index, eng.currTaxpayer);
  return f ? f->fieldValue() : Value::null();
}

void Interview_callbacks::setFirstForm(std::string_view form) {
  formlist& list = eng.current().formList;
  for (int i = 0; i < list.iFormcount(); ++i) {
    if (list.getForm(i) == form) {
      // Stops here, so later copies of the form keep their state.
      list.setFormUsed(i, true);
      return;
    }
  }
}

std::string Interview_callbacks::amountText(double amount) const {
  if (amount == 0) return {};
  return eng.fmt.format(amount, 2);
}

}  // namespace qbl
