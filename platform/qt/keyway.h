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

#include <cstddef>
#include <cstdint>
#include <string_view>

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
  // The page shown is ready and handles the keys it is given.
  bool pageTakesKeys() const { return ready_; }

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

  // One key as the window system stamps it: its press or release, time and
  // key code.
  struct Stroke {
    std::uint64_t time = 0;
    std::uint32_t code = 0;
  };
  // A key is offered to the window's shortcuts before its press goes out;
  // a list that chooses on Enter has chosen by then.
  void offered(Stroke s);
  // The key offered last made a choice: it is spent on it, and its press
  // and release go nowhere after.
  void spendOffered();
  // Whether this press or release is of a key spent on a choice.
  bool spent(Stroke s, bool press);

 private:
  bool ready_ = false;
  int leaving_ = 0;    // keys leaving an entry the page has not reported
  int caretWait_ = 0;  // the wait under way, 0 for none
  int lastWait_ = 0;
  Stroke offered_;
  bool hasOffered_ = false;
  Stroke spent_;
  bool spentPress_ = false;
  bool spentRelease_ = false;
};

// Where a caret that stood at `at` in the text typed into a field stands in
// `shown`, the text the field shows once the entry is stored ("1234" shows
// "1,234.00": the caret after the 4 stays after it). Group marks and spaces
// the display adds are passed over, letters match in either case; where the
// two part otherwise, the caret goes to the end.
std::size_t caretInShown(std::u16string_view typed, std::size_t at, std::u16string_view shown);

}  // namespace qbl
