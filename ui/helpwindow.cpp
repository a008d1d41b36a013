/*
 * Shows local help pages in a web view, and reads two network addresses through hidden probe
 * pages: one for an offered software version, one for the external IP address. Loads are
 * asynchronous: a show or fetch call starts one, loadFinished brings control back, a script reads
 * the page, and pageHandled or loadFailed reports the outcome. The two result pages get their body
 * replaced with HTML built from a reply callback, so filingReply or noaReply has to be set before
 * the page finishes loading. Messages and questions go through the engine, which also holds the
 * version compared and receives the address found.
 */
#include "ui/helpwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <regex>

#include "engine/engine.h"
#include "editor/refile.h"
#include "platform/platform.h"
#include "ui/localpage.h"

namespace qbl {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }


// Empty text counts as not numeric, so a version with a gap such as "1..3" is refused; signs and
// blanks are refused too.
bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}


// A hidden page that reads one network address: every address it goes to,
// redirects included, must be allowed; nothing opens windows.
class ProbePage : public QWebEnginePage {
 public:
  ProbePage(bool allowLoopbackHttp, QObject* parent) : QWebEnginePage(parent), allowLoopbackHttp_(allowLoopbackHttp) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    // Frames inside the page pass the same address check as the page itself. In the main frame,
    // link clicks and form submits are refused even to an allowed address.
    if (!isMainFrame) return isFetchAllowed(url, allowLoopbackHttp_);
    if (type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted) return false;
    return isFetchAllowed(url, allowLoopbackHttp_);
  }
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

 private:
  bool allowLoopbackHttp_;
};

// The page's text or inputs, read by script.
const QString kBodyText = QStringLiteral("document.body ? document.body.innerText : ''");
// Gives a list of [id, value] pairs, the shape handleUpdatePage unpacks. The map is borrowed from
// Array because getElementsByTagName returns a collection that has none of its own.
const QString kInputs = QStringLiteral(
    "Array.prototype.map.call(document.getElementsByTagName('input'), function (i) { return [i.id, i.value]; })");
// Whether the page has a body, and its title (for the status line).
const QString kBodyAndTitle = QStringLiteral("[!!document.body, document.title || '']");

// The status line never names a file of this computer.
const char* const kMissingPage = "This help page is not installed.";
const char* const kUnshownPage = "Unable to show this help page.";

}  // namespace

// ---------------------------------------------------------------- plain helpers

HelpFolders defaultHelpFolders(const Engine& e) {
  const QString config = QDir(q(e.dataDir())).filePath(QStringLiteral("config"));
  HelpFolders f;
  f.helpDir = QDir(config).filePath(QStringLiteral("HelpFiles"));
  f.guideDir = QDir(config).filePath(QStringLiteral("Guidewalk"));
  // Qt only names this folder; it may not exist yet.
  f.userDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  return f;
}

// The texts are HTML already: the reply's reader escaped what it took from the reply.
std::string enoaResultHtml(const NoaReply& r) {
  return "<p>" + r.msgTextEn + "</p>\n<p>&nbsp;</p>\n<p>" + r.msgTextFr + "</p>\n";
}

// Returns the leftmost match, wherever it stands in the text. The pattern checks the shape only,
// one to three digits per group, and is compiled once on first use.
std::optional<std::string> firstIPv4(std::string_view text) {
  static const std::regex pattern(R"(\d{1,3}\.\d{1,3}\.\d{1,3}\.\d{1,3})");
  std::match_results<std::string_view::const_iterator> m;
  if (!std::regex_search(text.begin(), text.end(), m, pattern)) return std::nullopt;
  return m.str(0);
}

// Expects three dotted numbers, a blank, and a package number with one character on either side.
// "2.5.1 (340)" splits at the blank into "2.5.1" and "(340)"; dropping the outer characters leaves
// 340, and the result is 2, 5, 1, 340.
std::optional<OfferedVersion> parseOfferedVersion(std::string_view text) {
  const auto blank = text.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const std::string_view numbers = text.substr(0, blank);
  std::string_view package = text.substr(blank + 1);
  // Two wrapping characters and at least one digit are needed; this also keeps size() - 2 below
  // from wrapping round.
  if (package.size() < 3) return std::nullopt;
  package = package.substr(1, package.size() - 2);
  const auto dot1 = numbers.find('.');
  const auto dot2 = dot1 == std::string_view::npos ? dot1 : numbers.find('.', dot1 + 1);
  if (dot2 == std::string_view::npos) return std::nullopt;
  const std::string_view major = numbers.substr(0, dot1);
  const std::string_view minor = numbers.substr(dot1 + 1, dot2 - dot1 - 1);
  const std::string_view mini = numbers.substr(dot2 + 1);
  if (!allDigits(major) || !allDigits(minor) || !allDigits(mini) || !allDigits(package)) return std::nullopt;
  return OfferedVersion{leadingInt(major), leadingInt(minor), leadingInt(mini), leadingInt(package)};
}

