// A real web view with the page bridge stubbed: loads form pages, runs page
// script, and records what the page sends to "EditForward" and to its console.
#pragma once

#include <QJsonDocument>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace qbl::pagetests {

// Stands in for the editor's EditForward; each call is kept as "method|arg|arg".
class StubForward : public QObject {
  Q_OBJECT
 public:
  QStringList calls;

 public slots:
  void eventBlur(const QString& name, const QString& value) { note({"eventBlur", name, value}); }
  void eventSelect(const QString& name, const QString& value) { note({"eventSelect", name, value}); }
  void eventDblclick(const QString& name) { note({"eventDblclick", name}); }
  void eventInput(const QString& name, const QString& value) { note({"eventInput", name, value}); }

 signals:
  void received();

 private:
  void note(const QStringList& parts) {
    calls << parts.join('|');
    emit received();
  }
};

// Keeps the page's console errors.
class ConsolePage : public QWebEnginePage {
  Q_OBJECT
 public:
  using QWebEnginePage::QWebEnginePage;
  QStringList errors;

 protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                const QString& source) override {
    if (level == ErrorMessageLevel) errors << QString("%1:%2: %3").arg(source).arg(line).arg(message);
  }
};

// Carries a script result out of its callback.
class ScriptResult : public QObject {
  Q_OBJECT
 public:
  QVariant value;
  void set(const QVariant& v) {
    value = v;
    emit done();
  }
 signals:
  void done();
};

class PageHarness {
 public:
  PageHarness();
  // Loads the page; true when it finished loading without failure.
  bool load(const QUrl& url);
  // Runs script in the page and returns its result (invalid after a time-out).
  QVariant js(const QString& code);
  // Calls a page function with JSON-encoded arguments.
  QVariant callJson(const QString& function, const QJsonDocument& argument);
  QVariant callText(const QString& function, const QString& argument);
  // Waits until the page's channel has reached the stub.
  bool waitBridge();
  // Waits until the stub holds at least n calls.
  bool waitCalls(int n);
  // Lets the event loop run for about ms milliseconds.
  void spin(int ms);

  QWebEngineView view;
  ConsolePage* page;
  QWebChannel channel;
  StubForward stub;
};

}  // namespace qbl::pagetests
