// A box of choices of the navigation pane ("Add form", "Add slip"): choosing
// an entry adds a copy, so only a deliberate choice chooses. Closed, the keys
// that move through a list (arrows, Home, End, a letter) and the wheel move
// the entry it shows, and Space, F4 or Alt+Down open the list; Enter on it
// chooses the entry shown, as Enter or a click in its open list does.
#pragma once

#include <QComboBox>

namespace qbl {

class ChoiceBox : public QComboBox {
  Q_OBJECT
 public:
  explicit ChoiceBox(QWidget* parent = nullptr);

 signals:
  // An entry other than the blank one at the top was chosen.
  void chosen(int index);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // While set, the box moves the entry it shows without choosing it.
  bool moving_ = false;
};

}  // namespace qbl
