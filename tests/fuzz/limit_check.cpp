// A target that never ends on the input "hang": the replay's limit per input
// must stop it and name the input.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <thread>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (std::string_view(reinterpret_cast<const char*>(data), size) != "hang") return 0;
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}
