// Whether a return file can keep a CRA reply: written with it, the file must
// stay within kMaxFileBytes, the most the reader takes, so that what the
// program keeps it also reads back. Asked when a reply arrives, before
// anything of the return changes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qbl {
class Engine;
class Taxpayer;
}  // namespace qbl

namespace qbl::files {

// Whether return `ret` can keep `reply` as its reply `text` (a member named
// in kServiceReplies), in place of the one it holds. The returns are as they
// were afterwards.
bool fileCanKeepReply(Engine& e, int ret, std::string Taxpayer::*text, std::string_view reply);

// The alert for a reply of that many bytes that the file cannot keep.
std::string replyNotKept(std::size_t bytes);

}  // namespace qbl::files
