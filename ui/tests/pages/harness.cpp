#include "harness.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTimer>
#include <memory>

namespace qbl::pagetests {

PageHarness::PageHarness() : page(new ConsolePage(&view)) {
  channel.registerObject("EditForward", &stub);
  // The channel is set before any load, so the page finds its transport at once.
  page->setWebChannel(&channel);
  view.setPage(page);
  view.resize(1000, 760);
  view.show();
}

bool PageHarness::load(const QUrl& url) {
  QSignalSpy finished(page, &QWebEnginePage::loadFinished);
  page->load(url);
  if (!finished.wait(20000)) return false;
  return finished.first().first().toBool();
}

QVariant PageHarness::js(const QString& code) {
  // Shared with the callback, which may come after a time-out.
  auto result = std::make_shared<ScriptResult>();
  QSignalSpy done(result.get(), &ScriptResult::done);
  page->runJavaScript(code, [result](const QVariant& v) { result->set(v); });
  if (done.isEmpty() && !done.wait(10000)) return {};
  return result->value;
}

QVariant PageHarness::callJson(const QString& function, const QJsonDocument& argument) {
  return js(function + "(" + QString::fromUtf8(argument.toJson(QJsonDocument::Compact)) + ")");
}

QVariant PageHarness::callText(const QString& function, const QString& argument) {
  // A JSON array of one string gives the string's JSON form between the brackets.
  QString arg = QString::fromUtf8(QJsonDocument(QJsonArray{argument}).toJson(QJsonDocument::Compact));
  arg = arg.mid(1, arg.size() - 2);
  return js(function + "(" + arg + ")");
}

void PageHarness::spin(int ms) {
  QTimer timer;
  timer.setSingleShot(true);
  QSignalSpy fired(&timer, &QTimer::timeout);
  timer.start(ms);
  fired.wait(ms + 1000);
}

bool PageHarness::waitBridge() {
  for (int i = 0; i < 200; ++i) {
    if (js("typeof window.EditForward === 'object' && window.EditForward !== null").toBool()) return true;
    spin(25);
  }
  return false;
}

bool PageHarness::waitCalls(int n) {
  while (stub.calls.size() < n) {
    QSignalSpy got(&stub, &StubForward::received);
    if (!got.wait(10000)) return false;
  }
  return true;
}

}  // namespace qbl::pagetests
