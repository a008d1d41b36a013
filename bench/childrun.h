// A benchmark's run of build/qbl (or another build's) in a child process:
// its time and its own peak resident memory.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace qbl::bench {

struct ChildRun {
  bool ok = false;
  double seconds = 0;
  double peakMB = 0;
};

// The build/qbl beside the benchmark program.
inline std::string besideQbl() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "qbl").string();
}

// One build/qbl over the script, its output dropped, without the network.
inline ChildRun runQbl(const std::string& qbl, const std::filesystem::path& script) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("QBL_NO_NETWORK", "1", 1);
    if (std::freopen("/dev/null", "w", stdout) == nullptr || std::freopen("/dev/null", "w", stderr) == nullptr)
      ::_exit(126);
    ::execl(qbl.c_str(), qbl.c_str(), script.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ChildRun r;
  int status = 0;
  struct rusage usage {};
  if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid) return r;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

}  // namespace qbl::bench
