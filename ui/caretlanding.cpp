#include "ui/caretlanding.h"

#include <utility>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "platform/qt/questionbox.h"

namespace qbl {

namespace {

// The pause after a refusal before the caret goes back: the alert has gone.
constexpr int kRefocusMs = 100;

QString jsString(const QString& s) {
  return QString::fromUtf8(QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

}  // namespace

CaretLanding::CaretLanding(QWebEngineView& view, HeldKeys& keys, QObject* parent)
    : QObject(parent), view_(&view), keys_(keys) {}

void CaretLanding::backToRefused(const QString& field, const std::function<bool()>& stillRefused,
                                 const std::function<void()>& toFront) {
  // From the answer on, what is typed is for the refused field, not for the
  // field the page had moved to, which takes nothing while the refusal stands.
  const int wait = keys_.waitForCaret();
  QTimer::singleShot(kRefocusMs, this, [this, field, wait, stillRefused, toFront] {
    if (!stillRefused() || !view_) {
      keys_.caretArrived(wait, false);
      return;
    }
    toFront();
    view_->setFocus();
    placeCaret(QStringLiteral("(function(n){window.setInputElementFocus(n);var a=document.activeElement;"
                              "return a&&a.name===n?n:'';})(%1)")
                   .arg(jsString(field)),
               wait, stillRefused);
  });
}

void CaretLanding::awaitFirstEntry() {
  if (firstEntryWait_ != 0) keys_.caretArrived(firstEntryWait_, false);
  firstEntryWait_ = keys_.waitForCaret();
}

// A new copy opens at its top: the caret goes to its first entry, and the
// page stays on its title even where that entry lies below the view.
void CaretLanding::toFirstEntry(const std::function<bool()>& stillShown) {
  const int wait = std::exchange(firstEntryWait_, 0);
  placeCaret(QStringLiteral(
                 "(function(){window.scrollTo(0,0);var l=document.querySelectorAll('input,select');"
                 "for(var i=0;i<l.length;++i){var e=l[i];"
                 "if(e.type==='hidden'||e.readOnly||e.disabled||!e.offsetParent||!e.name)continue;"
                 "window.setInputElementFocus(e.name);window.scrollTo(0,0);"
                 "return document.activeElement===e?e.name:'';}return '';})()"),
             wait, stillShown);
}

void CaretLanding::firstEntryGone() {
  if (firstEntryWait_ != 0) keys_.caretArrived(std::exchange(firstEntryWait_, 0), false);
}

void CaretLanding::placeCaret(const QString& code, int wait, const std::function<bool()>& stillWanted) {
  if (!view_) return;
  view_->page()->runJavaScript(code, [this, wait, stillWanted, guard = QPointer<CaretLanding>(this)](const QVariant& r) {
    if (!guard) return;
    const bool there = view_ && stillWanted() && !r.toString().isEmpty();
    if (there) view_->setFocus();
    keys_.caretArrived(wait, there);
  });
}

}  // namespace qbl
