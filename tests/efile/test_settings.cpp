// The e-filer's, discounter's and service settings: what is stored where
// (passwords only in the keyring), their defaults and checks, the `setting`
// road, the renaming after a new file prefix and the request header values.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "efile/settings.h"
#include "engine/engine.h"
#include "platform/headless.h"

namespace qbl::efile {
namespace {

using Dict = std::map<std::string, std::string>;

// keys() drives both loops and member(key) is dereferenced unchecked, so each listed key must
// resolve to a field. A key added to a list is tested for emptiness by itself, but the sizes below
// then need changing too. The 21 include the password, which is why the stored dictionary
// elsewhere counts 20.
TEST(EfilerSettings, NothingStoredReadsEmpty) {
  HeadlessPlatform p;
  const EfilerInfo e = EfilerInfo::load(p);
  for (const char* key : EfilerInfo::keys()) EXPECT_EQ(*e.member(key), "") << key;
  const DiscounterInfo d = DiscounterInfo::load(p);
  for (const char* key : DiscounterInfo::keys()) EXPECT_EQ(*d.member(key), "") << key;
  EXPECT_EQ(EfilerInfo::keys().size(), 21u);
  EXPECT_EQ(DiscounterInfo::keys().size(), 7u);
}

// The password goes to the keyring alone; the dictionary holds the other 20
// keys, and every value comes back as typed (blanks kept).
TEST(EfilerSettings, PasswordOnlyInKeyringAndValuesUntrimmed) {
  HeadlessPlatform p;
  EfilerInfo e;
  e.firstName = " Ann ";
  e.efilerNum = "X1234";
  e.password = "  s3cret pw ";
  e.filePrefix = "AB";
  e.efilerFax = "4165550100";
  // Asserted rather than expected, because the at() lookups below throw when nothing was stored.
  ASSERT_TRUE(e.save(p));

  const Dict& stored = p.dicts.at("EfilerInfo");
  EXPECT_EQ(stored.size(), 20u);
  EXPECT_EQ(stored.count("password"), 0u);
  // Searching the values for a piece of the password also catches a copy saved under some other
  // key, which the count above would miss.
  for (const auto& [key, value] : stored) EXPECT_EQ(value.find("s3cret"), std::string::npos) << key;
  // The keyring entry has a capital P, unlike the field key "password". Changing either spelling
  // would lose touch with secrets already stored.
  EXPECT_EQ(p.secrets.at("EfilerInfo.Password"), "  s3cret pw ");

  const EfilerInfo back = EfilerInfo::load(p);
  EXPECT_EQ(back.firstName, " Ann ");
  EXPECT_EQ(back.password, "  s3cret pw ");
  EXPECT_EQ(back.efilerNum, "X1234");
  EXPECT_EQ(back.filePrefix, "AB");
  EXPECT_EQ(back.efilerFax, "4165550100");

  // An empty password removes the secret.
  e.password.clear();
  // The secret from the first save is still there, so this save has to delete it. Merely skipping
  // an empty password would leave the old one to come back on the next load.
  e.save(p);
  EXPECT_EQ(p.secrets.count("EfilerInfo.Password"), 0u);
}

// A password kept in clear by an older run is neither read nor kept.
TEST(EfilerSettings, ClearPasswordInDefaultsIgnoredAndDropped) {
  HeadlessPlatform p;
  // Written straight into the platform, since save() itself never produces a dictionary with this
  // key.
  p.dicts["EfilerInfo"] = {{"efilerNum", "X1"}, {"password", "old"}};
  EfilerInfo e = EfilerInfo::load(p);
  EXPECT_EQ(e.password, "");
  EXPECT_EQ(e.efilerNum, "X1");
  // save() has to replace the dictionary as a whole. Merging the 20 keys into what is stored would
  // leave the old password behind.
  e.save(p);
  EXPECT_EQ(p.dicts.at("EfilerInfo").count("password"), 0u);
}

// The field discounterTelephone is stored as "telephone". A save and load alone would pass with
// any key used on both sides, so the dictionary is inspected after a save and then filled by hand
// before a load.
TEST(DiscounterSettings, TelephoneUnderItsOwnKeyAndSevenKeys) {
  HeadlessPlatform p;
  DiscounterInfo d;
  d.discounterName = "Quick Cash";
  d.discounterTelephone = "9055550123";
  d.save(p);
  const Dict& stored = p.dicts.at("DiscounterInfo");
  EXPECT_EQ(stored.size(), 7u);
  EXPECT_EQ(stored.at("telephone"), "9055550123");
  EXPECT_EQ(stored.count("discounterTelephone"), 0u);

  p.dicts["DiscounterInfo"] = {{"telephone", "6135550000"}, {"discounterCode", "D42"}};
  const DiscounterInfo back = DiscounterInfo::load(p);
  EXPECT_EQ(back.discounterTelephone, "6135550000");
  EXPECT_EQ(back.discounterCode, "D42");
  EXPECT_EQ(back.discounterName, "");  // missing from the dictionary: empty
}

// The name is first and last name joined, with the business name used only when both are empty:
// "Lee Tax" loses to "Ann Lee" in the first row. The address skips empty parts without leaving
// stray blanks, except that a box or rural route brings one blank of its own, so two stand after
// "Box 77" and after "RR 3".
TEST(EfilerSettings, NameAndMailingAddress) {
  struct Row {
    const char* trace;
    EfilerInfo info;
    const char* name;
    const char* address;
  };
  // Fills a fresh EfilerInfo by field name, so a row states just the fields it is about and the
  // others stay empty.
  const auto make = [](auto fill) {
    EfilerInfo e;
    fill(e);
    return e;
  };
  const Row rows[] = {
      {"full",
       make([](EfilerInfo& e) {
         e.firstName = "Ann";
         e.lastName = "Lee";
         e.businessName = "Lee Tax";
         e.streetNo = "12";
         e.streetName = "King St";
         e.city = "Toronto";
         e.province = "ON";
         e.postalCode = "M5V 1A1";
       }),
       "Ann Lee", "12 King St Toronto ON M5V 1A1"},
      {"firm only, box, route and country",
       make([](EfilerInfo& e) {
         e.businessName = "Lee Tax";
         e.streetNo = "12";
         e.streetName = "King St";
         e.POBox = "77";
         e.RR = "3";
         e.city = "Perth";
         e.province = "ON";
         e.postalCode = "K7H 1A1";
         e.country = "Canada";
       }),
       "Lee Tax", "12 King St Box 77  RR 3  Perth ON K7H 1A1 Canada"},
      {"box alone: two blanks before the city",
       make([](EfilerInfo& e) {
         e.lastName = "Lee";
         e.POBox = "5";
         e.city = "Perth";
       }),
       "Lee", "Box 5  Perth"},
      {"nothing", EfilerInfo{}, "", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.trace);
    EXPECT_EQ(r.info.efilerName(), r.name);
    EXPECT_EQ(r.info.mailingAddress(), r.address);
  }
}

TEST(ServiceSettings, ProductionDefaultsAndStoredValues) {
  HeadlessPlatform p;
  ServiceSettings s = ServiceSettings::load(p);
  // With nothing stored, load() fills in the defaults itself, so callers see a usable address and
  // not an empty one. The CA file and the password have no default and stay empty.
  EXPECT_EQ(s.craServiceURL, ServiceSettings::kServiceURLDefault);
  EXPECT_EQ(s.craSignInURL, ServiceSettings::kSignInURLDefault);
  EXPECT_EQ(s.timeServer1, ServiceSettings::kTimeServer1Default);
  EXPECT_EQ(s.timeServer2, ServiceSettings::kTimeServer2Default);
  EXPECT_EQ(s.craCAFile, "");
  EXPECT_EQ(s.craServicePassword, "");
  for (const char* url : {ServiceSettings::kServiceURLDefault, ServiceSettings::kSignInURLDefault})
    EXPECT_EQ(checkSetting("craServiceURL", url), std::nullopt) << url;

  s.craServiceURL = "https://127.0.0.1:8443";
  s.timeServer2 = "127.0.0.1:3737";
  s.craServicePassword = "Qb1TestPassw0rdForCRAServices017";
  ASSERT_TRUE(s.save(p));
  // save() compares with the defaults: a changed address is stored as it is, an unchanged one as
  // empty text. The key still exists then, or at() would throw.
  EXPECT_EQ(p.texts.at("craServiceURL"), "https://127.0.0.1:8443");
  EXPECT_EQ(p.texts.at("timeServer1"), "");  // the production value stays a default
  EXPECT_EQ(p.texts.count("craServicePassword"), 0u);
  EXPECT_EQ(p.secrets.at("craServicePassword"), "Qb1TestPassw0rdForCRAServices017");
  const ServiceSettings back = ServiceSettings::load(p);
  EXPECT_EQ(back.craServiceURL, "https://127.0.0.1:8443");
  // The empty text stored for timeServer1 turns back into the default here, so a later change of
  // the built-in value would reach users who never set their own.
  EXPECT_EQ(back.timeServer1, ServiceSettings::kTimeServer1Default);
  EXPECT_EQ(back.timeServer2, "127.0.0.1:3737");
  EXPECT_EQ(back.craServicePassword, "Qb1TestPassw0rdForCRAServices017");
}

TEST(ServiceSettings, Checks) {
  struct Row {
    const char* key;
    const char* value;
    // No value means the setting is accepted; otherwise this is the exact message, which starts
    // with the refused key.
    std::optional<std::string> refusal;
  };
  const std::string url = "craServiceURL must be https://host[:port]";
  const std::string time = "timeServer1 must be host[:port]";
  const std::string pw = "craServicePassword must be 32 letters and digits";
  // The rows mark the edges of each rule. For an https address the scheme may be in capitals and a
  // lone final slash is allowed, but not a path, an empty host, or ports 0 and 65536. An empty
  // value passes for the address and the password, as it means "not set". The last password row
  // has the right length of 32 and fails on its "!" alone.
  const Row rows[] = {
      {"craServiceURL", "https://127.0.0.1:8443", std::nullopt},
      {"craServiceURL", "HTTPS://example.test/", std::nullopt},
      {"craServiceURL", "", std::nullopt},
      {"craServiceURL", "http://example.test", url},
      {"craServiceURL", "https://example.test/path", url},
      {"craServiceURL", "https://:8443", url},
      {"craServiceURL", "https://example.test:0", url},
      {"craServiceURL", "https://example.test:65536", url},
      {"craSignInURL", "ftp://example.test", "craSignInURL must be https://host[:port]"},
      {"timeServer1", "time.example.test", std::nullopt},
      {"timeServer1", "127.0.0.1:3737", std::nullopt},
      {"timeServer1", "a b", time},
      {"timeServer1", "host:", time},
      {"timeServer1", "host:x", time},
      {"craServicePassword", "Qb1TestPassw0rdForCRAServices017", std::nullopt},
      {"craServicePassword", "", std::nullopt},
      {"craServicePassword", "short", pw},
      {"craServicePassword", "Qb1TestPassw0rdForCRAServices01!", pw},
      // The e-filer's fields take any text, an empty EFILE number included.
      {"EfilerInfo.efilerNum", "", std::nullopt},
      {"EfilerInfo.efilerNum", "anything at all", std::nullopt},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.key) + " = \"" + r.value + "\"");
    EXPECT_EQ(checkSetting(r.key, r.value), r.refusal);
  }
}

