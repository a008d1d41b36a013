/*
 * Serves one browser redirect at a time on a local TCP port and turns it into a sign-in token for
 * a callback. `listen` binds the server, `accept` gathers each connection's bytes until the header
 * ends, `readSignInRequest` judges that header, `answer` sends the reply and closes, and only then
 * does the callback run. The sockets belong to the server, so dropping the server drops them too.
 * The work is driven by Qt signals, so the thread needs a running event loop.
 */
#include "net/listener.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

#include "efile/settings.h"
#include "efile/soap.h"  // urlDecode
#include "efile/taxdataflow.h"  // authorizedPage
#include "net/timeclient.h"

namespace qbl::net {
namespace {

// A browser that never finishes its request is not kept waiting on.
constexpr int kRequestTimeoutMs = 10000;

bool tokenChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == '%' || c == '+' || c == '/' || c == '=';
}

QByteArray reasonOf(int status) {
  switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    default: return "Bad Request";
  }
}

}  // namespace

// The status stays 400 and the token empty until every check has passed, so an early return needs
// no clean-up. "GET /?t=abc HTTP/1.1" gives 200 with "abc", "GET /favicon.ico HTTP/1.1" gives 404,
// and "/?t=abc&x=1" gives 400 because '&' is no token character.
SignInRequest readSignInRequest(const QByteArray& header) {
  SignInRequest r;
  const qsizetype eol = header.indexOf("\r\n");
  const QByteArray line = eol < 0 ? header : header.left(eol);
  const QList<QByteArray> parts = line.split(' ');
  if (parts.size() != 3 || parts[0] != "GET" || !parts[2].startsWith("HTTP/1.")) return r;
  const QByteArray& target = parts[1];
  if (!target.startsWith("/?t=")) {
    r.status = target.startsWith('/') ? 404 : 400;
    return r;
  }
  const QByteArray raw = target.mid(4);
  if (raw.isEmpty() || static_cast<std::size_t>(raw.size()) > kMaxToken) return r;
  for (char c : raw)
    if (!tokenChar(c)) return r;
  std::string token = efile::urlDecode(std::string_view(raw.constData(), static_cast<std::size_t>(raw.size())));
  // Decoded, a token is still printable text.
  for (unsigned char c : token)
    if (c < 0x21 || c == 0x7f) return r;
  r.status = 200;
  r.token = std::move(token);
  return r;
}

SignInListenerQt::SignInListenerQt(std::string page) : page_(std::move(page)) {}

SignInListenerQt::~SignInListenerQt() { close(); }

// An earlier server is closed before the port is checked, so a refused port also ends the previous
// listening. Clearing the last token lets the same token act again after a new `listen`.
bool SignInListenerQt::listen(std::uint16_t port, std::function<void(const std::string&)> onToken) {
  close();
  if (port < 1024) return false;
  server_ = new QTcpServer;
  onToken_ = std::move(onToken);
  lastToken_.clear();
  // The loopback address only: nothing on the network can reach the token's door.
  if (!server_->listen(QHostAddress(QHostAddress::LocalHost), port)) {
    // `server_` is a QPointer and turns null with this delete, so `port()` answers 0 after a
    // failed bind.
    delete server_;
    return false;
  }
  QObject::connect(server_, &QTcpServer::newConnection, server_, [this] { accept(); });
  return true;
}

void SignInListenerQt::close() {
  if (server_) {
    server_->close();
    // Connections still open are children of the server and go with it.
    server_->deleteLater();
    server_ = nullptr;
  }
}

std::uint16_t SignInListenerQt::port() const { return server_ ? server_->serverPort() : 0; }

std::string SignInListenerQt::boundAddress() const {
  return server_ ? server_->serverAddress().toString().toStdString() : std::string();
}

void SignInListenerQt::accept() {
  while (server_ && server_->hasPendingConnections()) {
    QTcpSocket* s = server_->nextPendingConnection();
    auto buffer = std::make_shared<QByteArray>();
    auto* timer = new QTimer(s);
    timer->setSingleShot(true);
    // The time-out runs from the accept to the end of the header and is not restarted by new
    // bytes, so a request arriving in drips is cut off as well.
    QObject::connect(timer, &QTimer::timeout, s, [s] { s->abort(); });
    QObject::connect(s, &QTcpSocket::disconnected, s, [s] { s->deleteLater(); });
    QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer, timer] {
      if (s->property("answered").toBool()) {
        s->readAll();
        return;
      }
      // Reads at most one byte past the limit: with 4000 bytes held, up to 97 more are taken, and
      // 4097 without an empty line is answered with 400.
      buffer->append(s->read(static_cast<qint64>(kMaxRequestHeader + 1) - buffer->size()));
      const qsizetype end = buffer->indexOf("\r\n\r\n");
      if (end < 0) {
        if (static_cast<std::size_t>(buffer->size()) > kMaxRequestHeader) answer(s, 400);
        return;
      }
      timer->stop();
      const SignInRequest r = readSignInRequest(buffer->left(end + 2));
      answer(s, r.status);
      // One get step per new token: a reload of the page acts no more.
      if (r.status == 200 && r.token != lastToken_) {
        lastToken_ = r.token;
        // The callback may close and drop this listener.
        const auto onToken = onToken_;
        if (onToken) onToken(r.token);
      }
    });
    timer->start(kRequestTimeoutMs);
  }
}

void SignInListenerQt::answer(QTcpSocket* s, int status) {
  s->setProperty("answered", true);
  const QByteArray body = status == 200 ? QByteArray::fromStdString(page_) : reasonOf(status) + "\n";
  QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + " " + reasonOf(status) + "\r\n";
  out += status == 200 ? "Content-Type: text/html; charset=utf-8\r\n" : "Content-Type: text/plain\r\n";
  out += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
  out += body;
  s->write(out);
  s->disconnectFromHost();
}

// The engine is captured by reference and must outlive the use of `makeListener`. Its settings are
// loaded at each call, so a changed sign-in address reaches the next listener.
void installSignInNetwork(Engine& e) {
  efile::Network& n = efile::network();
  n.time = std::make_shared<TimeClientQt>();
  n.startTimer = startTimer;
  n.makeListener = [&e]() -> std::unique_ptr<efile::SignInListener> {
    return std::make_unique<SignInListenerQt>(efile::authorizedPage(efile::ServiceSettings::load(e).craSignInURL));
  };
}

}  // namespace qbl::net
