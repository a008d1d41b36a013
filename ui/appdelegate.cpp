#include "ui/appdelegate.h"

#include <syslog.h>

#include <clocale>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QStandardPaths>
#include <QUrl>
#include <QVersionNumber>
#include <QWidget>

#include "engine/engine.h"
#include "files/ownermode.h"
#include "platform/platform.h"
#include "platform/qt/qtplatform.h"
#include "ui/filecommands.h"

namespace qbl {

bool toolkitTooOld(const QString& runtimeVersion, const QString& neededVersion) {
  const QVersionNumber runtime = QVersionNumber::fromString(runtimeVersion);
  if (runtime.isNull()) return true;
  // 6.2 and 6.2.0 are the same version.
  return QVersionNumber::compare(runtime.normalized(), QVersionNumber::fromString(neededVersion).normalized()) < 0;
}

QString buildNumberLine(const QString& runtimeVersion) { return QStringLiteral("Build number: ") + runtimeVersion; }

void logBuildNumber(const QString& runtimeVersion) {
  // LOG_PERROR: the same line on stderr, where a terminal or a desktop
  // session's journal keeps it when no system logger runs.
  openlog("quellbridgelite", LOG_PID | LOG_PERROR, LOG_USER);
  syslog(LOG_INFO, "%s", buildNumberLine(runtimeVersion).toUtf8().constData());
  closelog();
}

void settleApplication() {
  // QApplication took the numeric locale from the environment; keep number
  // texts in the C form whatever the user's locale.
  std::setlocale(LC_NUMERIC, "C");
  QCoreApplication::setOrganizationName(QStringLiteral("QuellbridgeLite"));
  QCoreApplication::setApplicationName(QStringLiteral("QuellbridgeLite 2017"));
  // The application data folder takes printed returns, tax data and request
  // copies: the user's alone, also when an earlier version made it open.
  files::makeOwnFolderPrivate(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString());
  closeQtFilesToOthers();
}

QString checkVersionUrl(const QString& dataDir) {
  return QUrl::fromLocalFile(QDir(dataDir).absoluteFilePath(QStringLiteral("config/checkVersion.htm"))).toString();
}

bool checkToolkitVersion(Platform& platform, const QString& dataDir, const QString& runtimeVersion) {
  if (!toolkitTooOld(runtimeVersion)) return false;
  platform.openUrl(checkVersionUrl(dataDir).toStdString());
  return true;
}

QString returnFileArgument(const QStringList& arguments) {
  bool optionsEnd = false;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    if (!optionsEnd && a == QLatin1String("--")) {
      optionsEnd = true;
      continue;
    }
    if (a.isEmpty() || (!optionsEnd && a.startsWith(QLatin1Char('-')))) continue;
    QString path = a;
    if (a.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
      const QUrl url(a);
      if (!url.isLocalFile()) continue;
      path = url.toLocalFile();
    } else if (a.contains(QLatin1String("://"))) {
      continue;  // a web address is no return file
    }
    return QFileInfo(path).absoluteFilePath();
  }
  return {};
}

AppDelegate::AppDelegate(Engine& engine, QWidget& window, FileCommands& files, QObject* parent)
    : QObject(parent), engine_(engine), window_(window), files_(files) {
  if (QCoreApplication* app = QCoreApplication::instance()) {
    app->installEventFilter(this);
    connect(app, &QCoreApplication::aboutToQuit, this, &AppDelegate::willTerminate);
  }
}

bool AppDelegate::openFile(const QString& path) {
  if (window_.isMinimized()) window_.showNormal();
  return files_.openPath(path);
}

void AppDelegate::willTerminate() {
  if (!engine_.closeByUpdate) return;
  engine_.openURL(updateInstallUrl());
}

std::string AppDelegate::updateInstallUrl() const {
  return engine_.platform().defaultText(kUpdateInstallUrlKey).value_or(kDefaultUpdateInstallUrl);
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event) {
  // Desktops that hand a file to the running program (a file dropped on its
  // icon) send it as a file-open event to the application.
  if (event->type() == QEvent::FileOpen && watched == QCoreApplication::instance()) {
    const auto* open = static_cast<QFileOpenEvent*>(event);
    openFile(open->file());
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace qbl
