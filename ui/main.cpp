#include <clocale>

#include <QApplication>
#include <QDir>
#include <QLocale>

#include "engine/engine.h"
#include "platform/qt/qtplatform.h"
#include "ui/startwindow.h"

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
  engine.startUp();
  engine.initDone = true;

  qbl::StartWindow window(engine, platform);
  window.show();
  return QApplication::exec();
}
