// The filing send road: a method's request completed from the e-filer's
// settings, its masked copy kept in the user's folder, posted through the
// process's HTTPS client, and the CRA's reply recorded and shown. One send
// runs at a time; the reply arrives on the caller's event loop.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "efile/reply.h"

namespace qbl {
class Engine;
namespace efile {

class EfileActions;
class PendingRequest;
struct HttpReply;

class FilingSender {
 public:
  explicit FilingSender(Engine& e);
  ~FilingSender();
  FilingSender(const FilingSender&) = delete;
  FilingSender& operator=(const FilingSender&) = delete;

  // --- where the sender reaches out; all may stay empty
  // Saves the return after a confirmation was recorded; false when it failed.
  std::function<bool()> save;
  // Opens the result page of a reply that was understood.
  std::function<void(const FilingReply&)> showResult;
  // Shows (true) or closes (false) the wait sheet while a request is out.
  std::function<void(bool)> waitSheet;
  // The user's data folder, where the request copies go.
  std::string userDir;
  // The shipped help folder (the T1013 explanation tables); none: the engine's.
  std::string helpDir;

  // The T1013 signature question, then the T1013 send; what sendToCRA1 returns,
  // or empty when the user said No.
  std::string sendToCRA(EfileActions& a);
  // Completes the output document of the action under way (a.netfileMethod)
  // with the header of `kind` (2, 22, 32, 52) and posts it. Returns the status
  // text of a request posted, "not connected" without a network, or the
  // message that stopped it.
  std::string sendToCRA1(EfileActions& a, int kind);

  // Whether a request is out.
  bool busy() const { return pending_ != nullptr || posting_; }
  // The last reply read, fresh or stored.
  const std::optional<ReadReply>& lastReply() const { return last_; }
  // Whether the last send ended with a reply that was understood.
  bool receivedOK() const { return receivedOK_; }

  // A stored reply of the current return shown again: read, its alerts shown
  // and the result page opened; nothing recorded or saved.
  ReadReply showStored(FilingService service);

 private:
  void received(int method, const HttpReply& r);
  const T1013Clues& clues();

  Engine& e_;
  std::unique_ptr<PendingRequest> pending_;
  bool posting_ = false;
  bool receivedOK_ = false;
  std::optional<ReadReply> last_;
  std::optional<T1013Clues> clues_;
};

// Points the actions' sender at this one.
void connectSender(EfileActions& a, FilingSender& s);

}  // namespace efile
}  // namespace qbl
