#include "files/replyroom.h"

#include <charconv>
#include <optional>
#include <utility>

#include "engine/engine.h"
#include "files/returnwriter.h"
#include "files/xmlutil.h"

namespace qbl::files {

namespace {
// Room for what comes with a reply: its element and time stamp, the filing
// dates it stamps on "ID", and the carried copies the file keeps.
constexpr std::size_t kRoomBesideReply = 64u << 10;

// Puts the reply in place for the measure and the old one back after it.
class SwappedReply {
 public:
  SwappedReply(std::string& slot, std::string_view reply) : slot_(slot), held_(reply) { std::swap(slot_, held_); }
  ~SwappedReply() { std::swap(slot_, held_); }
  SwappedReply(const SwappedReply&) = delete;
  SwappedReply& operator=(const SwappedReply&) = delete;

 private:
  std::string& slot_;
  std::string held_;
};
}  // namespace

bool fileCanKeepReply(Engine& e, int ret, std::string Taxpayer::*text, std::string_view reply) {
  // Far past the file's size: no need to look further.
  if (reply.size() > kMaxFileBytes) return false;
  // The file without the reply in that place, and the reply as the file
  // would hold it: measured, never built together.
  const std::size_t replyBytes = replyMarkupBytes(reply);
  if (replyBytes > kMaxFileBytes) return false;
  std::optional<std::string> rest;
  {
    SwappedReply swapped(e.tp(ret).*text, {});
    rest = returnFileText(e);
  }
  // No template to build the file from: the save says so itself.
  if (!rest) return true;
  return rest->size() + replyBytes + kRoomBesideReply <= kMaxFileBytes;
}

std::string replyNotKept(std::size_t bytes) {
  char size[32];
  const auto end = std::to_chars(size, size + sizeof size, static_cast<double>(bytes) / (1024.0 * 1024.0),
                                 std::chars_format::fixed, 1)
                       .ptr;
  return "The CRA's reply (" + std::string(size, end) +
         " MB) was not recorded: with it the return file would pass 64 MB, the most a return file can hold. The "
         "return is unchanged.";
}

}  // namespace qbl::files
