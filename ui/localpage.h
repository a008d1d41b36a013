// A web page that shows local files only. Anything it would go to elsewhere
// (a link, a script, a window it asks for) hands web and mail addresses to
// the given opener (the system browser) and is not followed.
#pragma once

#include <functional>
#include <memory>

#include <QPrinter>
#include <QUrl>
#include <QWebEnginePage>

class QAbstractButton;
class QWebEngineView;

namespace qbl {

class Engine;

// http, https and mailto: the addresses the system browser may open.
bool isBrowserScheme(const QUrl& url);
// Hands a web or mail address to the system browser; never a file of this
// computer. Whether it went.
bool openInBrowser(Engine& engine, const QUrl& url);

// The print panel, then the whole page of the view (whatever part shows) with
// the shared margins. `printer` holds the run's printer until it ends, the
// button is off meanwhile; a second call during a run does nothing.
void printWholePage(QWidget* panelParent, QWebEngineView* view, std::unique_ptr<QPrinter>& printer,
                    QAbstractButton* button);

class LocalPage : public QWebEnginePage {
 public:
  LocalPage(std::function<void(const QUrl&)> external, QObject* parent);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType) override;

 private:
  std::function<void(const QUrl&)> external_;
};

}  // namespace qbl
