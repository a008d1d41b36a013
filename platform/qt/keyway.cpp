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

void KeyWay::pageChanged() {
  leaving_ = 0;
  ready_ = false;
}

void KeyWay::pageReady() {
  leaving_ = 0;
  ready_ = true;
}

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

void KeyWay::offered(Stroke s) {
  offered_ = s;
  hasOffered_ = true;
}

void KeyWay::spendOffered() {
  if (!hasOffered_) return;
  spent_ = offered_;
  spentPress_ = true;
  spentRelease_ = false;
  hasOffered_ = false;
}

bool KeyWay::spent(Stroke s, bool press) {
  const bool same = s.time == spent_.time && s.code == spent_.code;
  if (press) {
    // Any press ends an offer: a shortcut that took its key sends none.
    hasOffered_ = false;
    if (spentPress_ && same) {
      spentPress_ = false;
      spentRelease_ = true;
      return true;
    }
    // The list took the press itself: nothing of it comes.
    spentPress_ = false;
    return false;
  }
  if (hasOffered_ && s.code == offered_.code) hasOffered_ = false;
  if (spentRelease_ && s.code == spent_.code) {
    spentRelease_ = false;
    return true;
  }
  return false;
}

namespace {

bool letterOrDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c > 0x7f;
}

char16_t folded(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

}  // namespace

std::size_t caretInShown(std::u16string_view typed, std::size_t at, std::u16string_view shown) {
  at = at < typed.size() ? at : typed.size();
  std::size_t i = 0, j = 0;
  while (i < at) {
    if (j < shown.size() && folded(typed[i]) == folded(shown[j])) {
      ++i;
      ++j;
    } else if (j < shown.size() && !letterOrDigit(shown[j])) {
      ++j;  // a mark the display adds
    } else if (!letterOrDigit(typed[i])) {
      ++i;  // a mark the display leaves out
    } else {
      return shown.size();
    }
  }
  return j;
}

}  // namespace qbl
