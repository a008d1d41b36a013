// Puts the caret into a field of the page and holds what is typed until it
// is there: back into a refused entry once its alert is answered, onto the
// first entry of a new copy once its page has loaded, into the field a
// review row jumps to, back into the field a save took it from. Keys typed
// on the way go to that field in their order, or are listed as not entered
// when the field cannot be reached; none lands in a field the editor is not
// taking.
#pragma once

#include <functional>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>

class QWebEngineView;
class QWidget;

namespace qbl {

class HeldKeys;

class CaretLanding : public QObject {
 public:
  CaretLanding(QWebEngineView& view, HeldKeys& keys, QObject* parent = nullptr);

  // After a refusal: the caret goes back into `field` after a short pause,
  // so that the alert is gone, while `stillRefused` holds then. `toFront`
  // brings the window forward first.
  void backToRefused(const QString& field, const std::function<bool()>& stillRefused,
                     const std::function<void()>& toFront);

  // A new copy was chosen, or a jump to a field asked for from `from` (the
  // review window): keys wait from now for the page that comes.
  void awaitLanding(QWidget* from = nullptr);
  // The new copy's page is shown, at its top: the caret goes to its first
  // entry, which the page scrolls into view, while `stillShown` holds.
  void toFirstEntry(const std::function<bool()>& stillShown);
  // The jump's field is shown: it is marked (`mark` 1 an entry, 2 computed)
  // and takes the caret when it takes entries.
  void toMarkedField(const QString& field, int mark, const std::function<bool()>& stillShown);
  // The page shown is not the one awaited: its field will not come.
  void landingGone();

  // The page shown was loaded again in another layout: scrolled as it was,
  // and what was being typed in `focus` goes on being typed there.
  void backInReloaded(const QString& focus, const QString& typed, double x, double y);

  // A save is about to commit the entry being typed, which takes the caret
  // from the page: where the caret stands is noted, and keys typed from now
  // wait for it to be back.
  void notePlace();
  // The same, with the place the page gave: the field that has the caret
  // (empty for none), its text, and the caret's start and end in it.
  void notePlace(const QString& field, const QString& typed, int start, int end);
  // The save opened a sheet over the page (a return with no file yet, Save
  // As): the keys typed since go to `box` of the sheet, and the caret waits
  // to go back until the sheet has closed.
  void aside(QWidget& box);
  // The save is done (its sheet closed) and the page shows what it stored:
  // the caret goes back to its field, at the same place in the field's new
  // text (`shown` gives a field's text on the page), while `stillShown` holds.
  void backToPlace(const std::function<QString(const QString&)>& shown, const std::function<bool()>& stillShown);

 private:
  struct Place {
    QString field, typed;
    int start = 0, end = 0;
  };
  // A save's caret is to go back: keys typed from now wait for it.
  void startPlace();
  void placeBack();
  // Runs `code` on the page; its answer is the name of the field that has
  // the caret, empty for none.
  void placeCaret(const QString& code, int wait, const std::function<bool()>& stillWanted);

  QPointer<QWebEngineView> view_;
  HeldKeys& keys_;
  int landingWait_ = 0;
  // The save's caret: whether it is to go back, its wait (0 while a sheet
  // has the keys), where it stood once the page has said, and whether the
  // save is done.
  bool placePending_ = false;
  int placeSerial_ = 0;
  int placeWait_ = 0;
  std::optional<Place> place_;
  bool placeNoted_ = false;
  bool saved_ = false;
  std::function<QString(const QString&)> shown_;
  std::function<bool()> stillShown_;
};

}  // namespace qbl
