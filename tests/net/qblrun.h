// Runs build/qbl as a child process on a script while this process keeps
// its event loop turning, so the stand-ins it talks to can answer.
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <string>

#include "net/https.h"

namespace qbl::test {

struct QblRun {
  int exitCode = -1;
  std::string out, err;
};

// `home`: HOME and the parent of QBL_USER_DIR ("user") of the run. The run
// may reach the network (QBL_NO_NETWORK is unset for it).
inline QblRun runQbl(const QString& scriptPath, const QString& home) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("QBL_NO_NETWORK"));
  env.insert(QStringLiteral("HOME"), home);
  env.insert(QStringLiteral("QBL_USER_DIR"), home + QStringLiteral("/user"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
  env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(home);
  p.start(QStringLiteral(QBL_PROGRAM), {scriptPath});
  QblRun r;
  if (!p.waitForStarted(30000)) return r;
  net::waitUntil([&p] { return p.state() == QProcess::NotRunning; }, 180000);
  if (p.state() != QProcess::NotRunning) {
    p.kill();
    p.waitForFinished(10000);
    return r;
  }
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput().toStdString();
  r.err = p.readAllStandardError().toStdString();
  return r;
}

}  // namespace qbl::test
