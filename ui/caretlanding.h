// Puts the caret into a field of the page and holds what is typed until it
// is there: back into a refused entry once its alert is answered, onto the
// first entry of a new copy once its page has loaded. Keys typed on the way
// go to that field in their order, or are listed as not entered when the
// field cannot be reached; none lands in a field the editor is not taking.
#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QString>

class QWebEngineView;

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

  // A new copy was chosen: keys wait from now for its first entry.
  void awaitFirstEntry();
  // The new copy's page is shown, at its top: the caret goes to its first
  // entry while `stillShown` holds.
  void toFirstEntry(const std::function<bool()>& stillShown);
  // The page shown is not the new copy's: its first entry will not come.
  void firstEntryGone();

 private:
  // Runs `code` on the page; its answer is the name of the field that has
  // the caret, empty for none.
  void placeCaret(const QString& code, int wait, const std::function<bool()>& stillWanted);

  QPointer<QWebEngineView> view_;
  HeldKeys& keys_;
  int firstEntryWait_ = 0;
};

}  // namespace qbl
