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

// A single Ontario employee at a mailing address, T4 box 14 of 52,000,
// reviewed clean: the return
// the filing runs start from.
inline QString reviewedReturnScript(const QString& sin = QStringLiteral("046454286")) {
  return QStringLiteral(
             "set ID dec31_province ON\n"
             "set ID first_name Anne\n"
             "set ID last_name Tremblay\n"
             "set ID SIN %1\n"
             "set ID single X\n"
             "set ID DOB_year 1980\n"
             "set ID DOB_month 1\n"
             "set ID DOB_day 1\n"
             "answer yes\n"
             "set ID email_address anne@example.ca\n"
             "set ID email_confirm anne@example.ca\n"
             "set ID street 12 Elm St\n"
             "set ID city Ottawa\n"
             "set ID prov ON\n"
             "set ID postal_code K1A0B1\n"
             "set T1 foreign_property_no X\n"
             "set APPENDIX NoPriorYear X\n"
             "set S6 q1_no X\n"
             "set S6 q2_no X\n"
             "set S6 q3_no X\n"
             "add T4\n"
             "set T4#0 province ON\n"
             "set T4#0 box14 52000\n"
             "set T4#0 box16 2500\n"
             "add T183\n"
             "set T183 ENOA X\n"
             "set T183 efiler_num A1B2C\n"
             "review\n"
             "tick 1\n"
             "tick 2\n"
             "done\n")
      .arg(sin);
}

}  // namespace qbl::test
