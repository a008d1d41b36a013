// The multiple-jurisdiction twins skip their sources' changes while no return
// of the couple files in several jurisdictions, and are brought up to date
// when read: the random edits of the round-trip seeds leave the forms in use
// as they leave them with every twin computed on each change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "files/returnfile.h"
#include "platform/headless.h"
#include "tools/qbl/driver.h"

namespace qbl {
namespace {

struct Seed {
  std::uint64_t seed;
  int edits;
};

// The seeds the round trip runs (tests/CMakeLists.txt), each with its edits.
const Seed kSeeds[] = {{19, 100}, {22, 100}, {25, 100}, {29, 100}, {31, 100}, {34, 100}, {35, 100}, {36, 100},
                       {39, 100}, {47, 100}, {50, 100}, {51, 100}, {3, 100},  {2, 100},  {12, 100}, {23, 100},
                       {1, 100},  {8, 100},  {111, 100}, {78, 100}, {135, 100}, {17, 200}};

// What "dump used" prints of both returns after the seed's edits.
std::string dumpAfterEdits(const Seed& s, std::optional<bool> twinsLive) {
  HeadlessPlatform platform;
  EngineConfig config;
  config.dataDir = QBL_SOURCE_DATA_DIR;
  config.platform = &platform;
  auto clock = std::make_shared<ScriptClock>();
  config.clock = [clock] { return clock->now(); };
  Engine e(config);
  e.startUp();
  files::installReturnFileHooks(e);
  e.initDone = true;
  e.twinsForced = twinsLive;
  std::ostringstream out, err;
  Driver driver(e, platform, out, err);
  driver.setClock(clock);
  std::istringstream script("random-edits " + std::to_string(s.seed) + " " + std::to_string(s.edits) +
                            "\nperson 0\ndump used\nperson 1\ndump used\n");
  EXPECT_EQ(driver.run(script), 0) << err.str();
  return out.str();
}

// The lines of `a` that `b` lacks, and those of `b` that `a` lacks, marked
// "<" and ">": what a failure shows instead of two whole dumps.
std::string differingLines(const std::string& a, const std::string& b) {
  const auto lines = [](const std::string& s) {
    std::multiset<std::string> out;
    std::istringstream in(s);
    // The document control number counts on from one engine to the next in
    // a process: it is no figure of the returns.
    for (std::string line; std::getline(in, line);)
      if (line.find(" doc_control_num") == std::string::npos) out.insert(line);
    return out;
  };
  const std::multiset<std::string> la = lines(a), lb = lines(b);
  std::vector<std::string> onlyA, onlyB;
  std::set_difference(la.begin(), la.end(), lb.begin(), lb.end(), std::back_inserter(onlyA));
  std::set_difference(lb.begin(), lb.end(), la.begin(), la.end(), std::back_inserter(onlyB));
  std::string out;
  for (const std::string& l : onlyA) out += "< " + l + "\n";
  for (const std::string& l : onlyB) out += "> " + l + "\n";
  return out;
}

class TwinsLiveOrIdle : public ::testing::TestWithParam<Seed> {};

TEST_P(TwinsLiveOrIdle, TheFormsInUseAreTheSame) {
  const std::string live = dumpAfterEdits(GetParam(), true);
  EXPECT_EQ(differingLines(live, dumpAfterEdits(GetParam(), false)), "") << "< live, > held idle";
  EXPECT_EQ(differingLines(live, dumpAfterEdits(GetParam(), std::nullopt)), "") << "< live, > by the rule";
}

INSTANTIATE_TEST_SUITE_P(RoundTripSeeds, TwinsLiveOrIdle, ::testing::ValuesIn(kSeeds),
                         [](const ::testing::TestParamInfo<Seed>& info) {
                           return "seed" + std::to_string(info.param.seed) + "x" + std::to_string(info.param.edits);
                         });

}  // namespace
}  // namespace qbl
