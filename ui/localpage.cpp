#include "ui/localpage.h"

#include <utility>

#include <QAbstractButton>
#include <QPrintDialog>
#include <QWebEngineView>

#include "engine/engine.h"
#include "platform/platform.h"

namespace qbl {

bool isBrowserScheme(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

bool openInBrowser(Engine& engine, const QUrl& url) {
  const std::string text = url.toString(QUrl::FullyEncoded).toStdString();
  const bool opened = isBrowserScheme(url) && isOpenableUrl(text);
  if (opened) engine.openURL(text);
  return opened;
}

void printWholePage(QWidget* panelParent, QWebEngineView* view, std::unique_ptr<QPrinter>& printer,
                    QAbstractButton* button) {
  if (printer) return;  // a print run is going on
  auto chosen = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPrintDialog dialog(chosen.get(), panelParent);
  if (dialog.exec() != QDialog::Accepted) return;
  chosen->setPageMargins(QMarginsF(1, 18, 0, 0), QPageLayout::Point);
  printer = std::move(chosen);
  button->setEnabled(false);
  QObject::connect(
      view, &QWebEngineView::printFinished, button,
      [&printer, button](bool) {
        printer.reset();
        button->setEnabled(true);
      },
      Qt::SingleShotConnection);
  view->print(printer.get());
}

namespace {

// Stands in for a window a page asks for: hands its first address over and goes.
class NewWindowCatcher : public QWebEnginePage {
 public:
  NewWindowCatcher(std::function<void(const QUrl&)> external, QObject* parent)
      : QWebEnginePage(parent), external_(std::move(external)) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    external_(url);
    deleteLater();
    return false;
  }

 private:
  std::function<void(const QUrl&)> external_;
};

}  // namespace

LocalPage::LocalPage(std::function<void(const QUrl&)> external, QObject* parent)
    : QWebEnginePage(parent), external_(std::move(external)) {}

bool LocalPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  if (!isMainFrame) return url.isLocalFile();
  if (type == NavigationTypeFormSubmitted) return false;
  if (url.isLocalFile()) return true;
  if (isBrowserScheme(url)) external_(url);
  return false;
}

QWebEnginePage* LocalPage::createWindow(WebWindowType) { return new NewWindowCatcher(external_, this); }

}  // namespace qbl
