// Desktop integration: the shipped application entry is valid, and the
// install script registers it and the ".X17" file type for the user alone
// (here in a folder of the test's own, never the real user's).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString kData = QStringLiteral(QBL_SOURCE_DATA_DIR);

QString readText(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

struct Outcome {
  int exitCode = -1;
  QString output;
};

Outcome run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env = {}) {
  QProcess p;
  if (!env.isEmpty()) p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, arguments);
  Outcome r;
  if (!p.waitForFinished(60000)) return r;
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.output = QString::fromUtf8(p.readAll());
  return r;
}

TEST(Desktop, TheShippedEntryIsValidAndOpensReturnFiles) {
  const QString entry = kData + QStringLiteral("/desktop/quellbridgelite.desktop");
  const QString text = readText(entry);
  ASSERT_FALSE(text.isEmpty());
  // The desktop hands the chosen file to the program, which opens it.
  EXPECT_TRUE(text.contains(QStringLiteral("\nExec=quellbridgelite %f\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("\nMimeType=application/x-quellbridge-return-2017;\n")));
  EXPECT_TRUE(readText(kData + QStringLiteral("/desktop/quellbridgelite.xml"))
                  .contains(QStringLiteral("<mime-type type=\"application/x-quellbridge-return-2017\">")));

  const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
  if (validate.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed (scripts/install-deps)";
  const Outcome r = run(validate, {entry});
  EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
  EXPECT_TRUE(r.output.trimmed().isEmpty()) << r.output.toStdString();
}

TEST(Desktop, TheInstallScriptRegistersTheProgramForTheUserOnly) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A stand-in for the program: the entry must name it by its full path.
  const QString program = dir.filePath(QStringLiteral("bin/quellbridgelite"));
  ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("bin"))));
  {
    QFile f(program);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
  }
  ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

  const QString share = dir.filePath(QStringLiteral("share"));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_DATA_HOME"), share);
  env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
  const QString script = kData + QStringLiteral("/../scripts/install-desktop");
  const Outcome r = run(script, {program}, env);
  ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();

  const QString installed = share + QStringLiteral("/applications/quellbridgelite.desktop");
  EXPECT_TRUE(readText(installed).contains(QStringLiteral("\nExec=\"") + program + QStringLiteral("\" %f\n")))
      << readText(installed).toStdString();
  EXPECT_TRUE(QFileInfo(share + QStringLiteral("/mime/packages/quellbridgelite.xml")).isFile());
  EXPECT_TRUE(QFileInfo(share + QStringLiteral("/icons/hicolor/scalable/apps/quellbridgelite.svg")).isFile());
  EXPECT_FALSE(QFileInfo(dir.filePath(QStringLiteral("home"))).exists()) << "nothing outside XDG_DATA_HOME";

  // With the desktop's tools present, ".X17" (any case) now maps to the type.
  if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
    EXPECT_TRUE(readText(share + QStringLiteral("/mime/globs2"))
                    .contains(QStringLiteral("application/x-quellbridge-return-2017:*.x17")));
  if (!QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty()) {
    const Outcome v = run(QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")), {installed});
    EXPECT_EQ(v.exitCode, 0) << v.output.toStdString();
  }

  // A program that is not there is refused, and nothing is written.
  const QString elsewhere = dir.filePath(QStringLiteral("other"));
  env.insert(QStringLiteral("XDG_DATA_HOME"), elsewhere);
  const Outcome missing = run(script, {dir.filePath(QStringLiteral("nothing"))}, env);
  EXPECT_NE(missing.exitCode, 0);
  EXPECT_FALSE(QFileInfo(elsewhere).exists());
}

}  // namespace