// The first part that differs decides, and later parts are not looked at: an offered 2.0.0 beats
// 1.9.9, while 1.9.9 does not beat 2.0.0. With all three equal the package number decides, and an
// equal package is not newer.
bool isNewerVersion(const OfferedVersion& o, int version, int subVersion, int miniVersion, int packageCode) {
  if (o.major != version) return o.major > version;
  if (o.minor != subVersion) return o.minor > subVersion;
  if (o.mini != miniVersion) return o.mini > miniVersion;
  return o.package > packageCode;
}

// HTTPS may go to any host. Plain HTTP needs the option and a host that is "localhost" or a
// literal loopback address; other host names are not resolved, so they are refused.
bool isFetchAllowed(const QUrl& url, bool allowLoopbackHttp) {
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("https")) return true;
  if (scheme != QLatin1String("http") || !allowLoopbackHttp) return false;
  const QString host = url.host();
  return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

// ---------------------------------------------------------------- the window

HelpWindow::HelpWindow(Engine& engine, Options options, QWidget* parent)
    : QWidget(parent, Qt::Window), engine_(engine), options_(options) {
  setWindowTitle(QStringLiteral("QuellbridgeLite Help"));
  resize(820, 700);

  view_ = new QWebEngineView(this);
  auto* page = new LocalPage([this](const QUrl& url) { openExternal(url); }, view_);
  // Help pages are local files: they may not reach out to the network, but
  // a page may ask for a new window (which goes to the browser).
  page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
  view_->setPage(page);
  connect(page, &QWebEnginePage::loadFinished, this, &HelpWindow::onViewLoaded);

  // Each check has its own page, so starting one does not break off a load of the other, and the
  // bound Probe value tells onProbeLoaded which one finished.
  updateProbe_ = new ProbePage(options_.allowLoopbackHttp, this);
  addressProbe_ = new ProbePage(options_.allowLoopbackHttp, this);
  connect(updateProbe_, &QWebEnginePage::loadFinished, this, [this](bool ok) { onProbeLoaded(Probe::Update, ok); });
  connect(addressProbe_, &QWebEnginePage::loadFinished, this, [this](bool ok) { onProbeLoaded(Probe::Address, ok); });

  print_ = new QPushButton(QStringLiteral("Print"), this);
  connect(print_, &QPushButton::clicked, this, &HelpWindow::printPage);
  auto* bar = new QHBoxLayout;
  bar->addStretch(1);
  bar->addWidget(print_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(bar);
  layout->addWidget(view_, 1);
}

HelpWindow::~HelpWindow() {
  // Pages go before the view that shows them.
  delete updateProbe_;
  delete addressProbe_;
  QWebEnginePage* page = view_->page();
  view_->setPage(nullptr);
  delete page;
}

// Each call allows one fresh reload in onViewLoaded.
void HelpWindow::showFile(const QString& path) {
  reloaded_ = false;
  if (!QFileInfo(path).isFile()) {
    engine_.info(kMissingPage);
    const QUrl url = QUrl::fromLocalFile(path);
    // Queued, so loadFailed arrives from the event loop after showFile has returned, never inside
    // the call. With this as context, the pending call is dropped if the window is destroyed
    // first.
    QMetaObject::invokeMethod(this, [this, url] { emit loadFailed(url); }, Qt::QueuedConnection);
    return;
  }
  show();
  raise();
  view_->load(QUrl::fromLocalFile(path));
}

void HelpWindow::showHelpPage(const QString& relativePath, const HelpFolders& folders) {
  showFile(QDir(folders.helpDir).filePath(relativePath));
}

// The built-in address is used only when the platform has no value for the key. The result is not
// checked here; fetch does that before loading.
QUrl HelpWindow::updateUrl() const {
  return QUrl(q(engine_.platform().defaultText(kUpdateUrlKey).value_or(kDefaultUpdateUrl)));
}

QUrl HelpWindow::addressUrl() const {
  return QUrl(q(engine_.platform().defaultText(kAddressUrlKey).value_or(kDefaultAddressUrl)));
}

void HelpWindow::checkUpdates() {
  if (engine_.getMsgBox("Software is going to check for latest release. Please make sure that you have Internet "
                        "connection.") != 1)
    return;
  engine_.info("Checking for updates...");
  fetch(Probe::Update, updateUrl());
}

void HelpWindow::checkAddress() {
  engine_.info("Checking for external IP address...");
  fetch(Probe::Address, addressUrl());
}

void HelpWindow::fetch(Probe kind, const QUrl& url) {
  // A refused address starts no load, and loadFailed is emitted before fetch returns, unlike the
  // queued signal in showFile.
  if (!isFetchAllowed(url, options_.allowLoopbackHttp)) {
    engine_.info((kind == Probe::Update ? "Unable to check updates: the update address must use HTTPS ("
                                        : "Unable to read the external address: the address must use HTTPS (") +
                 url.toString().toStdString() + ").");
    emit loadFailed(url);
    return;
  }
  (kind == Probe::Update ? updateProbe_ : addressProbe_)->load(url);
}

void HelpWindow::onProbeLoaded(Probe kind, bool ok) {
  QWebEnginePage* page = kind == Probe::Update ? updateProbe_ : addressProbe_;
  // The address asked for, not the one a redirect led to, so listeners get back the URL that was
  // given to fetch.
  const QUrl url = page->requestedUrl();
  if (!ok) {
    engine_.info(kind == Probe::Update
                     ? "Unable to check updates. Please verify if Internet connection is available."
                     : "Unable to read the external address from " + url.toString().toStdString() + ".");
    emit loadFailed(url);
    return;
  }
  engine_.info("");
  if (kind == Probe::Update) {
    page->runJavaScript(kInputs, [this, url](const QVariant& inputs) { handleUpdatePage(url, inputs); });
    return;
  }
  // The script answers later, so pageHandled is emitted inside the callback, once ExternalIP is
  // set. If the text holds no match, ExternalIP keeps its earlier value and pageHandled is still
  // emitted.
  page->runJavaScript(kBodyText, [this, url](const QVariant& text) {
    if (const auto ip = firstIPv4(text.toString().toStdString())) engine_.ExternalIP = *ip;
    emit pageHandled(url);
  });
}

void HelpWindow::handleUpdatePage(const QUrl& url, const QVariant& inputs) {
  const QVariantList list = inputs.toList();
  std::optional<OfferedVersion> offer;
  bool found = false;
  for (const QVariant& input : list) {
    const QVariantList pair = input.toList();
    if (pair.size() != 2 || pair[0].toString() != QLatin1String("version")) continue;
    found = true;
    // A later "version" input replaces an earlier one even when it cannot be parsed, so a good
    // value followed by a bad one ends as no offer.
    offer = parseOfferedVersion(pair[1].toString().trimmed().toStdString());  // the last one counts
  }
  if (!found || !offer) {
    // A page that loaded but carries no usable version gets the same message as a failed
    // connection.
    engine_.MsgBox("Unable to check updates. Please verify if Internet connection is available.");
  } else if (isNewerVersion(*offer, engine_.version, engine_.subVersion, engine_.miniVersion, options_.packageCode)) {
    if (engine_.getMsgBox("An update is ready. Quellbridge will now be closed in order to install the update.") == 1) {
      // Set before the signal, so that whoever handles quitForUpdate already sees the close as one
      // for an update.
      engine_.closeByUpdate = true;
      emit quitForUpdate();
    }
  } else {
    engine_.MsgBox("No update found. You are using the latest version of Quellbridge.");
  }
  emit pageHandled(url);
}

void HelpWindow::onViewLoaded(bool ok) {
  // Taken now and copied into the callback, as the view may have moved to another page by the time
  // the script answers.
  const QUrl url = view_->url();
  if (!ok) {
    engine_.info(kUnshownPage);
    emit loadFailed(url);
    return;
  }
  view_->page()->runJavaScript(kBodyAndTitle, [this, url](const QVariant& answer) {
    const QVariantList parts = answer.toList();
    if (parts.size() != 2 || !parts[0].toBool()) {
      // One more try, then give up on the page.
      if (!reloaded_) {
        reloaded_ = true;
        view_->reload();
      }
      hide();
      emit pageHandled(url);
      return;
    }
    // The page's own title says what is shown; a page without one leaves the line alone.
    const QString title = parts[1].toString().simplified();
    if (!title.isEmpty()) engine_.info(title.toStdString());
    const QString address = url.toString();
    if (address.contains(QLatin1String("soapResult.htm"))) {
      // With no callback set, an empty reply object is rendered. For both result pages pageHandled
      // waits for fillBody's script; other pages report at once.
      fillBody(soapResultHtml(filingReply ? filingReply() : FilingReply{}));
    } else if (address.contains(QLatin1String("enoaResult.html"))) {
      fillBody(enoaResultHtml(noaReply ? noaReply() : NoaReply{}));
    } else {
      emit pageHandled(url);
    }
  });
}

void HelpWindow::fillBody(const std::string& html) {
  const QUrl url = view_->url();
  // JSON does the quoting for the script. The text is wrapped in an array, which QJsonDocument
  // accepts at top level where it takes no bare string, and [0] unwraps it: <p>"Hi"</p> becomes
  // ["<p>\"Hi\"</p>"][0]. The closing "true" keeps the script from sending the whole HTML back as
  // its result.
  const QByteArray literal = QJsonDocument(QJsonArray{q(html)}).toJson(QJsonDocument::Compact);
  view_->page()->runJavaScript(QStringLiteral("document.body.innerHTML = %1[0]; true").arg(QString::fromUtf8(literal)),
                               [this, url](const QVariant&) { emit pageHandled(url); });
}

// The signal is emitted whatever openInBrowser returns, and passes that result on.
void HelpWindow::openExternal(const QUrl& url) { emit externalLink(url, openInBrowser(engine_, url)); }

void HelpWindow::printPage() { printWholePage(this, view_, printer_, print_); }

}  // namespace qbl
