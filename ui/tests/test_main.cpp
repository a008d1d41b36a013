#include <gtest/gtest.h>

#include <clocale>

#include <QApplication>
#include <QStandardPaths>

#include "ui/interviewscheme.h"

int main(int argc, char* argv[]) {
  // Runnable by hand as well as from ctest: never needs a display, and the
  // web engine runs without its sandbox (which refuses root).
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // The interview's page scheme is known to the web engine before it starts.
  qbl::registerInterviewScheme();
  QApplication app(argc, argv);
  // What the windows write for the user (the interview pages' copy, print
  // style sheets, settings) goes to the test folders, never the real ones.
  QStandardPaths::setTestModeEnabled(true);
  std::setlocale(LC_NUMERIC, "C");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
