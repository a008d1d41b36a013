#include <gtest/gtest.h>

#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>

#include "engine/engine.h"
#include "platform/qt/qtplatform.h"
#include "ui/startwindow.h"

namespace qbl {
namespace {

EngineConfig configFor(Platform& platform) {
  EngineConfig config;
  config.dataDir = QBL_SOURCE_DATA_DIR;
  config.platform = &platform;
  return config;
}

TEST(StartWindow, NamesBothReturnsWithTheirFormCounts) {
  QTemporaryDir dir;
  QtPlatform platform(dir.filePath(QStringLiteral("settings.ini")));
  Engine engine(configFor(platform));
  engine.setSeparators(",", ".");
  engine.startUp();
  engine.initDone = true;

  StartWindow window(engine, platform);
  window.show();

  const auto taxpayerForms = engine.tp(0).allForms.size();
  const auto spouseForms = engine.tp(1).allForms.size();
  ASSERT_GT(taxpayerForms, 0u);
  ASSERT_GT(spouseForms, 0u);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("QuellbridgeLite 2017"));
  EXPECT_EQ(window.returnsLabel()->text(), QStringLiteral("Returns loaded: taxpayer (%1 forms), spouse (%2 forms)")
                                               .arg(taxpayerForms)
                                               .arg(spouseForms));

  // The core's status line lands in the window's status bar; empty clears it.
  engine.platform().status("Calculating");
  EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("Calculating"));
  engine.platform().status("");
  EXPECT_TRUE(window.statusBar()->currentMessage().isEmpty());
}

TEST(StartWindow, ClosingReleasesThePlatform) {
  QTemporaryDir dir;
  QtPlatform platform(dir.filePath(QStringLiteral("settings.ini")));
  Engine engine(configFor(platform));
  engine.startUp();
  {
    StartWindow window(engine, platform);
    EXPECT_EQ(platform.parentWidget, &window);
  }
  EXPECT_EQ(platform.parentWidget, nullptr);
  platform.status("after the window");  // must not reach a destroyed status bar
}

}  // namespace
}  // namespace qbl
