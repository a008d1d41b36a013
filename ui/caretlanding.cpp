/*
 * Moves the caret into a field of the form page in a web view, while typed keys wait for it. A
 * move takes a wait number from HeldKeys, runs a script in the page and answers the number with
 * whether the caret landed; 0 stands for no open wait. Scripts answer later, so the caller's
 * condition is asked again when the answer comes. awaitLanding opens a wait that toFirstEntry,
 * toMarkedField or landingGone takes over. To leave a field and return, notePlace records field
 * and selection, and backToPlace restores them.
 */
#include "ui/caretlanding.h"

#include <algorithm>
#include <utility>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

#include "platform/qt/keyway.h"
#include "platform/qt/questionbox.h"
#include "ui/pagescript.h"

namespace qbl {

namespace {

// The pause after a refusal before the caret goes back: the alert has gone.
constexpr int kRefocusMs = 100;

QString jsString(const QString& s) {
  // QJsonDocument writes arrays and objects, not a bare string, so the text goes in as an array of
  // one and the brackets are cut off: ["L10"] becomes "L10", quoted and escaped for a script.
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
    // The refusal may have been settled during the pause; the wait still has to be answered, with
    // false, or it would stay open.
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

// One landing is awaited at a time: an earlier one still open ends as not arrived before its
// number is overwritten.
void CaretLanding::awaitLanding(QWidget* from) {
  if (landingWait_ != 0) keys_.caretArrived(landingWait_, false);
  landingWait_ = keys_.waitForCaret(from);
}

// A new copy opens at its top and goes down only as far as its first entry
// needs to be seen.
void CaretLanding::toFirstEntry(const std::function<bool()>& stillShown) {
  const int wait = std::exchange(landingWait_, 0);
  placeCaret(QStringLiteral(
                 "(function(){window.scrollTo(0,0);var l=document.querySelectorAll('input,select');"
                 "for(var i=0;i<l.length;++i){var e=l[i];"
                 "if(e.type==='hidden'||e.readOnly||e.disabled||!e.offsetParent||!e.name)continue;"
                 "window.setInputElementFocus(e.name);"
                 "return document.activeElement===e?e.name:'';}return '';})()"),
             wait, stillShown);
}

// The first input or select with this name, compared without case, is used. The mark is set before
// the read-only test, so a locked check box still gets its cell coloured, yellow for mark 1 and
// green otherwise, though the caret does not go there.
void CaretLanding::toMarkedField(const QString& field, int mark, const std::function<bool()>& stillShown) {
  const int wait = std::exchange(landingWait_, 0);
  // A check box draws no background of its own: the cell around it does.
  placeCaret(QStringLiteral("(function(n,m){var w=String(n).toLowerCase(),l=document.querySelectorAll('input,select');"
                            "for(var i=0;i<l.length;++i){var e=l[i];"
                            "if((e.getAttribute('name')||'').toLowerCase()!==w)continue;"
                            "if(e.type==='checkbox'){var c=e.closest('td');"
                            "if(c)c.classList.add(m===1?'mark-yellow':'mark-green');}"
                            "if(e.readOnly||e.disabled||e.type==='hidden')return '';"
                            "window.setInputElementFocus(e.name);return document.activeElement===e?e.name:'';}"
                            "return '';})(%1,%2)")
                 .arg(jsString(field))
                 .arg(mark),
             wait, stillShown);
}

void CaretLanding::landingGone() {
  if (landingWait_ != 0) keys_.caretArrived(std::exchange(landingWait_, 0), false);
}

// Scrolls first, then focuses. The typed text is written back only when the field shows something
// else, and a check box is left as it is; no wait is opened or answered here.
void CaretLanding::backInReloaded(const QString& focus, const QString& typed, double x, double y) {
  if (!view_) return;
  // The input the focus was in is brought into sight only when the new rows
  // pushed it out.
  QString code = QStringLiteral("window.scrollTo(%1,%2);").arg(x).arg(y);
  if (!focus.isEmpty()) {
    code += pageCall(QStringLiteral("setInputElementFocus"), QJsonArray{focus});
    // The caret at the end of the text.
    code += QStringLiteral(
                ";(function(n,v){var e=document.getElementsByName(n)[0];"
                "if(!e||e.type==='checkbox'||e.value===v)return;e.value=v;"
                "if(e.setSelectionRange)e.setSelectionRange(v.length,v.length);})(%1,%2)")
                .arg(jsString(focus), jsString(typed));
  }
  view_->page()->runJavaScript(code);
}

void CaretLanding::notePlace() {
  if (!view_) return;
  // Only a caret on the page goes back: keys typed in the navigation pane
  // stay there.
  const QWidget* focus = view_->window()->focusWidget();
  if (!focus || (focus != view_ && !view_->isAncestorOf(focus))) return;
  startPlace();
  // startPlace raised the serial, so a late answer to an older note no longer matches and cannot
  // overwrite the newer place.
  const int serial = placeSerial_;
  const QString note = QStringLiteral(
      "(function(){var a=document.activeElement;"
      "if(!a||!a.name||(a.tagName!=='INPUT'&&a.tagName!=='SELECT'))return [];"
      "var t=a.tagName==='INPUT'&&a.type!=='checkbox';"
      "return [a.name,t?a.value:'',t?a.selectionStart:0,t?a.selectionEnd:0];})()");
  view_->page()->runJavaScript(note, [this, serial, guard = QPointer<CaretLanding>(this)](const QVariant& r) {
    if (!guard || serial != placeSerial_ || !placePending_) return;
    const QVariantList at = r.toList();
    // An empty list means no named input or select had the focus; place_ then stays empty and
    // placeBack ends the wait as not arrived.
    if (!at.isEmpty() && !at.value(0).toString().isEmpty())
      place_ = Place{at.value(0).toString(), at.value(1).toString(), at.value(2).toInt(), at.value(3).toInt()};
    placeNoted_ = true;
    // The script's answer and backToPlace may come in either order; placeNoted_ and saved_ tell
    // which has come, and the later one calls placeBack.
    if (saved_) placeBack();
  });
}

void CaretLanding::notePlace(const QString& field, const QString& typed, int start, int end) {
  startPlace();
  if (!field.isEmpty()) place_ = Place{field, typed, start, end};
  placeNoted_ = true;
}

void CaretLanding::startPlace() {
  if (placeWait_ != 0) keys_.caretArrived(placeWait_, false);
  ++placeSerial_;
  placePending_ = true;
  placeWait_ = keys_.waitForCaret();
  place_.reset();
  placeNoted_ = saved_ = false;
}

// Passes the open wait to the box but leaves the place pending, so that backToPlace can open a new
// wait and still return to the field.
void CaretLanding::aside(QWidget& box) {
  if (!placePending_ || placeWait_ == 0) return;
  keys_.caretArrivedIn(std::exchange(placeWait_, 0), box);
}

void CaretLanding::backToPlace(const std::function<QString(const QString&)>& shown,
                               const std::function<bool()>& stillShown) {
  if (!placePending_) return;
  // Back from a sheet: what is typed from now waits for the caret again.
  if (placeWait_ == 0) placeWait_ = keys_.waitForCaret();
  shown_ = shown;
  stillShown_ = stillShown;
  saved_ = true;
  if (placeNoted_) placeBack();
}

void CaretLanding::placeBack() {
  const int wait = std::exchange(placeWait_, 0);
  // Cleared before the script runs, so a late note finds nothing pending and the wait number is
  // used once.
  placePending_ = saved_ = placeNoted_ = false;
  const std::optional<Place> place = std::exchange(place_, std::nullopt);
  if (!place || !stillShown_ || !stillShown_()) {
    keys_.caretArrived(wait, false);
    return;
  }
  const QString text = shown_ ? shown_(place->field) : place->typed;
  // A field whose whole text was selected is selected whole again.
  const bool whole = !place->typed.isEmpty() && place->start == 0 && place->end == place->typed.size();
  const auto at = [&](int typedAt) {
    return static_cast<int>(caretInShown(place->typed.toStdU16String(), static_cast<std::size_t>(std::max(typedAt, 0)),
                                         text.toStdU16String()));
  };
  // With 1234 typed and selected from 0 to 4, a shown text of 1,234.00 is selected from 0 to 8; a
  // caret at 2 with nothing selected has both ends mapped by caretInShown instead.
  const int from = whole ? 0 : at(place->start);
  const int to = whole ? static_cast<int>(text.size()) : at(place->end);
  placeCaret(QStringLiteral("(function(n,a,b){var e=document.getElementsByName(n)[0];"
                            "if(!e||e.disabled||e.readOnly||e.type==='hidden')return '';"
                            "e.focus({preventScroll:true});"
                            "if(e.tagName==='INPUT'&&e.type!=='checkbox'&&e.setSelectionRange)e.setSelectionRange(a,b);"
                            "e.scrollIntoView({block:'nearest',inline:'nearest'});"
                            "return document.activeElement===e?n:'';})(%1,%2,%3)")
                 .arg(jsString(place->field))
                 .arg(from)
                 .arg(to),
             wait, stillShown_);
}

void CaretLanding::placeCaret(const QString& code, int wait, const std::function<bool()>& stillWanted) {
  if (!view_) return;
  view_->page()->runJavaScript(code, [this, wait, stillWanted, guard = QPointer<CaretLanding>(this)](const QVariant& r) {
    if (!guard) return;
    // The script returns a name only when the focus really went to the field; an empty text or a
    // condition no longer true leaves the widget focus alone and answers false.
    const bool there = view_ && stillWanted() && !r.toString().isEmpty();
    if (there) view_->setFocus();
    keys_.caretArrived(wait, there);
  });
}

}  // namespace qbl
