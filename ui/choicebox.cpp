#include "ui/choicebox.h"

#include <QKeyEvent>
#include <QWheelEvent>

namespace qbl {

ChoiceBox::ChoiceBox(QWidget* parent) : QComboBox(parent) {
  // The open list chooses on Enter or a click; the closed box only moves.
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (!moving_ && index > 0) emit chosen(index);
  });
}

void ChoiceBox::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && held == Qt::NoModifier) {
    event->accept();
    if (currentIndex() > 0) emit chosen(currentIndex());
    return;
  }
  moving_ = true;
  QComboBox::keyPressEvent(event);
  moving_ = false;
}

void ChoiceBox::wheelEvent(QWheelEvent* event) {
  moving_ = true;
  QComboBox::wheelEvent(event);
  moving_ = false;
}

}  // namespace qbl
