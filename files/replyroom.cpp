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

// a + b + c within the file's size, without overflowing.
bool withinFile(std::size_t a, std::size_t b, std::size_t c) {
  if (a > kMaxFileBytes || b > kMaxFileBytes || c > kMaxFileBytes) return false;
  return a + b + c + kRoomBesideReply <= kMaxFileBytes;
}
}  // namespace

bool fileCanKeepReply(Engine& e, int ret, std::string Taxpayer::*text, std::string_view reply,
                      std::size_t alsoAdded) {
  // Far past the file's size: no need to look further.
  if (reply.size() > kMaxFileBytes || alsoAdded > kMaxFileBytes) return false;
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
  return withinFile(rest->size(), replyBytes, alsoAdded);
}

bool fileCanGrow(Engine& e, std::size_t added) {
  if (added > kMaxFileBytes) return false;
  const std::optional<std::string> now = returnFileText(e);
  if (!now) return true;
  return withinFile(now->size(), added, 0);
}

std::string sizeInWords(std::size_t bytes) {
  if (bytes < 100u * 1024) return groupedCount(bytes) + (bytes == 1 ? " byte" : " bytes");
  char size[32];
  const auto end = std::to_chars(size, size + sizeof size, static_cast<double>(bytes) / (1024.0 * 1024.0),
                                 std::chars_format::fixed, 1)
                       .ptr;
  return std::string(size, end) + " MB";
}

std::string replyNotKept(std::size_t bytes, std::size_t importBytes) {
  // A reply past the file's size on its own: its exact size, since "64.0 MB"
  // would not show it is past 64 MB.
  if (bytes > kMaxFileBytes)
    return "The CRA's reply (" + groupedCount(bytes) + " bytes) was not recorded: it is larger than 64 MB (" +
           groupedCount(kMaxFileBytes) + " bytes), the most a return file can hold. The return is unchanged.";
  const std::string with =
      importBytes == 0 ? "with it" : "with it and what importing it adds (up to " + sizeInWords(importBytes) + ")";
  return "The CRA's reply (" + sizeInWords(bytes) + ") was not recorded: " + with +
         " the return file would pass 64 MB, the most a return file can hold. The return is unchanged.";
}

std::string importNotMade(std::size_t importBytes) {
  return "The CRA data was not imported: with what it adds (up to " + sizeInWords(importBytes) +
         ") the return file would pass 64 MB, the most a return file can hold. The return is unchanged; untick "
         "some of the slips to import the others.";
}

}  // namespace qbl::files
