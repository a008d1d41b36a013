// The shipped print folder of the build and an engine on the source data to
// ask for page names, shared by the tests that read the folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "platform/headless.h"

namespace qbl::printtests {

inline const std::filesystem::path kFolder = std::filesystem::path(QBL_BUILD_DIR) / "data" / "config" / "Print";

inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// One engine for the suite, started as the program starts.
class ShippedEngine : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform_ = new qbl::HeadlessPlatform;
    qbl::EngineConfig config;
    config.dataDir = QBL_SOURCE_DATA_DIR;
    config.platform = platform_;
    engine_ = new qbl::Engine(std::move(config));
    engine_->startUp();
    engine_->initDone = true;
  }
  static void TearDownTestSuite() {
    delete engine_;
    delete platform_;
  }

  static inline qbl::HeadlessPlatform* platform_ = nullptr;
  static inline qbl::Engine* engine_ = nullptr;
};

}  // namespace qbl::printtests
