#include "net/https.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#include "efile/settings.h"

namespace qbl::net {

namespace {

// One post under way: owns the reply until it finishes or is cancelled.
class QtPending : public efile::PendingRequest {
 public:
  explicit QtPending(QNetworkReply* reply) : reply_(reply) {}
  ~QtPending() override { cancel(); }
  void cancel() override {
    if (!reply_) return;
    QNetworkReply* r = reply_;
    reply_ = nullptr;
    QObject::disconnect(r, nullptr, nullptr, nullptr);
    r->abort();
    r->deleteLater();
  }
  void release() { reply_ = nullptr; }

 private:
  QPointer<QNetworkReply> reply_;
};

// A failure found before posting, answered from the event loop like any other.
class QueuedFailure : public efile::PendingRequest {
 public:
  QueuedFailure(std::string error, std::function<void(efile::HttpReply)> done) : context_(new QObject) {
    QObject* context = context_;
    QTimer::singleShot(0, context, [context, error = std::move(error), done = std::move(done)] {
      context->deleteLater();
      done(efile::HttpReply{0, {}, error});
    });
  }
  ~QueuedFailure() override { cancel(); }
  void cancel() override { delete context_.data(); }

 private:
  QPointer<QObject> context_;
};

// The CA certificates of the PEM file; empty when it cannot be read or holds none.
QList<QSslCertificate> readCaFile(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QSslCertificate::fromData(f.readAll(), QSsl::Pem);
}

// The reply's outcome: an answer with its status and body, or the failure.
efile::HttpReply outcome(QNetworkReply* reply, bool timedOut, bool tooLarge) {
  efile::HttpReply r;
  if (tooLarge) {
    r.error = efile::kReplyTooLarge;
    return r;
  }
  if (timedOut) {
    r.error = "The server did not answer in time.";
    return r;
  }
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (status.isValid() && status.toInt() > 0) {
    // The server answered; an error status is for the reader to judge.
    r.status = status.toInt();
    const QByteArray body = reply->readAll();
    r.body.assign(body.constData(), static_cast<std::size_t>(body.size()));
    return r;
  }
  r.error = reply->errorString().toStdString();
  if (r.error.empty()) r.error = "The connection failed.";
  return r;
}

}  // namespace

QtHttpsClient::QtHttpsClient(std::function<std::string()> caFile, int timeoutMs)
    : caFile_(std::move(caFile)), timeoutMs_(timeoutMs) {}

QtHttpsClient::~QtHttpsClient() = default;

std::unique_ptr<efile::PendingRequest> QtHttpsClient::post(const efile::SoapRequest& request,
                                                           std::function<void(efile::HttpReply)> done) {
  const QUrl url(QString::fromStdString(request.url));
  if (!url.isValid() || url.scheme() != QStringLiteral("https") || url.host().isEmpty()) {
    // Only https leaves this client: the request carries the EFILE password.
    return std::make_unique<QueuedFailure>("The service address is not an https address.", std::move(done));
  }

  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
  QList<QSslCertificate> cas = QSslConfiguration::systemCaCertificates();
  const std::string caPath = caFile_ ? caFile_() : std::string();
  if (!caPath.empty()) {
    // A named CA file that gives no certificate fails closed: the user meant
    // to trust something that cannot be read.
    const QList<QSslCertificate> extra = readCaFile(caPath);
    if (extra.isEmpty()) {
      return std::make_unique<QueuedFailure>("The CA file of setting craCAFile cannot be read.", std::move(done));
    }
    cas += extra;
  }
  tls.setCaCertificates(cas);

  QNetworkRequest req(url);
  req.setSslConfiguration(tls);
  // A redirect may only stay on the same scheme, host and port.
  req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
  req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  for (const auto& [name, value] : request.headers)
    req.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));

  if (!manager_) manager_ = std::make_unique<QNetworkAccessManager>();
  QNetworkReply* reply = manager_->post(req, QByteArray::fromStdString(request.body));
  auto pending = std::make_unique<QtPending>(reply);
  QtPending* handle = pending.get();

  // The time-out runs from the post: a server that takes the connection and
  // never answers ends the wait too.
  auto* timer = new QTimer(reply);
  timer->setSingleShot(true);
  auto timedOut = std::make_shared<bool>(false);
  QObject::connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
    *timedOut = true;
    reply->abort();
  });
  timer->start(timeoutMs_);

  // A reply past the limit is dropped as soon as it says so or passes it:
  // what arrived is never read whole into memory.
  auto tooLarge = std::make_shared<bool>(false);
  auto stop = [reply, tooLarge] {
    *tooLarge = true;
    reply->abort();
  };
  QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, stop] {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > efile::kMaxReplyBytes) stop();
  });
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [stop](qint64 received, qint64) {
    if (received > efile::kMaxReplyBytes) stop();
  });

  // An SSL error is left unanswered: the handshake fails and the reply
  // finishes with the error.
  QObject::connect(reply, &QNetworkReply::finished, reply, [reply, handle, timedOut, tooLarge, done] {
    handle->release();
    const efile::HttpReply r = outcome(reply, *timedOut, *tooLarge);
    reply->deleteLater();
    done(r);
  });
  return pending;
}

bool waitUntil(const std::function<bool()>& finished, int timeoutMs) {
  if (finished()) return true;
  bool expired = false;
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, [&expired] { expired = true; });
  deadline.start(timeoutMs);
  while (!finished() && !expired) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return finished();
}

void installQtNetwork(Engine& e) {
  efile::Network& n = efile::network();
  n.https = std::make_shared<QtHttpsClient>([&e] { return efile::ServiceSettings::load(e).craCAFile; });
  n.waitUntil = waitUntil;
}

}  // namespace qbl::net
