#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTimer>

#include "efile/transport.h"
#include "engine/engine.h"
#include "files/ownermode.h"
#include "net/https.h"
#include "net/listener.h"
#include "platform/qt/qtplatform.h"
#include "ui/appdelegate.h"
#include "ui/interviewscheme.h"
#include "ui/mainwindow.h"
#include "ui/printing/printrun.h"

namespace {

// The shipped data beside the program; from a build tree without them, the
// source tree's.
std::string dataDir() {
  const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
  if (QDir(beside).exists()) return beside.toStdString();
  return QBL_SOURCE_DATA_DIR;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Before anything is written: the owner's alone, whatever the umask.
  qbl::files::keepWritesOwnerOnly();
  // The web engine cannot sandbox its renderer for root; it refuses to start
  // unless told to go without.
  if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  qbl::printqt::prepareWebEngine();
  // The interview's page scheme is known to the web engine before it starts.
  qbl::registerInterviewScheme();
  QApplication app(argc, argv);
  qbl::settleApplication();

  qbl::QtPlatform platform;
  const std::string data = dataDir();
  const QString toolkit = QString::fromLatin1(qVersion());
  qbl::logBuildNumber(toolkit);
  qbl::checkToolkitVersion(platform, QString::fromStdString(data), toolkit);

  qbl::EngineConfig config;
  config.dataDir = data;
  config.platform = &platform;
  qbl::Engine engine(config);
  // The CRA services' HTTPS client, verified against the system's CAs and
  // the "craCAFile" setting.
  qbl::net::installQtNetwork(engine);
  qbl::net::installSignInNetwork(engine);
  const QLocale locale = QLocale::system();
  engine.setSeparators(locale.groupSeparator().toStdString(), locale.decimalPoint().toStdString());

  qbl::MainWindow window(engine, platform);
  qbl::AppDelegate delegate(engine, window, window.fileCommands());
  window.startUp();
  window.show();
  // A return file named on the command line (as the desktop starts the
  // program for a file) opens once the window is up.
  const QString file = qbl::returnFileArgument(QCoreApplication::arguments());
  if (!file.isEmpty()) QTimer::singleShot(0, &delegate, [&delegate, file] { delegate.openFile(file); });
  const int status = QApplication::exec();
  // The network's objects go before the application they belong to.
  qbl::efile::network() = {};
  return status;
}
