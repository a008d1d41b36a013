// The object a form page's scripts see as "EditForward" over the web channel.
// Its slots are all the page can call; every event carries the element's text,
// since the page cannot be read back synchronously.
#pragma once

#include <QObject>
#include <QString>

namespace qbl {

class EditForward;

class EditForwardBridge : public QObject {
  Q_OBJECT
 public:
  explicit EditForwardBridge(EditForward& editForward, QObject* parent = nullptr);

  // Events of a page that is not (or no longer) the one shown are dropped.
  void setAccepting(bool on) { accepting_ = on; }
  bool accepting() const { return accepting_; }

 public slots:
  void eventBlur(const QString& name, const QString& value);
  void eventSelect(const QString& name, const QString& value);
  void eventDblclick(const QString& name);
  void blurDone(const QString& token);
  // Ctrl+PageDown (1) or Ctrl+PageUp (-1) on the page.
  void turnPage(int step);

 signals:
  // An input or select event has been handled (stored, refused or ignored).
  void edited(const QString& name);
  void doubleClicked(const QString& name);
  void blurFinished(const QString& token);
  void pageTurnAsked(int step);

 private:
  EditForward& ef_;
  bool accepting_ = false;
};

}  // namespace qbl
