// A started engine on the shipped data, the window the interview talks to
// (recording its calls) and the interview's callbacks over both.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "interview/callbacks.h"
#include "interview/host.h"
#include "platform/headless.h"

namespace qbl {

struct InterviewFixture : ::testing::Test {
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;
  RecordingInterviewHost host;
  std::unique_ptr<Interview_callbacks> cb;

  void SetUp() override {
    e = std::make_unique<Engine>(EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform});
    e->startUp();
    e->initDone = true;
    cb = std::make_unique<Interview_callbacks>(*e, host);
  }
};

}  // namespace qbl
