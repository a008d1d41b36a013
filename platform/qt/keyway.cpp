#include "platform/qt/keyway.h"

namespace qbl {

bool KeyWay::holds(To to, bool leaves, bool keysWaiting) {
  if (caretWait_ != 0) return true;
  // Only keys on the page wait behind a Tab; the rest of the window is not
  // behind the page.
  if (to != To::Page) return false;
  if (leaving_ > 0 || keysWaiting) return true;
  if (leaves) ++leaving_;
  return false;
}

void KeyWay::handled() {
  if (leaving_ > 0) --leaving_;
}

void KeyWay::pageChanged() { leaving_ = 0; }

void KeyWay::pageReady() { leaving_ = 0; }

int KeyWay::caretSent() {
  caretWait_ = ++lastWait_;
  return caretWait_;
}

bool KeyWay::caretArrived(int wait) {
  if (wait != caretWait_ || wait == 0) return false;
  caretWait_ = 0;
  return true;
}

bool KeyWay::giveUp() {
  leaving_ = 0;
  const bool caret = caretWait_ != 0;
  caretWait_ = 0;
  return caret;
}

void KeyWay::went(bool leaves) {
  if (leaves) ++leaving_;
}

}  // namespace qbl
