// The program's entry steps and its answers to the desktop: the build number
// in the system log, the toolkit version check, a return file named on the
// command line or opened from the desktop, and what happens at termination
// (the update-installation page after an accepted update).
#pragma once

#include <string>

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace qbl {

class Engine;
class FileCommands;
class Platform;

// The Qt the program needs: the web engine's load reports and printing of
// the form pages came with 6.2.
inline constexpr const char* kNeededQtVersion = "6.2.0";

// Whether the Qt the program runs on is older than the one it needs; a
// version that cannot be read counts as older.
bool toolkitTooOld(const QString& runtimeVersion, const QString& neededVersion = QLatin1String(kNeededQtVersion));
// "Build number: 6.4.2".
QString buildNumberLine(const QString& runtimeVersion);
// Writes the build number line to the system log and to stderr.
void logBuildNumber(const QString& runtimeVersion);
// The page that says the toolkit is too old: "file://" + data folder + "/config/checkVersion.htm".
QString checkVersionUrl(const QString& dataDir);
// Entry: when the toolkit is too old, opens the page that says so in the
// browser; start-up goes on in any case. True when the page was opened.
bool checkToolkitVersion(Platform& platform, const QString& dataDir, const QString& runtimeVersion);

// Entry, once the application is made: numbers in the C form whatever the
// user's locale, the application's names (its settings and folders are
// named after them), and its data folder and the files Qt keeps for it
// (closeQtFilesToOthers) the user's alone, also when an earlier version left
// them open.
void settleApplication();

// The return file named on the command line (the desktop passes the file
// chosen there): the first argument after the program's name that is not an
// option, or any after "--"; a file URL becomes its path; relative paths are
// made absolute. Empty when none.
QString returnFileArgument(const QStringList& arguments);

// The settings key of the maker's update-installation page and its default.
inline constexpr const char* kUpdateInstallUrlKey = "updateInstallURL";
inline constexpr const char* kDefaultUpdateInstallUrl = "https://www.quellbridge.ca/updates/2017/install.htm";

class AppDelegate : public QObject {
  Q_OBJECT
 public:
  // `window` is the main window; `files` its File commands. Installs itself
  // on the application: file-open events and the end of the event loop.
  AppDelegate(Engine& engine, QWidget& window, FileCommands& files, QObject* parent = nullptr);

  // The desktop asks to open a return file: the main window comes back from
  // the dock, the unsaved-changes question is asked, then the file is read.
  // False when cancelled, with no path, or when the file failed (which leaves
  // an untitled return).
  bool openFile(const QString& path);
  // Termination: after an accepted update, the maker's update-installation
  // page opens in the browser.
  void willTerminate();
  // The page willTerminate opens: the user setting, else the default.
  std::string updateInstallUrl() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Engine& engine_;
  QWidget& window_;
  FileCommands& files_;
};

}  // namespace qbl