TEST(SettingCommand, StoresAsTheDialogDoes) {
  HeadlessPlatform p;
  // The engine is given a pointer to p, so p is declared first and is destroyed after it.
  Engine e(EngineConfig{.platform = &p});
  EXPECT_TRUE(isSettingKey("EfilerInfo.efilerNum"));
  EXPECT_TRUE(isSettingKey("DiscounterInfo.telephone"));
  EXPECT_TRUE(isSettingKey("timeServer2"));
  // A dictionary name in front is not enough, the field must exist too; and a field without its
  // dictionary name, as in the next line, is no key either.
  EXPECT_FALSE(isSettingKey("EfilerInfo.nonsense"));
  EXPECT_FALSE(isSettingKey("efilerNum"));

  EXPECT_EQ(setSetting(e, "EfilerInfo.efilerNum", "X1234"), std::nullopt);
  EXPECT_EQ(setSetting(e, "EfilerInfo.firstName", "Ann"), std::nullopt);
  EXPECT_EQ(setSetting(e, "EfilerInfo.password", "pw 1"), std::nullopt);
  EXPECT_EQ(setSetting(e, "DiscounterInfo.telephone", "9055550123"), std::nullopt);
  // Each OK writes the dictionary whole.
  EXPECT_EQ(p.dicts.at("EfilerInfo").size(), 20u);
  // The number set by the first call must survive the two later ones. Each call writes the whole
  // dictionary, so it has to start from the stored values and change just one.
  EXPECT_EQ(p.dicts.at("EfilerInfo").at("efilerNum"), "X1234");
  EXPECT_EQ(p.dicts.at("EfilerInfo").at("firstName"), "Ann");
  EXPECT_EQ(p.secrets.at("EfilerInfo.Password"), "pw 1");
  EXPECT_EQ(p.dicts.at("DiscounterInfo").at("telephone"), "9055550123");

  EXPECT_EQ(setSetting(e, "craServiceURL", "http://127.0.0.1:8080"),
            std::optional<std::string>("craServiceURL must be https://host[:port]"));
  EXPECT_EQ(p.texts.count("craServiceURL"), 0u);  // refused: nothing stored
  EXPECT_EQ(setSetting(e, "craServicePassword", "Qb1TestPassw0rdForCRAServices017"), std::nullopt);
  EXPECT_EQ(p.secrets.at("craServicePassword"), "Qb1TestPassw0rdForCRAServices017");
}

