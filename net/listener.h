// The local sign-in listener: the CRA sends the browser back to
// http://127.0.0.1:PORT/?t=TOKEN after the sign-in. Bound to the loopback
// address only; only that one request shape is acted on, once per new token.
#pragma once

#include <QByteArray>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>

#include "efile/transport.h"

class QTcpServer;
class QTcpSocket;

namespace qbl {
class Engine;
}

namespace qbl::net {

// What the listener makes of one request header.
struct SignInRequest {
  int status = 400;   // 200 for "GET /?t=TOKEN", 404 for another path, 400 otherwise
  std::string token;  // decoded, when status is 200
};
inline constexpr std::size_t kMaxRequestHeader = 4096;
inline constexpr std::size_t kMaxToken = 512;  // as sent, before decoding
// The request line and header fields up to the empty line.
SignInRequest readSignInRequest(const QByteArray& header);

class SignInListenerQt : public efile::SignInListener {
 public:
  // `page`: the "Authorized" page answered with 200.
  explicit SignInListenerQt(std::string page);
  ~SignInListenerQt() override;
  bool listen(std::uint16_t port, std::function<void(const std::string& token)> onToken) override;
  void close() override;
  std::uint16_t port() const override;
  // The address the server is bound to (for the tests).
  std::string boundAddress() const;

 private:
  void accept();
  void answer(QTcpSocket* s, int status);

  std::string page_;
  QPointer<QTcpServer> server_;
  std::function<void(const std::string&)> onToken_;
  std::string lastToken_;
};

// Adds the time client, the timer and this listener to the process's
// network services (efile::network()); the listener's page names the sign-in
// host of the engine's settings when it is made.
void installSignInNetwork(Engine& e);

}  // namespace qbl::net
