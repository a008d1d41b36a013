/*
 * Asks a list of time servers one after the other and reports one result through a callback; it
 * also supplies a cancellable single-shot timer. `TimeClientQt::query` starts a `TimeQuery` that
 * owns itself: `next` opens a socket, and its signals or the timer lead either to `finish` or
 * through `failServer` back to `next`. Everything runs on the caller's thread and needs its event
 * loop.
 */
#include "net/timeclient.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include "efile/settings.h"

namespace qbl::net {
namespace {

constexpr int kTimePort = 37;

// One query: the servers in order, one socket at a time. Lives until it has
// called `done` once.
class TimeQuery : public QObject {
 public:
  TimeQuery(std::vector<std::string> servers, int timeoutMs, std::function<void(efile::TimeQueryResult)> done)
      : servers_(std::move(servers)), timeoutMs_(timeoutMs), done_(std::move(done)) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { failServer("no answer in time"); });
  }

  void start() { next(); }

 private:
  // The index moves on before the attempt, so no server is tried twice. With an empty list, or one
  // holding only unreadable addresses, `done` runs before `query` returns.
  void next() {
    if (index_ >= servers_.size()) {
      finish({std::nullopt, lastError_.empty() ? "no time server" : lastError_});
      return;
    }
    const std::string& text = servers_[index_++];
    const auto hp = efile::parseHostPort(text);
    if (!hp) {
      lastError_ = "not a time server address";
      next();
      return;
    }
    received_.clear();
    socket_ = new QTcpSocket(this);
    QTcpSocket* s = socket_;
    QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] {
      if (s != socket_) return;
      // The answer may arrive in pieces; bytes are collected up to four and the rest is left
      // unread.
      received_ += s->read(4 - received_.size());
      if (received_.size() < 4) return;
      timer_.stop();
      const auto* b = reinterpret_cast<const unsigned char*>(received_.constData());
      const efile::TimeAnswer answer = efile::timeFromAnswer(b);
      drop();
      finish({answer, {}});
    });
    QObject::connect(s, &QTcpSocket::disconnected, this, [this, s] {
      if (s == socket_) failServer("the time server closed without an answer");
    });
    QObject::connect(s, &QTcpSocket::errorOccurred, this, [this, s](QAbstractSocket::SocketError) {
      // A close after the answer is no error of the query.
      if (s == socket_ && s->error() != QAbstractSocket::RemoteHostClosedError) failServer(s->errorString().toStdString());
    });
    // Restarted for each server and covering both connecting and reading: three silent servers at
    // 5000 ms take about 15 seconds.
    timer_.start(timeoutMs_);
    s->connectToHost(QString::fromStdString(hp->host), static_cast<quint16>(hp->port ? hp->port : kTimePort));
  }

  void failServer(const std::string& why) {
    if (finished_) return;
    timer_.stop();
    lastError_ = why;
    drop();
    // The next server is tried from the event loop, after this socket's signals.
    QTimer::singleShot(0, this, [this] { next(); });
  }

  void drop() {
    if (!socket_) return;
    // `abort` can emit `disconnected` at once, so the socket is forgotten and its connections cut
    // first; otherwise dropping it would count as another failure. Deletion is deferred because
    // this can run inside the socket's own signal.
    QTcpSocket* s = socket_;
    socket_ = nullptr;
    s->disconnect(this);
    s->abort();
    s->deleteLater();
  }

  // Moving the callback out and setting the flag keep `done` to one call. The object is still
  // alive while the callback runs, as its deletion waits for the event loop.
  void finish(efile::TimeQueryResult r) {
    if (finished_) return;
    finished_ = true;
    auto done = std::move(done_);
    deleteLater();
    if (done) done(std::move(r));
  }

  std::vector<std::string> servers_;
  int timeoutMs_;
  std::function<void(efile::TimeQueryResult)> done_;
  std::size_t index_ = 0;
  QTcpSocket* socket_ = nullptr;
  QByteArray received_;
  QTimer timer_;
  std::string lastError_;
  bool finished_ = false;
};

// The caller must keep the handle for as long as the timer should run. A second `cancel`, or the
// destructor after one, finds a null pointer and does nothing.
class TimerHandle : public efile::PendingRequest {
 public:
  TimerHandle(int ms, std::function<void()> fire) : timer_(new QTimer) {
    timer_->setSingleShot(true);
    // Single shot: `fire` may drop the handle, which only schedules the timer's deletion.
    QObject::connect(timer_, &QTimer::timeout, timer_, std::move(fire));
    timer_->start(ms);
  }
  ~TimerHandle() override { cancel(); }
  void cancel() override {
    if (timer_) {
      timer_->stop();
      timer_->deleteLater();
      timer_ = nullptr;
    }
  }

 private:
  QPointer<QTimer> timer_;
};

}  // namespace

// The list is copied into the query, but no handle comes back: a query cannot be cancelled, so
// whatever `done` refers to must last until it is called.
void TimeClientQt::query(const std::vector<std::string>& servers, int timeoutMs,
                         std::function<void(efile::TimeQueryResult)> done) {
  auto* q = new TimeQuery(servers, timeoutMs, std::move(done));
  q->start();
}

std::unique_ptr<efile::PendingRequest> startTimer(int ms, std::function<void()> fire) {
  return std::make_unique<TimerHandle>(ms, std::move(fire));
}

}  // namespace qbl::net