// A name is changed only when it is still the automatic one for the old prefix, where an empty old
// prefix stands for "FilePrefix". No value means the file keeps its name: the prefix is unchanged
// or now empty, the user chose the name, or it carries a different prefix.
TEST(FilePrefix, NeverSavedReturnFollowsTheNewPrefix) {
  struct Row {
    const char* file;
    const char* oldPrefix;
    const char* newPrefix;
    std::optional<std::string> renamed;
  };
  const Row rows[] = {
      {"FilePrefix-0000.X17", "", "AB", "AB-0000.X17"},
      {"AB-0000.X17", "AB", "CD", "CD-0000.X17"},
      {"AB-0000.X17", "AB", "AB", std::nullopt},
      {"AB-0000.X17", "AB", "", std::nullopt},
      {"FilePrefix-0000.X17", "AB", "", std::nullopt},
      {"/home/u/Lee-2017.X17", "AB", "CD", std::nullopt},
      {"XY-0000.X17", "AB", "CD", std::nullopt},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.file) + " " + r.oldPrefix + " -> " + r.newPrefix);
    EXPECT_EQ(renamedForPrefix(r.file, r.oldPrefix, r.newPrefix), r.renamed);
  }
}

// Local time of a moment.
std::chrono::system_clock::time_point localTime(int y, int mo, int d, int h, int mi, int s) {
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0.
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  // Lets mktime find out whether daylight saving applies. A fixed 0 could move summer rows by an
  // hour, which is 36 steps of the counter.
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

// After "17" come a letter for the year (A for 2017, B for 2018), one for the month (A to L), a
// sign for the day and the seconds since midnight divided by 100. The day sign is the day less
// one, as 0 to 9 and then A to U: the 15th gives 14, so E. 14:30 is 52200 s, so 522, and the row
// reads 17BCE522.
TEST(DocumentControlNumber, DateLettersAndCounter) {
  struct Row {
    int y, mo, d, h, mi, s;
    const char* dcn;
  };
  const Row rows[] = {
      {2018, 3, 15, 14, 30, 0, "17BCE522"},  // 52200 s into the day
      {2018, 1, 1, 0, 0, 0, "17BA00"},
      {2018, 4, 10, 0, 1, 39, "17BD90"},   // day 10: 9; 99 s: still 0
      {2018, 4, 11, 0, 1, 40, "17BDA1"},   // day 11: A
      {2018, 12, 31, 23, 59, 59, "17BLU863"},
      {2017, 6, 30, 12, 0, 0, "17AFT432"},  // filed in the tax year itself
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.dcn);
    // Empty for each row, so that no earlier number pushes the counter up.
    std::string last;
    EXPECT_EQ(nextDocumentControlNumber(localTime(r.y, r.mo, r.d, r.h, r.mi, r.s), last), r.dcn);
    EXPECT_EQ(last, r.dcn);
  }
}

