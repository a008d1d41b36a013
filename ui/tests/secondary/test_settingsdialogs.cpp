// File > Efiler Info, Discounter Information and CRA Service
// Settings: OK stores what was typed (passwords to the keyring only), Cancel
// stores nothing, a refused service setting is named and nothing stored, and
// a new file prefix renames only a never-saved return.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "engine/fixture.h"
#include "files/workbook.h"
#include "platform/headless.h"
#include "platform/qt/qtplatform.h"
#include "ui/settingsdialogs.h"

namespace qbl {
namespace {

using Dict = std::map<std::string, std::string>;

// Replaces the whole text of the field found by key. The text is read as UTF-8 so that "Chloé"
// arrives intact. When there is no such field, the ASSERT ends only this helper and the test goes
// on.
void type(SettingsDialog& d, const char* key, const char* text) {
  QLineEdit* e = d.field(QString::fromLatin1(key));
  ASSERT_NE(e, nullptr) << key;
  e->setText(QString::fromUtf8(text));
}

// A missing field gives a marker text instead of a null dereference, so the comparison in the test
// fails with a readable value.
std::string shown(const SettingsDialog& d, const char* key) {
  const QLineEdit* e = d.field(QString::fromLatin1(key));
  return e ? e->text().toStdString() : "<no field>";
}

// Clicks OK; true when the dialog closed accepted.
bool ok(SettingsDialog& d) {
  // The spy counts only signals sent after it is attached, so it must come before the click. A
  // refused OK leaves the count at 0 and the dialog visible.
  QSignalSpy accepted(&d, &QDialog::accepted);
  d.okButton()->click();
  return accepted.size() == 1 && !d.isVisible();
}

// The Qt platform with the settings in an INI file and a keyring in memory.
struct FakeKeyringPlatform : QtPlatform {
  using QtPlatform::QtPlatform;
  // Kept apart from the INI file, so a test can tell which of the two places a password went to.
  std::map<std::string, std::string> keyring;
  std::optional<std::string> secret(const std::string& key) override {
    // An absent key gives nullopt, not an empty string, so "never stored" can be told from a
    // value.
    const auto it = keyring.find(key);
    return it == keyring.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  bool setSecret(const std::string& key, const std::string& value) override {
    // An empty value removes the entry, so after a cleared password secret() answers as if none
    // had ever been stored.
    if (value.empty())
      keyring.erase(key);
    else
      keyring[key] = value;
    return true;
  }
};

TEST(EfilerDialog, FirstRunIsEmptyAndOkStoresTheFieldsAsTypedWithThePasswordInTheKeyring) {
  HeadlessPlatform p;
  EfilerDialog d(p);
  // Walking the keys of EfilerInfo itself means that a key without a field in the dialog fails
  // here. The password is the one field whose text is hidden.
  for (const char* key : efile::EfilerInfo::keys()) {
    SCOPED_TRACE(key);
    ASSERT_NE(d.field(QString::fromLatin1(key)), nullptr);
    EXPECT_EQ(shown(d, key), "");
    EXPECT_EQ(d.field(QString::fromLatin1(key))->echoMode(),
              std::string_view(key) == "password" ? QLineEdit::Password : QLineEdit::Normal);
  }
  std::vector<std::pair<std::string, std::string>> prefixes;
  // Collects the old and new prefix from each OK, in order, to be compared as a whole at the end.
  d.saved = [&](const std::string& before, const std::string& after) { prefixes.emplace_back(before, after); };

  d.show();
  type(d, "RepID", "RP12345");
  type(d, "firstName", "Chloé");
  type(d, "lastName", "Tremblay ");
  type(d, "efilerNum", "X1234");
  type(d, "password", "  pw 1 ");
  type(d, "filePrefix", "AB");
  ASSERT_TRUE(ok(d));

  const Dict& stored = p.dicts.at("EfilerInfo");
  // The password is not in the dict, so the 20 entries are other keys. Empty ones are stored too,
  // as efilerFax below shows.
  EXPECT_EQ(stored.size(), 20u);
  EXPECT_EQ(stored.count("password"), 0u);
  EXPECT_EQ(stored.at("RepID"), "RP12345");
  EXPECT_EQ(stored.at("firstName"), "Chloé");
  EXPECT_EQ(stored.at("lastName"), "Tremblay ");  // untrimmed
  EXPECT_EQ(stored.at("efilerFax"), "");
  // Leading, inner and trailing spaces are part of the password and must reach the keyring
  // unchanged.
  EXPECT_EQ(p.secrets.at("EfilerInfo.Password"), "  pw 1 ");
  EXPECT_TRUE(p.alerts.empty());

  // Opened again with another prefix: the one stored before is handed on.
  d.show();
  type(d, "filePrefix", "CD");
  ASSERT_TRUE(ok(d));
  // On the first OK nothing was stored yet, so the old prefix is empty; on the second it is the AB
  // stored by the first.
  const std::vector<std::pair<std::string, std::string>> expected{{"", "AB"}, {"AB", "CD"}};
  EXPECT_EQ(prefixes, expected);
  EXPECT_EQ(p.dicts.at("EfilerInfo").at("filePrefix"), "CD");
}

TEST(EfilerDialog, CancelStoresNothingAndTheTypedTextStaysUntilARestart) {
  HeadlessPlatform p;
  p.dicts["EfilerInfo"] = {{"efilerNum", "X1234"}, {"filePrefix", "AB"}};
  p.secrets["EfilerInfo.Password"] = "old pw";
  // Copies of both stores are taken so that the check after Cancel covers whatever they hold, not
  // just the two keys typed into.
  const auto dictBefore = p.dicts;
  const auto secretsBefore = p.secrets;

  EfilerDialog d(p);
  // The stored values are in the fields as soon as the dialog is built, before show().
  EXPECT_EQ(shown(d, "efilerNum"), "X1234");
  EXPECT_EQ(shown(d, "password"), "old pw");
  d.show();
  type(d, "efilerNum", "X9999");
  type(d, "password", "new pw");
  QSignalSpy rejected(&d, &QDialog::rejected);
  d.cancelButton()->click();
  EXPECT_EQ(rejected.size(), 1);
  EXPECT_EQ(p.dicts, dictBefore);
  EXPECT_EQ(p.secrets, secretsBefore);

  d.show();  // the same run
  // show() does not load the fields again, so the cancelled text is still there although it was
  // not stored.
  EXPECT_EQ(shown(d, "efilerNum"), "X9999");
  EXPECT_EQ(shown(d, "password"), "new pw");
  // A second dialog over the same platform stands for the next start: it reads the stores again
  // and so shows the old values.
  EfilerDialog restarted(p);
  EXPECT_EQ(shown(restarted, "efilerNum"), "X1234");
  EXPECT_EQ(shown(restarted, "password"), "old pw");
}

TEST(DiscounterDialog, OkStoresTheSevenKeysWithTheTelephoneUnderItsOwn) {
  HeadlessPlatform p;
  DiscounterDialog d(p);
  d.show();
  // The struct member is discounterTelephone, but the field and the stored key are telephone.
  // load() at the end of the test must bring the two together again.
  ASSERT_EQ(d.field(QStringLiteral("discounterTelephone")), nullptr);
  type(d, "discounterName", "Quick Cash");
  type(d, "discounterCode", "D1234");
  type(d, "telephone", "9055550123");
  ASSERT_TRUE(ok(d));
  // The whole dict is compared, so a missing empty entry fails just as an extra key does.
  const Dict expected{{"discounterName", "Quick Cash"}, {"discounterCode", "D1234"}, {"mailingAddress1", ""},
                      {"mailingAddress2", ""},          {"mailingAddress3", ""},     {"proprietorName", ""},
                      {"telephone", "9055550123"}};
  EXPECT_EQ(p.dicts.at("DiscounterInfo"), expected);
  EXPECT_EQ(efile::DiscounterInfo::load(p).discounterTelephone, "9055550123");
  EXPECT_TRUE(p.secrets.empty());
}

TEST(ServiceSettingsDialog, ARefusedValueIsNamedAndNothingIsStored) {
  struct Case {
    const char* key;
    const char* value;
    const char* message;
  };
  // One broken rule per row: http instead of https, a path after the port, a port above 65535, and
  // a password of 5 characters where 32 are needed.
  const Case cases[] = {
      {"craServiceURL", "http://127.0.0.1:8443", "craServiceURL must be https://host[:port]"},
      {"craSignInURL", "https://127.0.0.1:8443/signin", "craSignInURL must be https://host[:port]"},
      {"timeServer2", "127.0.0.1:70000", "timeServer2 must be host[:port]"},
      {"craServicePassword", "short", "craServicePassword must be 32 letters and digits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // A new platform for each case keeps the alert count at one and makes the empty stores speak
    // for this case alone.
    HeadlessPlatform p;
    ServiceSettingsDialog d(p);
    d.show();
    type(d, "timeServer1", "127.0.0.1:3737");  // a good one before it is not stored either
    type(d, c.key, c.value);
    d.okButton()->click();
    EXPECT_TRUE(d.isVisible());
    ASSERT_EQ(p.alerts.size(), 1u);
    EXPECT_EQ(p.alerts[0], c.message);
    EXPECT_TRUE(p.refusals[0]);
    // The good timeServer1 is missing too, so the values are checked together before the first one
    // is stored.
    EXPECT_TRUE(p.texts.empty());
    EXPECT_TRUE(p.secrets.empty());
  }
}

TEST(ServiceSettingsDialog, OkStoresTheAddressesTheChosenCAFileAndThePasswordInTheKeyring) {
  HeadlessPlatform p;
  ServiceSettingsDialog d(p);
  // The production values show until changed.
  EXPECT_EQ(shown(d, "craServiceURL"), efile::ServiceSettings::kServiceURLDefault);
  EXPECT_EQ(shown(d, "timeServer2"), efile::ServiceSettings::kTimeServer2Default);
  EXPECT_EQ(d.field(QStringLiteral("craServicePassword"))->echoMode(), QLineEdit::Password);
  d.show();
  // The spaces around the address are gone when it is stored, unlike those in the Efiler name and
  // password, which are kept.
  type(d, "craServiceURL", " https://127.0.0.1:8443 ");
  type(d, "timeServer1", "127.0.0.1:3737");
  // Exactly 32 letters and digits, the form that the refusal message asks for.
  type(d, "craServicePassword", "Qb1TestPassw0rdForCRAServices017");
  // The panel's answer has to be waiting before the button is clicked. The space in the path shows
  // that it comes through whole.
  p.answerPanel(std::string("/srv/test ca/ca.pem"));
  d.chooseCAButton()->click();
  EXPECT_EQ(shown(d, "craCAFile"), "/srv/test ca/ca.pem");
  ASSERT_TRUE(ok(d));

  EXPECT_EQ(p.texts.at("craServiceURL"), "https://127.0.0.1:8443");
  EXPECT_EQ(p.texts.at("timeServer1"), "127.0.0.1:3737");
  EXPECT_EQ(p.texts.at("timeServer2"), "");  // the production value follows the program
  EXPECT_EQ(p.texts.at("craCAFile"), "/srv/test ca/ca.pem");
  EXPECT_EQ(p.texts.count("craServicePassword"), 0u);
  EXPECT_EQ(p.secrets.at("craServicePassword"), "Qb1TestPassw0rdForCRAServices017");
  const efile::ServiceSettings back = efile::ServiceSettings::load(p);
  EXPECT_EQ(back.craServiceURL, "https://127.0.0.1:8443");
  // timeServer2 was stored as an empty text, and load() turns that back into the default. A
  // default that changes later is thus picked up without touching the settings.
  EXPECT_EQ(back.timeServer2, efile::ServiceSettings::kTimeServer2Default);
}

TEST(SettingsDialogs, PasswordsNeverLandInTheSettingsFile) {
  QTemporaryDir dir;
  const QString settingsFile = dir.filePath(QStringLiteral("settings.ini"));
  FakeKeyringPlatform p(settingsFile);
  EfilerDialog efiler(p);
  efiler.show();
  type(efiler, "efilerNum", "X1234");
  type(efiler, "password", "EfilePw-7731");
  ASSERT_TRUE(ok(efiler));
  ServiceSettingsDialog service(p);
  service.show();
  type(service, "timeServer1", "127.0.0.1:3737");
  type(service, "craServicePassword", "Qb1TestPassw0rdForCRAServices017");
  ASSERT_TRUE(ok(service));

  EXPECT_EQ(p.keyring.at("EfilerInfo.Password"), "EfilePw-7731");
  EXPECT_EQ(p.keyring.at("craServicePassword"), "Qb1TestPassw0rdForCRAServices017");
  QFile f(settingsFile);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The raw bytes are searched rather than read back by key, so a password stored under another
  // name would be found too.
  const QByteArray bytes = f.readAll();
  // The values that belong in the file are looked for first; without them the two absences below
  // would also pass on an empty file.
  EXPECT_TRUE(bytes.contains("X1234"));
  EXPECT_TRUE(bytes.contains("127.0.0.1:3737"));
  EXPECT_FALSE(bytes.contains("EfilePw-7731"));
  EXPECT_FALSE(bytes.contains("Qb1TestPassw0rdForCRAServices017"));
}

TEST(SettingsDialogs, AClearPasswordLeftInTheSettingsFileIsDropped) {
  QTemporaryDir dir;
  const QString settingsFile = dir.filePath(QStringLiteral("settings.ini"));
  {
    // The plain platform writes both passwords as ordinary settings, one inside a dict and one as
    // a text. The scope ends it before another platform opens the same file.
    QtPlatform older(settingsFile);
    older.setDefaultDict("EfilerInfo", {{"efilerNum", "X1234"}, {"password", "OldClear-pw"}});
    older.setDefaultText("craServicePassword", "OldServiceClear");
  }
  {
    FakeKeyringPlatform p(settingsFile);
    dropClearPasswords(p);
    // Only the password entry leaves the dict; the efilerNum beside it must stay.
    EXPECT_EQ(p.defaultDict("EfilerInfo"), (Dict{{"efilerNum", "X1234"}}));
    EXPECT_TRUE(p.keyring.empty());  // dropped, not moved
  }
  QFile f(settingsFile);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.contains("X1234"));
  EXPECT_FALSE(bytes.contains("OldClear-pw"));
  EXPECT_FALSE(bytes.contains("OldServiceClear"));
}

TEST(SettingsDialogs, ANewFilePrefixRenamesOnlyANeverSavedReturn) {
  struct Case {
    const char* name;
    const char* before;
    const char* after;
    const char* expected;  // the open return's name afterwards
  };
  // A name follows when it starts with the old prefix or with FilePrefix: AB-0000.X17 with AB>CD
  // becomes CD-0000.X17, and so does FilePrefix-0000.X17 although the old prefix is AB. A name
  // with a folder, as in the last row, stays as it is.
  const Case cases[] = {
      {"FilePrefix-0000.X17", "", "AB", "AB-0000.X17"},
      {"AB-0000.X17", "AB", "CD", "CD-0000.X17"},
      {"FilePrefix-0000.X17", "AB", "CD", "CD-0000.X17"},
      {"AB-0000.X17", "AB", "", "AB-0000.X17"},                 // an empty prefix renames nothing
      {"XY-0000.X17", "AB", "CD", "XY-0000.X17"},               // another prefix's name
      {"/home/p/Returns/Smith.X17", "AB", "CD", "/home/p/Returns/Smith.X17"},
  };
  qbl::testing::FixtureEngine fx;
  // One book serves all the cases, so changeFileName() sets the starting name anew each time
  // round.
  files::WorkBook book(*fx);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + std::string(" ") + c.before + ">" + c.after);
    book.changeFileName(c.name);
    const bool renamed = followFilePrefix(book, c.before, c.after);
    // The result must be true exactly when the name changed, so it is worked out from the row
    // instead of having a column of its own.
    EXPECT_EQ(renamed, std::string(c.name) != c.expected);
    EXPECT_EQ(book.taxFileName, c.expected);
    EXPECT_EQ(book.windowTitle, std::string("Quellbridge Lite 2017 - ") + c.expected);
    EXPECT_EQ(book.filePrefix, c.after);  // new returns take it
  }
}

}  // namespace
}  // namespace qbl
