#include <unistd.h>

#include <clocale>

#include <QApplication>
#include <QDir>
#include <QLocale>

#include "engine/engine.h"
#include "platform/qt/qtplatform.h"
#include "ui/mainwindow.h"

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
  // The web engine cannot sandbox its renderer for root; it refuses to start
  // unless told to go without.
  if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  // QApplication took the numeric locale from the environment; keep number
  // texts in the C form whatever the user's locale.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setOrganizationName(QStringLiteral("QuellbridgeLite"));
  QApplication::setApplicationName(QStringLiteral("QuellbridgeLite 2017"));

  qbl::QtPlatform platform;
  qbl::EngineConfig config;
  config.dataDir = dataDir();
  config.platform = &platform;
  qbl::Engine engine(config);
  const QLocale locale = QLocale::system();
  engine.setSeparators(locale.groupSeparator().toStdString(), locale.decimalPoint().toStdString());

  qbl::MainWindow window(engine, platform);
  window.startUp();
  window.show();
  return QApplication::exec();
}
