// The interview pages reach the web view through a scheme of our own: the
// handler serves the user's writable copy of the shipped "Interview/" folder
// and lets the interview rewrite a dynamic page just before it is read.
#pragma once

#include <functional>

#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

namespace qbl {

// "qblinterview://local/Interview/I1mn1.htm": the folder's name stays in the
// path, so a page's relative links ("images/back.bmp") resolve inside it.
inline constexpr char kInterviewScheme[] = "qblinterview";

// Must run before the application object is made (the web engine reads its
// schemes once).
void registerInterviewScheme();

QUrl interviewPageUrl(const QString& page);
// The page an interview URL names ("I1mn1" for ".../Interview/I1mn1.htm");
// empty for anything else.
QString interviewPageName(const QUrl& url);

// The user's copy of the shipped interview folder: every shipped file that
// is missing there or newer than the user's is copied over. Answers whether
// the whole folder could be copied.
bool syncInterviewFolder(const QString& shipped, const QString& user);

class InterviewSchemeHandler : public QWebEngineUrlSchemeHandler {
  Q_OBJECT
 public:
  InterviewSchemeHandler(QString folder, QObject* parent = nullptr);

  // Called with the page name before a page file is read (the dynamic pages
  // are rewritten there).
  std::function<void(const QString& page)> beforeServe;

  const QString& folder() const { return folder_; }

  // The file a URL of the scheme names inside `folder`; empty for a path
  // that leaves it (absolute parts, "..", another host) or names no file.
  static QString confinedFile(const QString& folder, const QUrl& url);

  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  QString folder_;
};

}  // namespace qbl
