// What the fuzz targets share: one program over the shipped data that reads
// input after input (from empty returns where the reader writes into them), a
// scratch folder of the process, and a watch on everything libxml2 loads from
// outside.
#pragma once

#include <libxml/parser.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/startstate.h"
#include "files/returnfile.h"
#include "platform/headless.h"

namespace qbl::fuzz {

struct Program {
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;
  // What the target does to the returns once, before any input (none: the
  // returns as start-up leaves them).
  std::function<void(Engine&)> prepare;
  // The returns as start-up and `prepare` left them, to go back to between inputs.
  std::unique_ptr<StartState> start;
  // The last input may have changed the returns: the next one starts anew.
  bool touched = false;
};

// A new engine over the shipped data, as the program starts it, with the
// return-file hooks in place.
inline std::unique_ptr<Engine> startedEngine(Platform& platform) {
  EngineConfig config;
  config.dataDir = QBL_SOURCE_DATA_DIR;
  config.platform = &platform;
  auto e = std::make_unique<Engine>(std::move(config));
  e->startUp();
  e->initDone = true;
  files::installReturnFileHooks(*e);
  return e;
}

// A new engine, prepared, whose returns every input starts from.
inline void startEngine(Program& p) {
  p.start.reset();
  p.e.reset();
  p.e = startedEngine(p.platform);
  if (p.prepare) p.prepare(*p.e);
  p.start = std::make_unique<StartState>(*p.e);
}

// The program, started on first use.
inline Program& program() {
  static Program* p = [] {
    auto* made = new Program;
    startEngine(*made);
    return made;
  }();
  return *p;
}

// Every input starts from returns a new engine has once `prepare` ran on it
// (the same each time, so a finding still reproduces from its input alone).
inline void startFrom(std::function<void(Engine&)> prepare) {
  Program& p = program();
  p.prepare = std::move(prepare);
  p.touched = false;
  startEngine(p);
}

// What the platform recorded forgotten, so memory does not grow from input
// to input.
inline Engine& forgetShown() {
  Program& p = program();
  HeadlessPlatform& ui = p.platform;
  ui.alerts.clear();
  ui.refusals.clear();
  ui.alertButtons.clear();
  ui.statuses.clear();
  ui.openedUrls.clear();
  ui.refusedUrls.clear();
  ui.panelRequests.clear();
  ui.printRequests.clear();
  return *p.e;
}

// Both returns back as start-up left them: each input reads as in a program
// just started, so a finding reproduces from its input alone. New is not
// that: it goes back to start-up's returns, not to what `prepare` made of
// them, and keeps the program's own counters and flags. Going back to the
// state kept after `prepare` is, at a small part of a new engine's cost.
// Only when that cannot be (a first copy kept at start-up was freed) does a
// new engine start. An input refused before reaching the returns, most of
// what the fuzzer makes, costs nothing.
inline void backToStart() {
  Program& p = program();
  if (!p.touched) return;
  if (!p.start->restore()) startEngine(p);
  p.touched = false;
}

// The returns an input reads into. The target goes back to start-up at the
// end of the input (backToStart), so what the input made is freed within it
// and the fuzzer's leak watch sees no growth.
inline Engine& freshReturns() {
  backToStart();
  program().touched = true;
  return forgetShown();
}

// The input was refused before anything of the returns changed: the next
// input takes them as they are.
inline void returnsUntouched() { program().touched = false; }

inline std::string helpDir() { return std::string(QBL_SOURCE_DATA_DIR) + "/config/HelpFiles"; }

// A folder of this process below the temporary folder, removed at exit.
inline const std::filesystem::path& scratch() {
  static const std::filesystem::path dir = [] {
    namespace fs = std::filesystem;
    const fs::path d = fs::temp_directory_path() / ("qbl-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    std::atexit([] { std::filesystem::remove_all(scratch()); });
    return d;
  }();
  return dir;
}

// libxml2 may load only the files named here (shipped style sheets): any
// other load, from any input, is a finding.
inline std::vector<std::string>& allowedLoads() {
  static std::vector<std::string> paths;
  return paths;
}
inline xmlExternalEntityLoader& standardLoader() {
  static xmlExternalEntityLoader loader = nullptr;
  return loader;
}
inline xmlParserInputPtr watchedLoad(const char* url, const char* id, xmlParserCtxtPtr ctxt) {
  const std::string_view u = url ? url : "";
  for (const std::string& p : allowedLoads())
    if (u == p || u == "file://" + p) return standardLoader()(url, id, ctxt);
  std::abort();
}
inline void watchLoads(std::initializer_list<std::string> allowed = {}) {
  if (!standardLoader()) standardLoader() = xmlGetExternalEntityLoader();
  allowedLoads().assign(allowed);
  xmlSetExternalEntityLoader(&watchedLoad);
}

// The input with every "@DIGEST@" replaced by the SIN digest of the shown
// return's SIN, so a reply passes the SIN test as often as the input asks.
inline std::string withSinDigest(std::string_view input, const std::string& digest) {
  static constexpr std::string_view kMark = "@DIGEST@";
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = input.find(kMark); at != std::string_view::npos; at = input.find(kMark, from)) {
    out.append(input.substr(from, at - from));
    out += digest;
    from = at + kMark.size();
  }
  out.append(input.substr(from));
  return out;
}

}  // namespace qbl::fuzz
