// The Time Protocol client (RFC 868) on QTcpSocket: connect, read the four
// bytes the server sends, and give up on a server after the time-out, trying
// the next one within the same query.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "efile/transport.h"

class QTcpSocket;
class QTimer;

namespace qbl::net {

class TimeClientQt : public efile::TimeClient {
 public:
  TimeClientQt() = default;
  void query(const std::vector<std::string>& servers, int timeoutMs,
             std::function<void(efile::TimeQueryResult)> done) override;
};

// A single-shot timer on the caller's thread; dropping or cancelling the
// handle stops it before it fires.
std::unique_ptr<efile::PendingRequest> startTimer(int ms, std::function<void()> fire);

}  // namespace qbl::net
