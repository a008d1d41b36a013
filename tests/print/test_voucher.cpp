/*
 * Checks that voucher print positions load, take entries, save and turn into style text. The tests
 * work on a fresh HeadlessPlatform, whose dictionary T7DRASetup is the only state passed from one
 * VoucherSetup to another. loadValues has to come first, because a new object holds empty strings.
 * takeEntry then changes one position in memory, saveValues writes the set to the dictionary, and
 * styleFor reads the current values.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/headless.h"
#include "print/voucher.h"

namespace qbl::print {
namespace {

// Nine blocks with a left and a top each give 18 entries. The map sorts by key, so its order says
// nothing about the indexes takeEntry uses: there, 4 is address left and 5 is address top.
const std::map<std::string, std::string> kDefaults = {
    {"firstName_left", "108"}, {"firstName_top", "428"},  {"lastName_left", "108"},   {"lastName_top", "452"},
    {"address_left", "108"},   {"address_top", "476"},    {"POBox_left", "108"},      {"POBox_top", "500"},
    {"city_left", "108"},      {"city_top", "524"},       {"prov_left", "262"},       {"prov_top", "524"},
    {"postalCode_left", "314"}, {"postalCode_top", "524"}, {"SIN_left", "410"},       {"SIN_top", "428"},
    {"amount_left", "410"},    {"amount_top", "524"},
};

// Two indexes sharing a key would collapse into one entry here, so comparing the result with
// kDefaults also shows that the keys are distinct.
std::map<std::string, std::string> valuesOf(const VoucherSetup& s) {
  std::map<std::string, std::string> m;
  for (int i = 0; i < kVoucherValueCount; ++i) m[std::string(voucherValueKey(i))] = s.value(i);
  return m;
}

TEST(VoucherSetup, FirstStartTakesTheDefaultsAndStoresNothingUntilSaved) {
  HeadlessPlatform p;
  VoucherSetup s;
  EXPECT_EQ(s.value("SIN_left"), "");
  s.loadValues(p);
  EXPECT_EQ(valuesOf(s), kDefaults);
  EXPECT_TRUE(p.dicts.empty());

  s.saveValues(p);
  // The count is asserted first because at() on the next line throws when the dictionary is
  // missing.
  ASSERT_EQ(p.dicts.count("T7DRASetup"), 1u);
  EXPECT_EQ(p.dicts.at("T7DRASetup"), kDefaults);
}

TEST(VoucherSetup, SavedValuesComeBackOnTheNextStart) {
  HeadlessPlatform p;
  VoucherSetup s;
  s.loadValues(p);
  ASSERT_TRUE(s.takeEntry(0, "120"));   // first name left
  ASSERT_TRUE(s.takeEntry(17, "540"));  // amount top
  s.saveValues(p);

  // A second object has no memory of the entries, so 120 and 540 can only have come through the
  // dictionary.
  VoucherSetup next;
  next.loadValues(p);
  EXPECT_EQ(next.value("firstName_left"), "120");
  EXPECT_EQ(next.value("amount_top"), "540");
  EXPECT_EQ(next.value("SIN_left"), "410");
  // Still 18: saving replaces the two changed entries and adds no keys.
  EXPECT_EQ(p.dicts.at("T7DRASetup").size(), 18u);
}

TEST(VoucherSetup, AStoredEntryThatIsNotAPositionOnThePageTakesItsDefault) {
  // A stored value must be plain digits within the page: up to 612 for a left and 792 for a top,
  // limits included. Leading zeros are dropped, so 0150 loads as 150.
  const struct {
    const char* key;
    const char* stored;  // nullptr: the key is missing
    const char* loaded;
  } cases[] = {
      {"firstName_left", "150", "150"},
      {"firstName_left", "0", "0"},
      {"firstName_left", "0150", "150"},
      {"firstName_left", "612", "612"},
      {"firstName_left", "613", "108"},
      {"amount_top", "792", "792"},
      {"amount_top", "793", "524"},
      {"amount_top", "99999999999999999999", "524"},
      {"SIN_top", "", "428"},
      {"SIN_top", "-20", "428"},
      {"SIN_top", "12.5", "428"},
      {"SIN_top", " 12", "428"},
      {"SIN_top", "12pt", "428"},
      {"SIN_top", "1e2", "428"},
      {"prov_left", "0;color:red", "262"},
      {"prov_left", "\"><script>", "262"},
      {"prov_left", nullptr, "262"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " stored " + (c.stored ? '"' + std::string(c.stored) + '"' : "missing"));
    HeadlessPlatform p;
    auto dict = kDefaults;
    // 510 differs from the default 500, so a load that reset the whole set over one bad entry
    // would show.
    dict["POBox_top"] = "510";  // a good neighbour keeps its own value
    if (c.stored)
      dict[c.key] = c.stored;
    else
      dict.erase(c.key);
    p.dicts["T7DRASetup"] = dict;
    VoucherSetup s;
    s.loadValues(p);
    EXPECT_EQ(s.value(c.key), c.loaded);
    EXPECT_EQ(s.value("POBox_top"), "510");
    EXPECT_EQ(p.dicts.at("T7DRASetup"), dict);  // loading writes nothing back
  }
}

// Typed entries are read more loosely than stored ones: the sign and the fraction are dropped and
// an empty entry means 0. The limit applies after that, so 612.9 is taken as 612 while -613 is
// refused.
TEST(VoucherSetup, AnEntryStoresTheAbsoluteWholeNumberOrIsIgnored) {
  const struct {
    const char* entry;
    bool taken;
    const char* value;  // of address left, which was 108
  } cases[] = {
      {"250", true, "250"},   {"-20", true, "20"},  {"12.7", true, "12"},  {"-12.7", true, "12"},
      {"", true, "0"},        {"0", true, "0"},     {"612", true, "612"},  {"612.9", true, "612"},
      {"613", false, "108"},  {"-613", false, "108"}, {"abc", false, "108"}, {"12pt", false, "108"},
      {"1,200", false, "108"}, {"1e9", false, "108"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE('"' + std::string(c.entry) + '"');
    HeadlessPlatform p;
    VoucherSetup s;
    // Reloading for each row puts address left back to 108, the value a refused entry must leave
    // in place.
    s.loadValues(p);
    EXPECT_EQ(s.takeEntry(4, c.entry), c.taken);
    EXPECT_EQ(s.value("address_left"), c.value);
    EXPECT_EQ(s.value("address_top"), "476");
  }
  // Tops reach further down the page than lefts reach across it.
  HeadlessPlatform p;
  VoucherSetup s;
  s.loadValues(p);
  EXPECT_TRUE(s.takeEntry(5, "700"));
  EXPECT_EQ(s.value("address_top"), "700");
}

TEST(VoucherSetup, ReadersGetTheStyleOfEachPositionBlock) {
  HeadlessPlatform p;
  VoucherSetup s;
  s.loadValues(p);
  // 300 replaces the default 314, so the postal code row below shows that styles follow the
  // current values.
  ASSERT_TRUE(s.takeEntry(12, "300"));  // postal code left
  const struct {
    const char* id;
    const char* style;  // nullptr: not a position block
  } cases[] = {
      {"pos_first_name", ";left:108pt;top:428pt"},  {"pos_last_name", ";left:108pt;top:452pt"},
      {"pos_address", ";left:108pt;top:476pt"},     {"pos_POBox", ";left:108pt;top:500pt"},
      {"pos_city", ";left:108pt;top:524pt"},        {"pos_prov", ";left:262pt;top:524pt"},
      {"pos_postal_code", ";left:300pt;top:524pt"}, {"pos_SIN", ";left:410pt;top:428pt"},
      {"pos_amount", ";left:410pt;top:524pt"},      {"pos_", nullptr},
      {"pos_sin", nullptr},                         {"first_name", nullptr},
      {"pos_first_name2", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // Ids match whole and by case: pos_sin and pos_first_name2 get no style.
    const auto style = s.styleFor(c.id);
    if (c.style)
      EXPECT_EQ(style, c.style);
    else
      EXPECT_EQ(style, std::nullopt);
  }
}

}  // namespace
}  // namespace qbl::print
