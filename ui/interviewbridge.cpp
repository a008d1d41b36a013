#include "ui/interviewbridge.h"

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

void InterviewBridge::eventLinkClick(const QVariantMap& descriptor) {
  if (!accepting_) return;
  const InterviewElement e = element(descriptor);
  if (forward_.eventLinkClick(e)) emit recheck(QString::fromStdString(e.id));
  emit handled(QStringLiteral("click"), QString::fromStdString(e.id));
}

void InterviewBridge::eventDragStart(const QVariantMap& descriptor) {
  if (!accepting_) return;
  const InterviewElement e = element(descriptor);
  forward_.eventDragStart(e);
  emit handled(QStringLiteral("dragstart"), QString::fromStdString(e.id));
}

void InterviewBridge::eventDrop(const QVariantMap& descriptor) {
  if (!accepting_) return;
  const InterviewElement e = element(descriptor);
  forward_.eventDrop(e);
  emit handled(QStringLiteral("drop"), QString::fromStdString(e.id));
}

void InterviewBridge::setFocus() {
  if (!accepting_) return;
  forward_.setFocus();
  emit handled(QStringLiteral("focus"), QString());
}

}  // namespace qbl
