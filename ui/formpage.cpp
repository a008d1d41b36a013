#include "ui/formpage.h"

#include <QDebug>

#include "platform/platform.h"

namespace qbl {

namespace {

// Stands in for a window a page asks for: takes the address of its first
// navigation, hands a web or mail link to the browser, and goes.
class NewWindowCatcher : public QWebEnginePage {
 public:
  NewWindowCatcher(FormPage& opener) : QWebEnginePage(&opener), opener_(opener) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    if (FormPage::isExternalLink(url) && opener_.openExternal) opener_.openExternal(url);
    deleteLater();
    return false;
  }

 private:
  FormPage& opener_;
};

}  // namespace

FormPage::FormPage(QObject* parent) : QWebEnginePage(parent) {}

bool FormPage::isExternalLink(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto"))
    return false;
  return isOpenableUrl(url.toString(QUrl::FullyEncoded).toStdString());
}

bool FormPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  if (!isMainFrame) return true;
  switch (type) {
    case NavigationTypeLinkClicked: {
      // A jump inside the page shown stays; anything else leaves the form.
      if (url.adjusted(QUrl::RemoveFragment) == this->url().adjusted(QUrl::RemoveFragment)) return true;
      if (isExternalLink(url) && openExternal) openExternal(url);
      return false;
    }
    case NavigationTypeFormSubmitted:
      return false;
    default:
      // The editor's own loads and reloads.
      return true;
  }
}

QWebEnginePage* FormPage::createWindow(WebWindowType) { return new NewWindowCatcher(*this); }

void FormPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                        const QString& source) {
  if (level == ErrorMessageLevel) qWarning().noquote() << "form page:" << source << line << message;
}

}  // namespace qbl
