#include "files/incompletefile.h"

#include <filesystem>
#include <map>
#include <mutex>

namespace qbl::files {

namespace {
struct Marks {
  std::mutex lock;
  std::map<const Engine*, std::string> paths;
};
Marks& marks() {
  static Marks m;
  return m;
}
}  // namespace

void markIncompleteFile(const Engine& e, std::string path) {
  Marks& m = marks();
  const std::lock_guard<std::mutex> hold(m.lock);
  if (path.empty())
    m.paths.erase(&e);
  else
    m.paths[&e] = std::move(path);
}

void clearIncompleteFile(const Engine& e) { markIncompleteFile(e, {}); }

bool mayWriteOver(const Engine& e, const std::string& path) {
  std::string marked;
  {
    Marks& m = marks();
    const std::lock_guard<std::mutex> hold(m.lock);
    const auto it = m.paths.find(&e);
    if (it == m.paths.end()) return true;
    marked = it->second;
  }
  std::error_code ec;
  // Nothing is there to lose when the file is gone.
  return !std::filesystem::equivalent(path, marked, ec);
}

}  // namespace qbl::files
