// The Qt platform's passwords in a real keyring. Run by ctest on a private
// session bus with its own unlocked keyring daemon (keyring_session.sh sets
// QBL_TEST_KEYRING=1 when the daemon started), and once with the session bus
// out of reach (QBL_TEST_KEYRING=unreachable). The user's keyring is never
// reached: the tests skip in any other setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "efile/actions.h"
#include "efile/reply.h"
#include "efile/sending.h"
#include "efile/settings.h"
#include "efile/transport.h"
#include "net/https.h"
#include "platform/qt/qtplatform.h"
#include "tests/efile/document_fixture.h"
#include "tests/peers/filingpeer.h"
#include "ui/settingsdialogs.h"

namespace qbl {
namespace {

const std::string kRefused =
    "The system keyring is not available; the password was not saved. It is kept for this session only: enter it "
    "again after the program is restarted.";

// The platform with its alerts recorded instead of shown.
struct RecordingPlatform : QtPlatform {
  explicit RecordingPlatform(const QString& settingsFile) : QtPlatform(settingsFile) {
    keyringService = QStringLiteral("QuellbridgeLite-test");
  }
  std::vector<std::string> alerts;
  std::function<void()> onAlert;
  int alert(AlertButtons, const std::string& text, bool) override {
    alerts.push_back(text);
    if (onAlert) onAlert();
    return AnswerYes;
  }
};

const QString kInTheKeyring = QStringLiteral("The password is kept in the system keyring, not with the other settings.");
const QString kUntilQuit = QStringLiteral(
    "The system keyring is not available: the password is kept only until the program quits,\n"
    "in no file. Enter it again after the program is restarted.");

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

// The settings dialogs say where the password is: in the keyring.
TEST(Keyring, TheSettingsSayThePasswordIsInTheKeyring) {
  if (qgetenv("QBL_TEST_KEYRING") != "1") GTEST_SKIP() << "no private keyring daemon could be started";
  QTemporaryDir dir;
  RecordingPlatform p(dir.filePath(QStringLiteral("settings.ini")));
  EfilerDialog efiler(p);
  efiler.show();
  ASSERT_NE(efiler.keyringNote(), nullptr);
  EXPECT_EQ(efiler.keyringNote()->text(), kInTheKeyring);
  QTest::keyClicks(efiler.field(QStringLiteral("password")), QStringLiteral("Qb1KeyringNotePw"));
  QTest::mouseClick(efiler.okButton(), Qt::LeftButton);
  EXPECT_TRUE(p.alerts.empty());
  efiler.show();
  EXPECT_EQ(efiler.keyringNote()->text(), kInTheKeyring);
  ServiceSettingsDialog service(p);
  service.show();
  EXPECT_EQ(service.keyringNote()->text(), kInTheKeyring);
  EXPECT_TRUE(p.setSecret(efile::kEfilerPasswordSecret, ""));
}

TEST(NoKeyring, APasswordIsKeptForTheSessionInMemoryOnlyAndToldOnce) {
  if (qgetenv("QBL_TEST_KEYRING") != "unreachable") GTEST_SKIP() << "needs the session bus out of reach";
  QTemporaryDir dir;
  const QString settingsFile = dir.filePath(QStringLiteral("settings.ini"));
  const std::string password = "Qb1TestPassw0rdForCRAServices017";
  {
    RecordingPlatform p(settingsFile);
    EXPECT_EQ(p.secret(efile::kServicePasswordSecret), std::nullopt);
    // Saving an empty password over one that could not be read deletes
    // nothing and says nothing: it was only shown as empty.
    EXPECT_FALSE(p.setSecret(efile::kServicePasswordSecret, ""));
    EXPECT_TRUE(p.alerts.empty());
    EXPECT_FALSE(p.setSecret(efile::kServicePasswordSecret, password));
    EXPECT_EQ(p.alerts, std::vector<std::string>{kRefused});
    // Not stored, but this run reads it.
    EXPECT_EQ(p.secret(efile::kServicePasswordSecret), password);

    // The setting's road: the other settings are stored, the password kept
    // in memory, and nothing said again.
    efile::EfilerInfo info;
    info.efilerNum = "X1234";
    info.password = password;
    EXPECT_FALSE(info.save(p));
    EXPECT_EQ(p.alerts.size(), 1u);
    EXPECT_EQ(p.defaultDict(efile::kEfilerInfoKey)->at("efilerNum"), "X1234");
    EXPECT_EQ(efile::EfilerInfo::load(p).password, password);
    // An empty one takes it out of memory.
    EXPECT_TRUE(p.setSecret(efile::kServicePasswordSecret, ""));
    EXPECT_EQ(p.secret(efile::kServicePasswordSecret), std::nullopt);
    EXPECT_TRUE(filesHolding(dir.path(), password).isEmpty());
    if (!configHome().isEmpty()) {
      EXPECT_TRUE(filesHolding(configHome(), password).isEmpty());
    }
  }
  // The next run has none: the preparer enters it again.
  RecordingPlatform next(settingsFile);
  EXPECT_EQ(efile::EfilerInfo::load(next).password, "");
  EXPECT_EQ(efile::EfilerInfo::load(next).efilerNum, "X1234");
}

// Without a keyring the settings dialogs never say the password is in it:
// from the opening, under the alert that tells it, and when opened again.
TEST(NoKeyring, TheSettingsSayThePasswordIsKeptUntilTheProgramQuits) {
  if (qgetenv("QBL_TEST_KEYRING") != "unreachable") GTEST_SKIP() << "needs the session bus out of reach";
  QTemporaryDir dir;
  RecordingPlatform p(dir.filePath(QStringLiteral("settings.ini")));
  EfilerDialog efiler(p);
  efiler.show();
  ASSERT_NE(efiler.keyringNote(), nullptr);
  EXPECT_EQ(efiler.keyringNote()->text(), kUntilQuit);
  QString underTheAlert;
  p.onAlert = [&] { underTheAlert = efiler.keyringNote()->text(); };
  QTest::keyClicks(efiler.field(QStringLiteral("password")), QStringLiteral("Zq7NoteSessionPw"));
  QTest::mouseClick(efiler.okButton(), Qt::LeftButton);
  EXPECT_EQ(p.alerts, std::vector<std::string>{kRefused});
  EXPECT_EQ(underTheAlert, kUntilQuit);
  efiler.show();
  EXPECT_EQ(efiler.keyringNote()->text(), kUntilQuit);
  ServiceSettingsDialog service(p);
  service.show();
  EXPECT_EQ(service.keyringNote()->text(), kUntilQuit);
}

// Without a keyring, the password typed in File > Efiler Info files the
// return at the filing stand-in in the same run, and lands in no file.
TEST(NoKeyring, APasswordTypedInTheSettingsFilesInTheSameSession) {
  if (qgetenv("QBL_TEST_KEYRING") != "unreachable") GTEST_SKIP() << "needs the session bus out of reach";
  const std::string password = "Zq7SessionOnlyEfilePw";
  QTemporaryDir dir;
  RecordingPlatform p(dir.filePath(QStringLiteral("settings.ini")));
  peers::FilingPeer peer;
  ASSERT_TRUE(peer.start());
  Engine e(EngineConfig{.dataDir = efile::test::builtDataDir(),
                        .platform = &p,
                        .clock = [] { return efile::test::localTime(2018, 3, 20, 10, 0); }});
  e.startUp();
  e.initDone = true;
  auto enter = [&e](const char* form, const char* field, const char* text) {
    FieldData* f = e.findField(field, form, 0);
    ASSERT_NE(f, nullptr) << field;
    ASSERT_TRUE(e.enterValue(*f, text).accepted) << field;
  };
  const std::pair<const char*, const char*> identification[] = {
      {"dec31_province", "ON"}, {"first_name", "Anne"}, {"last_name", "Tremblay"}, {"SIN", "046454286"},
      {"single", "X"},          {"DOB_year", "1980"},   {"DOB_month", "1"},       {"DOB_day", "1"},
      {"street", "12 Elm St"},  {"city", "Ottawa"},     {"prov", "ON"},           {"postal_code", "K1A0B1"}};
  for (const auto& [field, text] : identification) enter("ID", field, text);
  e.current().addForm("T4");
  enter("T4", "province", "ON");
  enter("T4", "box14", "52000");
  e.current().returnReviewed = true;
  e.current().reviewDone = true;

  // Typed into the e-filer's settings and OK pressed.
  EfilerDialog settings(p);
  settings.show();
  QTest::keyClicks(settings.field(QStringLiteral("efilerNum")), QStringLiteral("A1B2C"));
  QTest::keyClicks(settings.field(QStringLiteral("password")), QString::fromStdString(password));
  QTest::mouseClick(settings.okButton(), Qt::LeftButton);
  EXPECT_EQ(p.alerts, std::vector<std::string>{kRefused});
  ASSERT_FALSE(efile::setSetting(e, "craServiceURL", peer.origin().toStdString()));
  ASSERT_FALSE(efile::setSetting(e, "craCAFile", peers::TlsPeer::caFile().toStdString()));

  net::installQtNetwork(e);
  efile::EfileActions actions(e);
  efile::FilingSender sender(e);
  sender.userDir = dir.filePath(QStringLiteral("user")).toStdString();
  sender.save = [&e] { return e.saved = true; };
  sender.showResult = [](const efile::FilingReply&) {};
  efile::connectSender(actions, sender);
  p.alerts.clear();
  actions.output_netfileXML(2);  // the question is answered Yes
  ASSERT_TRUE(efile::network().waitUntil([&] { return !sender.busy(); }, 30000));
  efile::network() = {};

  EXPECT_EQ(std::find(p.alerts.begin(), p.alerts.end(), std::string(efile::kNoEfilerInfo)), p.alerts.end());
  ASSERT_EQ(peer.tls().requests().size(), 1u);
  EXPECT_NE(peer.tls().requests()[0].body.toStdString().find(">" + password + "<"), std::string::npos);
  EXPECT_TRUE(sender.receivedOK());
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
