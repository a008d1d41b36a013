// The help window: a web view with a Print button that shows the shipped help
// pages, the field help pages, the ReFILE change log and the pages that report
// the CRA's replies. Two network pages are read without being shown: the
// maker's update page (the version offered) and a public address-echo page
// (the computer's external address). Both are fetched over HTTPS only; their
// addresses are user settings.
#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "efile/reply.h"

class QPrinter;
class QPushButton;
class QWebEnginePage;
class QWebEngineView;

namespace qbl {

class Engine;

// Where the help pages come from and where the program may write its own.
struct HelpFolders {
  QString helpDir;   // the shipped help folder ("HelpFiles")
  QString guideDir;  // the guided-entry folder ("Guidewalk")
  QString userDir;   // the user's data folder (the change log goes here)
};
// The data folder's "config/HelpFiles" and "config/Guidewalk", and the
// application's data location.
HelpFolders defaultHelpFolders(const Engine& e);

// The last reply of the CRA to a filing and its page live with the replies.
using efile::FilingReply;
using efile::soapResultHtml;

// The reply to a notice-of-assessment request.
struct NoaReply {
  std::string msgTextEn, msgTextFr;  // HTML, as readTddReply builds them
};

// The body of the notice-of-assessment page.
std::string enoaResultHtml(const NoaReply& r);
// The first "d.d.d.d" of one to three digits each in a text.
std::optional<std::string> firstIPv4(std::string_view text);

// A version offered by the update page: "1.0.1 (3)".
struct OfferedVersion {
  int major = 0, minor = 0, mini = 0, package = 0;
};
std::optional<OfferedVersion> parseOfferedVersion(std::string_view text);
bool isNewerVersion(const OfferedVersion& offer, int version, int subVersion, int miniVersion, int packageCode);

// The settings keys of the two network addresses and their defaults.
inline constexpr const char* kUpdateUrlKey = "updateCheckURL";
inline constexpr const char* kAddressUrlKey = "addressEchoURL";
inline constexpr const char* kDefaultUpdateUrl = "https://www.quellbridge.ca/mac/updates/2017/version.htm";
inline constexpr const char* kDefaultAddressUrl = "https://api.ipify.org/";

// Whether a network page may be fetched: https only; plain http to a loopback
// address only when the caller allows it (tests serve pages locally).
bool isFetchAllowed(const QUrl& url, bool allowLoopbackHttp);

class HelpWindow : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    bool allowLoopbackHttp = false;
    int packageCode = 0;  // the build's package code, compared with the update page's
  };
  HelpWindow(Engine& engine, Options options, QWidget* parent = nullptr);
  explicit HelpWindow(Engine& engine, QWidget* parent = nullptr) : HelpWindow(engine, Options{}, parent) {}
  ~HelpWindow() override;

  // Shows the window and a file in it; the status line then names the page
  // by its title. A file that is not there opens no window, and the status
  // line says so without naming the file.
  void showFile(const QString& path);
  // A page of the help folder ("faq.htm", "wservice/soapResult.htm", ...).
  void showHelpPage(const QString& relativePath, const HelpFolders& folders);

  // The Help menu's update check: asks first, then reads the update page
  // without showing it and says what it found.
  void checkUpdates();
  // Start-up: reads the external address from the address-echo page.
  void checkAddress();

  QUrl updateUrl() const;
  QUrl addressUrl() const;

  // The replies the result pages are filled from (the filing subsystem sets them).
  std::function<FilingReply()> filingReply;
  std::function<NoaReply()> noaReply;

  QWebEngineView* view() const { return view_; }
  QPushButton* printButton() const { return print_; }

 signals:
  // A page finished loading and its page-specific work is done.
  void pageHandled(const QUrl& url);
  // A page or a network check could not be loaded; the status line says so.
  void loadFailed(const QUrl& url);
  // A link asked for a new window; `opened` tells whether it went to the browser.
  void externalLink(const QUrl& url, bool opened);
  // The user accepted an update: the program should close (closeByUpdate is set).
  void quitForUpdate();

 private:
  enum class Probe { Update, Address };
  void fetch(Probe kind, const QUrl& url);
  void onViewLoaded(bool ok);
  void onProbeLoaded(Probe kind, bool ok);
  void handleUpdatePage(const QUrl& url, const QVariant& inputs);
  void fillBody(const std::string& html);
  void openExternal(const QUrl& url);
  void printPage();

  Engine& engine_;
  Options options_;
  QWebEngineView* view_ = nullptr;
  // The network checks read their pages in hidden pages of their own, so a
  // check neither replaces the help page shown nor cuts the other check short.
  QWebEnginePage* updateProbe_ = nullptr;
  QWebEnginePage* addressProbe_ = nullptr;
  QPushButton* print_ = nullptr;
  std::unique_ptr<QPrinter> printer_;
  bool reloaded_ = false;
};

}  // namespace qbl
