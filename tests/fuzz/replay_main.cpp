// Runs the fuzz target once over each file of the folders or files named on
// the command line, so the seed corpus is checked with any compiler.
//   NAME_replay [--seconds-per-input N] FOLDER_OR_FILE...
// An input that runs longer than N seconds (default 10) ends the replay at
// once with its name: a hang fails as loudly as a crash.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Feeds corpus files one at a time to the linked fuzz target and times each call. main gathers and
// sorts the paths, then brackets each call with start and stop of a Watchdog, whose own thread
// waits on a condition variable for the deadline. Both threads share the watch state under one
// mutex. A timeout exits with 1, bad usage or an unreadable file with 2.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Clock = std::chrono::steady_clock;

// Watches the input under way from a second thread.
class Watchdog {
 public:
  explicit Watchdog(std::chrono::seconds limit) : limit_(limit), thread_([this] { watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(m_);
      done_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  void start(std::string name) {
    std::lock_guard lock(m_);
    name_ = std::move(name);
    deadline_ = Clock::now() + limit_;
    running_ = true;
    cv_.notify_all();
  }
  void stop() {
    std::lock_guard lock(m_);
    running_ = false;
  }

 private:
  // Sleeps without a limit while no input runs, otherwise until the deadline. stop() sends no
  // notification: a watcher that wakes late finds running_ false and goes back to waiting.
  void watch() {
    std::unique_lock lock(m_);
    while (!done_) {
      if (!running_) {
        cv_.wait(lock);
        continue;
      }
      const Clock::time_point deadline = deadline_;
      // True means the input ended, the watchdog is closing or a newer input moved deadline_, so
      // the loop starts over. False means this same input is still running at its deadline.
      if (cv_.wait_until(lock, deadline, [&] { return done_ || !running_ || deadline_ != deadline; })) continue;
      std::fprintf(stderr, "replay: FAILED: %s ran longer than %lld s, the limit per input\n", name_.c_str(),
                   static_cast<long long>(limit_.count()));
      std::fflush(stderr);
      // The main thread is still inside the target, so the process ends without destructors or
      // exit handlers; hence the flush before it.
      std::_Exit(1);
    }
  }

  std::chrono::seconds limit_;
  std::mutex m_;
  std::condition_variable cv_;
  std::string name_;
  Clock::time_point deadline_{};
  bool running_ = false;
  bool done_ = false;
  // Declared last so that the mutex, condition variable and flags exist before the thread starts
  // to use them.
  std::thread thread_;
};

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  long seconds = 10;
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--seconds-per-input" && i + 1 < argc) {
      seconds = std::strtol(argv[++i], nullptr, 10);
      // strtol gives 0 for text without a number, so that is refused along with zero and
      // negatives.
      if (seconds <= 0) {
        std::cerr << "replay: --seconds-per-input needs a positive number\n";
        return 2;
      }
    } else if (fs::is_directory(arg)) {
      for (const auto& entry : fs::directory_iterator(arg))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    } else {
      inputs.emplace_back(arg);
    }
  }
  // Directory iteration has no fixed order; sorting makes the replay order repeatable.
  std::sort(inputs.begin(), inputs.end());
  if (inputs.empty()) {
    std::cerr << "replay: no inputs\n";
    return 2;
  }
  Watchdog watchdog{std::chrono::seconds(seconds)};
  double slowest = 0;
  fs::path slowestInput;
  for (const fs::path& p : inputs) {
    std::ifstream in(p, std::ios::binary);
    if (!in) {
      std::cerr << "replay: cannot read " << p << "\n";
      return 2;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Clock::time_point begin = Clock::now();
    watchdog.start(p.string());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    watchdog.stop();
    const double took = std::chrono::duration<double>(Clock::now() - begin).count();
    if (took > slowest) {
      slowest = took;
      slowestInput = p.filename();
    }
  }
  std::cout << "replayed " << inputs.size() << " inputs; slowest " << slowestInput.string() << " " << slowest
            << " s (limit " << seconds << " s)\n";
  return 0;
}
