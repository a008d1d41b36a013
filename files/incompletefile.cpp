/*
 * Remembers for each engine the path and left-out text of one marked file, in a process-wide map
 * behind a mutex, and tells whether a given path leads to that file.
 */
#include "files/incompletefile.h"

#include <filesystem>
#include <map>
#include <mutex>

namespace qbl::files {

namespace {
struct Mark {
  std::string path;
  std::string leftOut;
};
struct Marks {
  std::mutex lock;
  std::map<const Engine*, Mark> marks;
};
Marks& marks() {
  static Marks m;
  return m;
}
}  // namespace

void markIncompleteFile(const Engine& e, std::string path, std::string leftOut) {
  Marks& m = marks();
  const std::lock_guard<std::mutex> hold(m.lock);
  if (path.empty())
    m.marks.erase(&e);
  else
    m.marks[&e] = Mark{std::move(path), std::move(leftOut)};
}

void clearIncompleteFile(const Engine& e) { markIncompleteFile(e, {}); }

std::optional<std::string> leftOutOf(const Engine& e, const std::string& path) {
  // Copied out under the lock, so that the file system call below runs without holding it.
  Mark marked;
  {
    Marks& m = marks();
    const std::lock_guard<std::mutex> hold(m.lock);
    const auto it = m.marks.find(&e);
    if (it == m.marks.end()) return std::nullopt;
    marked = it->second;
  }
  // equivalent compares the files themselves, not the spelling of their paths; on an error it
  // gives false.
  std::error_code ec;
  // Nothing is there to lose when the file is gone.
  if (!std::filesystem::equivalent(path, marked.path, ec)) return std::nullopt;
  return marked.leftOut;
}

bool mayWriteOver(const Engine& e, const std::string& path) { return !leftOutOf(e, path); }

}  // namespace qbl::files
