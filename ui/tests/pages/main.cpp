// Form page tests: a real web engine, offscreen. With --shot PAGE PNG it
// instead renders one page with sample values into an image.
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

#include "harness.h"

namespace {

int shot(const QString& pagePath, const QString& pngPath) {
  qbl::pagetests::PageHarness h;
  if (!h.load(QUrl::fromLocalFile(pagePath)) || !h.waitBridge()) return 1;
  h.js("registerEventHandler()");
  QJsonArray fields;
  const QStringList inputs = h.js("Array.from(document.querySelectorAll('input')).map(e => e.name)").toStringList();
  for (int i = 0; i < inputs.size(); ++i)
    fields.append(QJsonObject{{"name", inputs[i]}, {"value", i % 3 == 0 ? "1,250.00" : ""}});
  h.callJson("applyValues", QJsonDocument(QJsonObject{{"fields", fields}}));
  h.spin(500);
  return h.view.grab().save(pngPath) ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Runnable by hand as well as from ctest: never needs a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  if (argc == 4 && QString(argv[1]) == "--shot") return shot(argv[2], argv[3]);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
