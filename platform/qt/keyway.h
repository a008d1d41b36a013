// Whether a key typed on the window goes on at once or waits, and when the
// keys that wait may go. No toolkit here: the window's key filter asks.
//
// Keys wait behind a key that leaves an entry (Tab, Enter, a page turn)
// until the page has handled it: storing the entry may raise a question.
// They also wait while the caret is on its way to a field (back into a
// refused entry once its alert is answered, onto the first entry of a new
// copy): typed meanwhile, they would land in the field the caret is leaving,
// which takes no entry then, or in a box beside the page.
#pragma once

namespace qbl {

class KeyWay {
 public:
  // Where the window system sends a key: the page's field that has the
  // keyboard, or another part of the window (a box of the navigation pane,
  // a message that has just closed).
  enum class To { Page, Window };

  // Whether the key waits. `leaves`: it leaves an entry; `keysWaiting`:
  // keys typed before it wait still, and it goes behind them.
  bool holds(To to, bool leaves, bool keysWaiting);

  // The page has handled one key that leaves an entry.
  void handled();
  // Another page is loading: it reports nothing of the old one's keys.
  void pageChanged();
  // The page is ready for keys.
  void pageReady();

  // The caret is sent on its way; the wait's number. A later wait takes
  // over from an earlier one.
  int caretSent();
  // The caret of wait `wait` has arrived, or will not: false when a later
  // wait holds the keys still.
  bool caretArrived(int wait);
  bool caretOnItsWay() const { return caretWait_ != 0; }

  // Nothing more is to be waited for (the page never answered): true when
  // a caret was on its way, so that the keys have no field to go to.
  bool giveUp();

  // The keys that wait may go to the page.
  bool mayGo() const { return leaving_ == 0 && caretWait_ == 0; }
  // A key that waited has gone to the page.
  void went(bool leaves);

 private:
  int leaving_ = 0;    // keys leaving an entry the page has not reported
  int caretWait_ = 0;  // the wait under way, 0 for none
  int lastWait_ = 0;
};

}  // namespace qbl
