#include "ui/editforwardbridge.h"

#include "editor/editforward.h"

namespace qbl {

EditForwardBridge::EditForwardBridge(EditForward& editForward, QObject* parent)
    : QObject(parent), ef_(editForward) {}

void EditForwardBridge::eventBlur(const QString& name, const QString& value) {
  if (!accepting_) return;
  ef_.eventBlur(name.toStdString(), value.toStdString());
  emit edited(name);
}

void EditForwardBridge::eventSelect(const QString& name, const QString& value) {
  if (!accepting_) return;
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

void EditForwardBridge::blurDone(const QString& token) {
  emit blurFinished(token);
}

}  // namespace qbl
