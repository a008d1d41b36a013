#include "ui/interviewscheme.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "files/ownermode.h"

namespace qbl {

namespace {

const QString kHost = QStringLiteral("local");
const QString kFolder = QStringLiteral("Interview");

QByteArray mimeOf(const QString& file) {
  const QString ext = QFileInfo(file).suffix().toLower();
  if (ext == QLatin1String("htm") || ext == QLatin1String("html")) return "text/html";
  if (ext == QLatin1String("bmp")) return "image/bmp";
  if (ext == QLatin1String("png")) return "image/png";
  if (ext == QLatin1String("gif")) return "image/gif";
  if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return "image/jpeg";
  if (ext == QLatin1String("css")) return "text/css";
  if (ext == QLatin1String("js")) return "text/javascript";
  return "application/octet-stream";
}

}  // namespace

void registerInterviewScheme() {
  static bool done = false;
  if (done) return;
  done = true;
  QWebEngineUrlScheme scheme(kInterviewScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  // Pages of this scheme reach nothing outside it: no file: URLs, no web.
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme);
  QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl interviewPageUrl(const QString& page) {
  QUrl url;
  url.setScheme(QString::fromLatin1(kInterviewScheme));
  url.setHost(kHost);
  url.setPath(QLatin1Char('/') + kFolder + QLatin1Char('/') + page + QStringLiteral(".htm"));
  return url;
}

QString interviewPageName(const QUrl& url) {
  if (url.scheme() != QLatin1String(kInterviewScheme)) return {};
  const QStringList parts = url.path().split(QLatin1Char('/'));
  // The page's file sits directly in the folder.
  if (parts.size() < 2 || parts[parts.size() - 2] != kFolder) return {};
  const QString& file = parts.back();
  if (file.size() <= 4 || !file.endsWith(QLatin1String(".htm"))) return {};
  return file.chopped(4);
}

bool syncInterviewFolder(const QString& shipped, const QString& user) {
  const QDir from(shipped);
  if (!from.exists()) return false;
  // Part of the application data folder, which holds client data: the user's alone.
  bool ok = files::makeOwnFolderPrivate(user.toStdString());
  QDirIterator it(shipped, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString source = it.next();
    const QString rel = from.relativeFilePath(source);
    const QString target = QDir(user).filePath(rel);
    const QFileInfo have(target);
    if (have.exists() && have.lastModified() >= QFileInfo(source).lastModified()) continue;
    files::makeOwnerOnlyFolder(QFileInfo(target).absolutePath().toStdString());
    if (have.exists()) QFile::remove(target);
    if (!QFile::copy(source, target)) {
      ok = false;
      continue;
    }
    // The copy is ours to rewrite (and ours alone: a copy takes the shipped
    // file's mode), and it counts as new as the shipped file.
    QFile copy(target);
    copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (copy.open(QIODevice::ReadWrite)) {
      copy.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
      copy.close();
    }
  }
  return ok;
}

InterviewSchemeHandler::InterviewSchemeHandler(QString folder, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), folder_(std::move(folder)) {}

QString InterviewSchemeHandler::confinedFile(const QString& folder, const QUrl& url) {
  if (!url.isValid() || url.scheme() != QLatin1String(kInterviewScheme) || url.host() != kHost) return {};
  const QString path = url.path(QUrl::FullyDecoded);
  const QString prefix = QLatin1Char('/') + kFolder + QLatin1Char('/');
  if (!path.startsWith(prefix)) return {};
  const QString rel = path.mid(prefix.size());
  if (rel.isEmpty()) return {};
  for (const QString& part : rel.split(QLatin1Char('/'))) {
    if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) return {};
    if (part.contains(QLatin1Char('\\')) || part.contains(QLatin1Char(':')) || part.contains(QChar(0))) return {};
  }
  const QString root = QFileInfo(folder).canonicalFilePath();
  if (root.isEmpty()) return {};
  const QFileInfo file(QDir(root).filePath(rel));
  const QString real = file.canonicalFilePath();
  // A link inside the folder that points out of it is refused as well.
  if (real.isEmpty() || !file.isFile() || !real.startsWith(root + QLatin1Char('/'))) return {};
  return real;
}

void InterviewSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  const QUrl url = job->requestUrl();
  const QString page = interviewPageName(url);
  // Only a page directly in the folder is one of the interview's pages.
  if (!page.isEmpty() && beforeServe && url.path() == QLatin1Char('/') + kFolder + QLatin1Char('/') + page + QStringLiteral(".htm"))
    beforeServe(page);
  const QString file = confinedFile(folder_, url);
  if (file.isEmpty()) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) {
    job->fail(QWebEngineUrlRequestJob::RequestFailed);
    return;
  }
  auto* buffer = new QBuffer(job);
  buffer->setData(in.readAll());
  job->reply(mimeOf(file), buffer);
}

}  // namespace qbl
