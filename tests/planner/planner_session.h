// A real engine driven through the qbl driver's commands, as the planner
// tests run it: the couple's ID lines and the lines a command printed.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/taxpayer.h"
#include "platform/headless.h"
#include "tools/qbl/driver.h"

namespace qbl::plannertest {

inline const char* const kPersonId =
    "set ID first_name Ann\nset ID last_name Lee\nset ID married X\nset ID DOB_year 1960\nset ID DOB_month 1\n"
    "set ID DOB_day 5\nset ID dec31_province ON\n";
// Leaves person 1 selected: lines that follow fill the spouse's return until a "person 0".
inline const char* const kSpouseId =
    "joint\nperson 1\nset ID first_name Bob\nset ID last_name Lee\nset ID married X\nset ID DOB_year 1962\n"
    "set ID DOB_month 2\nset ID DOB_day 6\nset ID dec31_province ON\n";

// Holds everything one test needs. The engine and the driver refer to `platform`, and the driver
// to the streams and the engine, so the order of the members matters: they are destroyed from the
// last to the first.
struct Session {
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;
  std::ostringstream out, err;
  std::unique_ptr<Driver> driver;
  std::shared_ptr<ScriptClock> clock = std::make_shared<ScriptClock>();
  Session() {
    EngineConfig config;
    config.dataDir = QBL_SOURCE_DATA_DIR;
    config.platform = &platform;
    // The same clock the driver gets below, so a script's "clock" line also sets the engine's
    // time. The lambda holds its own share of it.
    config.clock = [c = clock] { return c->now(); };
    e = std::make_unique<Engine>(config);
    e->startUp();
    e->initDone = true;
    driver = std::make_unique<Driver>(*e, platform, out, err);
    driver->setClock(clock);
  }
  // Runs the lines and returns what they printed.
  std::string operator()(const std::string& script) {
    // Only `out` is emptied between runs; `err` keeps piling up.
    out.str("");
    std::istringstream in(script);
    // A failing script marks the test as failed but does not stop it.
    EXPECT_EQ(driver->run(in), 0) << err.str();
    return out.str();
  }
  std::string dump() { return (*this)("dump all\n"); }
  double num(const char* form, const char* field, int ret) { return e->getNum(field, form, 0, ret); }
};

// Lines that start with `prefix`, in order; a match further along a line does not count.
inline std::vector<std::string> linesWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

}  // namespace qbl::plannertest
