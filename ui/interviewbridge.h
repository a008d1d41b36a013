// The object an interview page's script sees as "InterviewForward" over the
// web channel. Each event carries the element's descriptor, since the page
// cannot be read back synchronously; the interview's own bridge decides.
#pragma once

#include <functional>

#include <QObject>
#include <QString>
#include <QVariantMap>

#include "interview/forward.h"

namespace qbl {

class InterviewBridge : public QObject {
  Q_OBJECT
 public:
  explicit InterviewBridge(InterviewForward& forward, QObject* parent = nullptr);

  static InterviewElement element(const QVariantMap& descriptor);

  // Events of a page that is not (or no longer) the one shown are dropped.
  void setAccepting(bool on) { accepting_ = on; }
  bool accepting() const { return accepting_; }

  // Commits the input being edited in the form editor; run before a click
  // or a drop is handled.
  std::function<void()> beforeEvent;

 public slots:
  void eventLinkClick(const QVariantMap& element);
  void eventDragStart(const QVariantMap& element);
  void eventDrop(const QVariantMap& element);
  void setFocus();

 signals:
  // An unticked check box was kept: the page ticks it again.
  void recheck(const QString& id);
  // An event of the page has been handled ("click", "dragstart", "drop", "focus").
  void handled(const QString& event, const QString& id);

 private:
  void later(std::function<void()> work);
  void commitEditor();

  InterviewForward& forward_;
  bool accepting_ = false;
};

}  // namespace qbl
