// What the e-filing core needs of the network, without knowing how it is
// reached: an HTTPS post, a Time Protocol query and a local sign-in listener.
// The Qt side lives in net/; tests plug in their own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "efile/soap.h"

namespace qbl::efile {

// No CRA reply comes near this size (a confirmation is a few kilobytes, a
// tax-data delivery well under a megabyte): reading stops past it. Whether
// the return can keep a reply that came whole is the return file's room
// (files/replyroom.h): the reply is refused on arrival when the file would
// not read back.
constexpr long long kMaxReplyBytes = 16LL * 1024 * 1024;
// The failure of a reply that passed kMaxReplyBytes: nothing is read further
// or recorded.
inline constexpr const char* kReplyTooLarge =
    "The reply passed 16 MB, more than any CRA reply holds; reading stopped and nothing was recorded. No "
    "confirmation was received: check with the CRA whether the return arrived before sending it again.";

struct HttpReply {
  int status = 0;     // HTTP status; 0 when no answer came
  std::string body;   // the answer's body as received
  std::string error;  // non-empty: the connection failed (TLS refused, host unreachable, time-out)
};

// One request in flight; dropping or cancelling it ends the wait without a call.
class PendingRequest {
 public:
  virtual ~PendingRequest() = default;
  virtual void cancel() = 0;
};

class HttpsClient {
 public:
  virtual ~HttpsClient() = default;
  // Posts the request (url, header fields in order, body); `done` runs once on
  // the caller's thread with the answer or the connection error.
  virtual std::unique_ptr<PendingRequest> post(const SoapRequest& request, std::function<void(HttpReply)> done) = 0;
};

// RFC 868: four bytes, seconds since 1900, big-endian.
struct TimeQueryResult {
  std::optional<TimeAnswer> answer;
  std::string error;  // when no server answered in time
};
class TimeClient {
 public:
  virtual ~TimeClient() = default;
  // Tries each "host[:port]" in order (default port 37) with the time-out;
  // `done` runs once with the first answer or the last error.
  virtual void query(const std::vector<std::string>& servers, int timeoutMs,
                     std::function<void(TimeQueryResult)> done) = 0;
};

// The local sign-in listener: 127.0.0.1 only.
class SignInListener {
 public:
  virtual ~SignInListener() = default;
  // Starts listening on the port (1024-65535); false when it cannot.
  virtual bool listen(std::uint16_t port, std::function<void(const std::string& token)> onToken) = 0;
  virtual void close() = 0;
  virtual std::uint16_t port() const = 0;
};

// The process's network services; empty until the program or the driver sets
// them (a build without a network leaves them empty and sending answers
// "not connected").
struct Network {
  std::shared_ptr<HttpsClient> https;
  std::shared_ptr<TimeClient> time;
  std::function<std::unique_ptr<SignInListener>()> makeListener;
  // Runs the caller's event loop until `finished` answers true or the
  // time-out passes; false on time-out. Lets the driver wait for a reply.
  std::function<bool(const std::function<bool()>& finished, int timeoutMs)> waitUntil;
  // A single-shot timer on the caller's thread; cancelling or dropping the
  // handle stops it before it fires (the tax-data polls wait on it).
  std::function<std::unique_ptr<PendingRequest>(int ms, std::function<void()> fire)> startTimer;
};
Network& network();

}  // namespace qbl::efile
