// The HTTPS client of the CRA services on QNetworkAccessManager. The server
// must prove itself against the system's CAs plus the PEM file of setting
// "craCAFile"; there is no way to accept an unverified server.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "efile/transport.h"

class QNetworkAccessManager;

namespace qbl {
class Engine;
namespace net {

class QtHttpsClient : public efile::HttpsClient {
 public:
  // `caFile` is asked at every post, so a changed setting reaches the next
  // request. `timeoutMs`: how long a request may go without an answer.
  explicit QtHttpsClient(std::function<std::string()> caFile, int timeoutMs = 120000);
  ~QtHttpsClient() override;

  std::unique_ptr<efile::PendingRequest> post(const efile::SoapRequest& request,
                                              std::function<void(efile::HttpReply)> done) override;

 private:
  std::function<std::string()> caFile_;
  int timeoutMs_;
  std::unique_ptr<QNetworkAccessManager> manager_;
};

// Runs the thread's event loop until `finished` answers true or the time-out
// passes; false on time-out. Needs a QCoreApplication.
bool waitUntil(const std::function<bool()>& finished, int timeoutMs);

// Sets the process's network services (efile::network()) to the Qt ones:
// the HTTPS client with the engine's "craCAFile" setting and the wait.
// Needs a QCoreApplication for as long as the services are used.
void installQtNetwork(Engine& e);

}  // namespace net
}  // namespace qbl
