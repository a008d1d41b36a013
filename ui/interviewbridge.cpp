#include "ui/interviewbridge.h"

#include <QPointer>

namespace qbl {

namespace {
std::string text(const QVariantMap& m, const char* key) { return m.value(QLatin1String(key)).toString().toStdString(); }
}  // namespace

InterviewBridge::InterviewBridge(InterviewForward& forward, QObject* parent) : QObject(parent), forward_(forward) {}

InterviewElement InterviewBridge::element(const QVariantMap& d) {
  InterviewElement e;
  e.tag = QString::fromStdString(text(d, "tag")).toUpper().toStdString();
  e.id = text(d, "id");
  e.title = text(d, "title");
  e.href = text(d, "href");
  e.target = text(d, "target");
  e.type = QString::fromStdString(text(d, "type")).toLower().toStdString();
  e.checked = d.value(QStringLiteral("checked")).toBool();
  e.parentHref = text(d, "parentHref");
  e.text = text(d, "text");
  return e;
}

// The page's message is answered first. While it is being handled the web
// engine delivers nothing else, so the form page could not confirm the commit
// an event starts; handled afterwards, in the order the events came.
void InterviewBridge::later(std::function<void()> work) {
  QMetaObject::invokeMethod(
      this,
      [this, work = std::move(work)] {
        if (accepting_) work();
      },
      Qt::QueuedConnection);
}

void InterviewBridge::commitEditor() {
  if (beforeEvent) beforeEvent();
}

void InterviewBridge::eventLinkClick(const QVariantMap& descriptor) {
  if (!accepting_) return;
  later([this, e = element(descriptor)] {
    // The input being edited in the form editor is stored before the
    // interview moves on, into the return it was typed for.
    commitEditor();
    if (forward_.eventLinkClick(e)) emit recheck(QString::fromStdString(e.id));
    emit handled(QStringLiteral("click"), QString::fromStdString(e.id));
  });
}

void InterviewBridge::eventDragStart(const QVariantMap& descriptor) {
  if (!accepting_) return;
  later([this, e = element(descriptor)] {
    forward_.eventDragStart(e);
    emit handled(QStringLiteral("dragstart"), QString::fromStdString(e.id));
  });
}

void InterviewBridge::eventDrop(const QVariantMap& descriptor) {
  if (!accepting_) return;
  later([this, e = element(descriptor)] {
    commitEditor();
    forward_.eventDrop(e);
    emit handled(QStringLiteral("drop"), QString::fromStdString(e.id));
  });
}

void InterviewBridge::setFocus() {
  if (!accepting_) return;
  later([this] {
    forward_.setFocus();
    emit handled(QStringLiteral("focus"), QString());
  });
}

}  // namespace qbl
