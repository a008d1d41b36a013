// The object a form page's scripts see as "EditForward" over the web channel.
// Its slots are all the page can call; every event carries the element's text,
// since the page cannot be read back synchronously.
#pragma once

#include <functional>

#include <QObject>
#include <QString>

namespace qbl {

class EditForward;

class EditForwardBridge : public QObject {
  Q_OBJECT
 public:
  explicit EditForwardBridge(EditForward& editForward, QObject* parent = nullptr);

  // Events of a page that is not (or no longer) the one shown are dropped,
  // and so is what was typed there and not yet stored.
  void setAccepting(bool on);
  bool accepting() const { return accepting_; }

  // Stores the text typed into an input that still has the focus, as its
  // blur would; false when nothing typed is waiting. Needs no answer from the
  // page, so an action can commit the entry and go on at once.
  bool commitTyped();

  // Whether the page shown is still the copy the editor works on. A late
  // event of a page whose return or form was switched under it is dropped:
  // it must not land in the copy now current.
  std::function<bool()> pageIsCurrent;

 public slots:
  void eventBlur(const QString& name, const QString& value);
  // The text of an input changed while it is being edited.
  void eventInput(const QString& name, const QString& value);
  void eventSelect(const QString& name, const QString& value);
  void eventDblclick(const QString& name);
  // Ctrl+PageDown (1) or Ctrl+PageUp (-1) on the page.
  void turnPage(int step);
  // The page has handled a key that leaves an entry (Tab, Enter, a page
  // turn), its blur reported first.
  void keyHandled();
  // Save typed on the page, after every key typed before it: the field that
  // has the caret (empty for none), its text and where the caret stands;
  // `asNew`: Save As, for a file of another name.
  void saveAsked(const QString& name, const QString& value, int start, int end, bool asNew);
  // Text typed on a field that takes none (a check box, a computed field),
  // all of it since the caret came there.
  void typedNotTaken(const QString& name, const QString& text);

 signals:
  // An input or select event has been handled (stored, refused or ignored).
  void edited(const QString& name);
  void doubleClicked(const QString& name);
  void pageTurnAsked(int step);
  void keyWasHandled();
  void saveWanted(const QString& name, const QString& value, int start, int end, bool asNew);
  void notTaken(const QString& name, const QString& text);

 private:
  bool takes() const { return accepting_ && (!pageIsCurrent || pageIsCurrent()); }

  EditForward& ef_;
  bool accepting_ = false;
  // The input being typed in and its text, until its blur or a commit stores it.
  QString typedName_, typedValue_;
  bool typed_ = false;
};

}  // namespace qbl
