// The Qt platform's passwords in a real keyring. Run by ctest on a private
// session bus with its own unlocked keyring daemon (keyring_session.sh sets
// QBL_TEST_KEYRING=1 when the daemon started), and once with the session bus
// out of reach (QBL_TEST_KEYRING=unreachable). The user's keyring is never
// reached: the tests skip in any other setting.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "efile/settings.h"
#include "platform/qt/qtplatform.h"

namespace qbl {
namespace {

const std::string kRefused = "The system keyring is not available; the password was not saved.";

// The platform with its alerts recorded instead of shown.
struct RecordingPlatform : QtPlatform {
  explicit RecordingPlatform(const QString& settingsFile) : QtPlatform(settingsFile) {
    keyringService = QStringLiteral("QuellbridgeLite-test");
  }
  std::vector<std::string> alerts;
  int alert(AlertButtons, const std::string& text, bool) override {
    alerts.push_back(text);
    return AnswerYes;
  }
};

// Files under `dir` (and its folders) whose bytes hold `secret`.
QStringList filesHolding(const QString& dir, const std::string& secret) {
  QStringList found;
  QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile f(it.next());
    if (f.open(QIODevice::ReadOnly) && f.readAll().contains(QByteArray::fromStdString(secret)))
      found << f.fileName();
  }
  return found;
}

// Where a settings fallback would write: this run's configuration folder.
QString configHome() { return qEnvironmentVariable("XDG_CONFIG_HOME"); }

TEST(Keyring, PasswordsRoundTripThroughTheKeyringAndNeverTheSettings) {
  if (qgetenv("QBL_TEST_KEYRING") != "1") GTEST_SKIP() << "no private keyring daemon could be started";
  QTemporaryDir dir;
  const QString settingsFile = dir.filePath(QStringLiteral("settings.ini"));
  // Blanks kept at both ends, letters outside ASCII.
  const std::string efilePassword = " Qb1 pässwort ";
  const std::string servicePassword = "Qb1TestPassw0rdForCRAServices017";

  {
    RecordingPlatform p(settingsFile);
    EXPECT_EQ(p.secret(efile::kEfilerPasswordSecret), std::nullopt);
    // The dialogs' road: the e-filer's dictionary to the settings, the password to the keyring.
    efile::EfilerInfo info;
    info.efilerNum = "X1234";
    info.password = efilePassword;
    EXPECT_TRUE(info.save(p));
    efile::ServiceSettings service = efile::ServiceSettings::load(p);
    service.timeServer1 = "127.0.0.1:3737";
    service.craServicePassword = servicePassword;
    EXPECT_TRUE(service.save(p));
    EXPECT_TRUE(p.alerts.empty());
  }
  {
    // A new run reads them from the keyring, not from memory.
    RecordingPlatform p(settingsFile);
    const efile::EfilerInfo info = efile::EfilerInfo::load(p);
    EXPECT_EQ(info.efilerNum, "X1234");
    EXPECT_EQ(info.password, efilePassword);
    EXPECT_EQ(p.secret(efile::kServicePasswordSecret), servicePassword);
    // An empty value deletes.
    EXPECT_TRUE(p.setSecret(efile::kEfilerPasswordSecret, ""));
    EXPECT_EQ(p.secret(efile::kEfilerPasswordSecret), std::nullopt);
  }
  {
    RecordingPlatform p(settingsFile);
    EXPECT_EQ(p.secret(efile::kEfilerPasswordSecret), std::nullopt);
    EXPECT_EQ(p.secret(efile::kServicePasswordSecret), servicePassword);
    EXPECT_TRUE(p.setSecret(efile::kServicePasswordSecret, ""));
    EXPECT_TRUE(p.alerts.empty());
  }
  RecordingPlatform p(settingsFile);
  EXPECT_EQ(p.secret(efile::kServicePasswordSecret), std::nullopt);

  QFile settings(settingsFile);
  ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
  const QByteArray bytes = settings.readAll();
  EXPECT_TRUE(bytes.contains("X1234"));  // the settings were written there
  EXPECT_FALSE(bytes.contains("pässwort"));
  EXPECT_FALSE(bytes.contains(QByteArray::fromStdString(servicePassword)));
  EXPECT_TRUE(filesHolding(dir.path(), servicePassword).isEmpty());
  if (!configHome().isEmpty()) {
    EXPECT_TRUE(filesHolding(configHome(), servicePassword).isEmpty());
  }
}

TEST(NoKeyring, APasswordIsRefusedWithAnAlertAndKeptNowhere) {
  if (qgetenv("QBL_TEST_KEYRING") != "unreachable") GTEST_SKIP() << "needs the session bus out of reach";
  QTemporaryDir dir;
  const QString settingsFile = dir.filePath(QStringLiteral("settings.ini"));
  const std::string password = "Qb1TestPassw0rdForCRAServices017";
  RecordingPlatform p(settingsFile);
  EXPECT_EQ(p.secret(efile::kServicePasswordSecret), std::nullopt);
  EXPECT_FALSE(p.setSecret(efile::kServicePasswordSecret, password));
  EXPECT_EQ(p.alerts, std::vector<std::string>{kRefused});
  // Not kept in memory as if stored either.
  EXPECT_EQ(p.secret(efile::kServicePasswordSecret), std::nullopt);
  // Saving an empty password back over one that could not be read deletes
  // nothing and says nothing: it was only shown as empty.
  EXPECT_FALSE(p.setSecret(efile::kServicePasswordSecret, ""));
  EXPECT_EQ(p.alerts.size(), 1u);

  // The setting's road: the other settings are stored, the password nowhere.
  efile::EfilerInfo info;
  info.efilerNum = "X1234";
  info.password = password;
  EXPECT_FALSE(info.save(p));
  EXPECT_EQ(p.alerts.size(), 2u);
  EXPECT_EQ(p.defaultDict(efile::kEfilerInfoKey)->at("efilerNum"), "X1234");
  EXPECT_TRUE(filesHolding(dir.path(), password).isEmpty());
  if (!configHome().isEmpty()) {
    EXPECT_TRUE(filesHolding(configHome(), password).isEmpty());
  }
}

}  // namespace
}  // namespace qbl

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // A settings fallback would land in this run's own folder, searched above.
  QTemporaryDir config;
  if (qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME")) qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
