// Whether a return file can keep a CRA reply: written with it, and with what
// importing it adds (the slips and amounts of a tax-data reply), the file
// must stay within kMaxFileBytes, the most the reader takes, so that what the
// program keeps it also reads back. Asked when a reply arrives, before
// anything of the return changes, and again before an import adds slips.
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
// in kServiceReplies), in place of the one it holds, together with
// `alsoAdded` bytes more of entries (what importing the reply adds, at most).
// The returns are as they were afterwards.
bool fileCanKeepReply(Engine& e, int ret, std::string Taxpayer::*text, std::string_view reply,
                      std::size_t alsoAdded = 0);

// Whether the return file can take `added` bytes more than it holds now.
bool fileCanGrow(Engine& e, std::size_t added);

// The alert for a reply of that many bytes that the file cannot keep; with
// `importBytes`, what importing it would add besides.
std::string replyNotKept(std::size_t bytes, std::size_t importBytes = 0);

// The alert for an import refused since the file could not keep what it adds.
std::string importNotMade(std::size_t importBytes);

// A size in words: "15.0 MB"; "1,234 bytes" below a tenth of a megabyte.
std::string sizeInWords(std::size_t bytes);

}  // namespace qbl::files
