// The desktop platform: Qt message boxes, the main window's status bar,
// the system browser, QSettings, the Qt file dialogs and the system keyring.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <QString>
#include <QUrl>

#include "platform/platform.h"

class QPrinter;
class QSettings;
class QWidget;

namespace qbl {

// Draws every page of a PDF document onto the printer at its resolution,
// scaled to fit the paper and centred; with autoRotate a page whose
// orientation differs from the paper's is turned a quarter. Honours the
// printer's page range. False when the document cannot be read or the
// printer does not start.
bool printPdfPages(const QString& pdfPath, QPrinter& printer, bool autoRotate = true);
// What the print panel does once the user said Print: a printer gets the
// drawn pages; a PDF file of every page gets the document itself, its text
// kept (a page range is drawn, as for a printer).
bool printOrSavePdf(const QString& pdfPath, QPrinter& printer, bool autoRotate = true);

// The files Qt keeps for the program in the user's folders, which earlier
// runs may have left open to others (made under a umask of 000): the file
// dialogs' history (it names the last client folder) and the cache folder.
// Closed to them; run once the application has its names.
void closeQtFilesToOthers();

class QtPlatform : public Platform {
 public:
  // Empty: the user's settings of "QuellbridgeLite 2017". Otherwise an INI
  // file of that path (the tests keep theirs apart from the user's).
  explicit QtPlatform(const QString& settingsFile = {});
  ~QtPlatform() override;
  QtPlatform(const QtPlatform&) = delete;
  QtPlatform& operator=(const QtPlatform&) = delete;

  // The window alerts and panels are modal to; none: application-modal.
  QWidget* parentWidget = nullptr;

  // The status line; the window sets it. An empty text clears the line.
  std::function<void(const QString&)> onStatus;

  // The keyring's service name the passwords are stored under; tests take
  // their own, apart from the user's.
  QString keyringService = QStringLiteral("QuellbridgeLite");

  // Hands an accepted URL to the system; replaceable so tests open no browser.
  std::function<bool(const QUrl&)> urlOpener;

  // Editor hooks the main window sets; unset ones do nothing.
  std::function<void()> onFocusEditor, onRestoreValue, onFormListChanged, onChartChanged, onForceBlur;
  std::function<void(const std::string&)> onHighlightSpan;
  std::function<void(int)> onReturnTitleChanged;
  std::function<void()> onResidenceChanged;
  std::function<void()> onLayoutChanged;
  // Called before the print panel opens (the window closes its print sheet).
  std::function<void()> onPrintPanel;

  // The program's shared page setup: paper and orientation (File > Page
  // Setup), kept for the run and used by the print panel.
  QPrinter& printer();

  // The print panel over the shared printer: the print dialog, then the
  // document's pages drawn onto the printer. Replaceable so tests show no
  // dialog.
  std::function<bool(const PrintPanelRequest&, QPrinter&)> printPanelRunner;

  int alert(AlertButtons buttons, const std::string& text, bool isRefusal) override;
  int choose(const std::string& text, const std::string& first, const std::string& second,
             const std::string& title = " ") override;
  void status(const std::string& text) override;
  void openUrl(const std::string& url) override;
  std::optional<std::string> defaultText(const std::string& key) override;
  void setDefaultText(const std::string& key, const std::string& value) override;
  std::optional<std::map<std::string, std::string>> defaultDict(const std::string& key) override;
  void setDefaultDict(const std::string& key, const std::map<std::string, std::string>& value) override;
  void focusEditor() override;
  void restoreValue() override;
  void formListChanged() override;
  void chartChanged() override;
  void highlightSpan(const std::string& spanName) override;
  void forceBlur() override;
  void returnTitleChanged(int ret) override;
  void residenceChanged() override;
  void layoutChanged() override;
  std::optional<std::string> openPanel(const FilePanelRequest& request) override;
  std::optional<std::string> savePanel(const FilePanelRequest& request) override;
  bool printPanel(const PrintPanelRequest& request) override;
  // Passwords in the system keyring (service "QuellbridgeLite", the key as
  // the account), never in the settings. Each key is read from the keyring
  // once a run and kept in memory: the forms read the e-filer's settings
  // whenever a copy gets its starting values. The caller waits for the
  // keyring; the windows take no input meanwhile. A password the keyring
  // does not take is kept in memory for this run only (never on disk) and
  // setSecret answers false; the first such one of a run is told in an alert.
  std::optional<std::string> secret(const std::string& key) override;
  bool setSecret(const std::string& key, const std::string& value) override;
  bool secretForThisRunOnly(const std::string& key) const override;

 private:
  std::unique_ptr<QSettings> settings_;
  // What the keyring holds per key as far as this run knows: a value, or
  // none stored (empty optional).
  std::map<std::string, std::optional<std::string>> secrets_;
  // Keys the keyring could not be asked about: shown as empty, so an empty
  // value saved back must not delete what may be stored.
  std::set<std::string> unreadable_;
  // Keys held in memory only: the keyring did not take them.
  std::set<std::string> sessionOnly_;
  bool toldSessionOnly_ = false;
  // The last keyring job found no keyring, or the keyring refused a password.
  bool noKeyring_ = false;
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace qbl
