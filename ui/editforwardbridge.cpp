#include "ui/editforwardbridge.h"

#include "editor/editforward.h"

namespace qbl {

EditForwardBridge::EditForwardBridge(EditForward& editForward, QObject* parent)
    : QObject(parent), ef_(editForward) {}

void EditForwardBridge::setAccepting(bool on) {
  accepting_ = on;
  if (!on) typed_ = false;
}

void EditForwardBridge::eventBlur(const QString& name, const QString& value) {
  if (!takes()) return;
  if (typed_ && typedName_ == name) typed_ = false;
  ef_.eventBlur(name.toStdString(), value.toStdString());
  emit edited(name);
}

void EditForwardBridge::eventInput(const QString& name, const QString& value) {
  if (!takes() || name.isEmpty()) return;
  // Another input's text still waiting was left without a blur: it goes first.
  if (typed_ && typedName_ != name) commitTyped();
  typedName_ = name;
  typedValue_ = value;
  typed_ = true;
}

bool EditForwardBridge::commitTyped() {
  if (!typed_) return false;
  typed_ = false;
  if (!takes()) return false;
  const QString name = typedName_;
  ef_.eventBlur(name.toStdString(), typedValue_.toStdString());
  emit edited(name);
  return true;
}

void EditForwardBridge::eventSelect(const QString& name, const QString& value) {
  if (!takes()) return;
  ef_.eventSelect(name.toStdString(), value.toStdString());
  emit edited(name);
}

void EditForwardBridge::eventDblclick(const QString& name) {
  if (!accepting_) return;
  emit doubleClicked(name);
}

void EditForwardBridge::turnPage(int step) {
  if (!accepting_ || (step != 1 && step != -1)) return;
  emit pageTurnAsked(step);
}

void EditForwardBridge::saveAsked(const QString& name, const QString& value, int start, int end, bool asNew) {
  // Asked on a page going away, it still saves; its caret has no place.
  if (!takes()) {
    emit saveWanted({}, {}, 0, 0, asNew);
    return;
  }
  emit saveWanted(name, value, start, end, asNew);
}

void EditForwardBridge::typedNotTaken(const QString& name, const QString& text) {
  if (!takes() || name.isEmpty() || text.isEmpty()) return;
  emit notTaken(name, text);
}

// From any page, shown or going: the keys held after it go on either way.
void EditForwardBridge::keyHandled() { emit keyWasHandled(); }

}  // namespace qbl
