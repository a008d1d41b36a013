// The web page that shows a form page: our own pages load inside it; links
// the user follows to the web or to mail leave for the system browser, and
// nothing else is opened.
#pragma once

#include <functional>

#include <QUrl>
#include <QWebEnginePage>

namespace qbl {

class FormPage : public QWebEnginePage {
  Q_OBJECT
 public:
  explicit FormPage(QObject* parent = nullptr);

  // Hands a URL to the system browser (the platform's opener).
  std::function<void(const QUrl&)> openExternal;

  // Whether a link to this URL goes to the system browser: http, https and mailto.
  static bool isExternalLink(const QUrl& url);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                const QString& source) override;
};

}  // namespace qbl