TEST(DocumentControlNumber, AlwaysAboveTheLastAsText) {
  std::string last;
  const auto at = localTime(2018, 3, 15, 14, 30, 0);
  EXPECT_EQ(nextDocumentControlNumber(at, last), "17BCE522");
  // 52250 s still gives 522, which is taken, so the counter goes one above the last.
  EXPECT_EQ(nextDocumentControlNumber(at + std::chrono::seconds(50), last), "17BCE523");
  // Within a day the counter rises as a number: after 17BCE999 comes 1000,
  // and many numbers in a row stay cheap.
  last = "17BCE999";
  EXPECT_EQ(nextDocumentControlNumber(localTime(2018, 3, 15, 0, 1, 40), last), "17BCE1000");
  // The clock says 522 each time, far below the last number, so each call adds one: 1000 + 5000 =
  // 6000.
  for (int i = 0; i < 5000; ++i) nextDocumentControlNumber(at, last);
  EXPECT_EQ(last, "17BCE6000");
  // A clock set back a day keeps the later day, so the number still rises.
  last = "17BCF500";
  // The clock gives day E, the last number has F. F is kept, and the clock's 522 is used as it is
  // above 500; below, 600 is already higher, so 601 follows.
  EXPECT_EQ(nextDocumentControlNumber(at, last), "17BCF522");
  last = "17BCF600";
  EXPECT_EQ(nextDocumentControlNumber(at, last), "17BCF601");
}

}  // namespace
}  // namespace qbl::efile
