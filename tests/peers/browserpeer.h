// A browser for the tests: sends one raw HTTP request to the sign-in
// listener on 127.0.0.1 and keeps the answer. signIn() plays the whole
// sign-in: it checks the signed address the program opened and comes back
// to the listener with the CRA's token, as the CRA's redirect does.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpSocket>

#include <string>

namespace qbl::peers {

class BrowserPeer : public QObject {
  Q_OBJECT
 public:
  explicit BrowserPeer(QObject* parent = nullptr) : QObject(parent) {}

  // Sends the bytes as they are; `finished()` answers true once the
  // listener has closed the connection (or it failed).
  void send(quint16 port, const QByteArray& raw);
  // "GET TARGET HTTP/1.1" with a Host field.
  void get(quint16 port, const QByteArray& target);
  bool finished() const { return finished_; }
  const QByteArray& response() const { return response_; }
  // The answer's status code; 0 when none came.
  int status() const;
  QByteArray body() const;

  // The token after "&t=" of a sign-in address; empty when none.
  static std::string tokenOf(const std::string& signInUrl);

 private:
  QTcpSocket* socket_ = nullptr;
  QByteArray response_;
  bool finished_ = false;
};

}  // namespace qbl::peers
