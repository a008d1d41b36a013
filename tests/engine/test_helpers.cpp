// The small helpers: alerts, the other return, interview flags by name, the
// browser, the return folders and the multiple-jurisdiction tests.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/fixture.h"
#include "platform/headless.h"

namespace qbl {
namespace {

using testing::configOf;

using testing::FixtureEngine;

// ---- alerts

TEST(HelpersAlerts, QuestionsAnswerByTheButtonPressed) {
  // The value 2 stands for no scripted answer, and both questions then return 0, the same as for
  // No. Cancel is told apart by getMsgBox1 alone, which returns -1, while getMsgBox returns 0 for
  // it.
  const struct {
    int scripted;  // 2: nothing scripted
    int yesNo;
    int yesNoCancel;
  } cases[] = {{AnswerYes, 1, 1}, {AnswerNo, 0, 0}, {AnswerCancel, 0, -1}, {2, 0, 0}};
  for (const auto& c : cases) {
    FixtureEngine fx;
    if (c.scripted != 2) fx.platform.answer(c.scripted);
    EXPECT_EQ(fx->getMsgBox("Delete it?"), c.yesNo) << c.scripted;
    if (c.scripted != 2) fx.platform.answer(c.scripted);
    EXPECT_EQ(fx->getMsgBox1("Save it?"), c.yesNoCancel) << c.scripted;
    EXPECT_EQ(fx.platform.alertButtons,
              (std::vector<AlertButtons>{AlertButtons::YesNo, AlertButtons::YesNoCancel}));
  }
}

TEST(HelpersAlerts, ADoubledPercentShowsAsOneAndALonePercentStaysAsTyped) {
  FixtureEngine fx;
  fx->MsgBox("Rate 15%% of the amount");
  fx->setMsgBox("At most 100%%.");
  fx->getMsgBox("Keep 5%% %d?");
  fx->getMsgBox1("50% %s");
  // A pair "%%" shrinks to one sign, and "%d" or "%s" comes through unchanged although no argument
  // goes with it. Message text may therefore contain a lone percent sign without being read as a
  // format.
  EXPECT_EQ(fx.platform.alerts,
            (std::vector<std::string>{"Rate 15% of the amount", "At most 100%.", "Keep 5% %d?", "50% %s"}));
  EXPECT_EQ(fx.platform.alertButtons[0], AlertButtons::Ok);
  EXPECT_EQ(fx.platform.alertButtons[1], AlertButtons::Ok);
}

TEST(HelpersAlerts, TheRefusalAlertPutsTheFocusBackAndNamesTheImportedField) {
  FixtureEngine fx;
  fx->setMsgBox("Invalid amount.");
  EXPECT_EQ(fx.platform.focusEditorCalls, 1);
  EXPECT_EQ(fx.platform.refusals, std::vector<bool>{true});
  // From here on refusals carry the name of the imported field and a blank line before the
  // message. lastRefusal keeps the same full text as the alert.
  fx->importing = true;
  fx->importField = "line101";
  fx->setMsgBox("Invalid amount.");
  EXPECT_EQ(fx.platform.alerts.back(), "Field validation error: line101\n\nInvalid amount.");
  EXPECT_EQ(fx->lastRefusal, "Field validation error: line101\n\nInvalid amount.");
  // Other alerts are not refusals and leave the focus alone.
  fx->MsgBox("Saved.");
  // importing is still true and importField still set, yet MsgBox shows its text bare. The prefix
  // belongs to setMsgBox, and so does the focus change: the count of 2 comes from its two calls.
  EXPECT_EQ(fx.platform.alerts.back(), "Saved.");
  EXPECT_FALSE(fx.platform.refusals.back());
  EXPECT_EQ(fx.platform.focusEditorCalls, 2);
}

// ---- the other return

TEST(HelpersReturns, SpouseAndSavedTaxpayer) {
  // The spouse index is the other one of 0 and 1, whatever taxpayerNumber says. The saved taxpayer
  // is that same index with two returns, but -1 with a single one, so it must be checked before it
  // is used as an index.
  const struct {
    int number, current, spouse, saved;
  } cases[] = {{1, 0, 1, -1}, {1, 1, 0, -1}, {2, 0, 1, 1}, {2, 1, 0, 0}};
  for (const auto& c : cases) {
    FixtureEngine fx;
    fx->taxpayerNumber = c.number;
    fx->currTaxpayer = c.current;
    EXPECT_EQ(fx->getSpouse(), c.spouse) << c.number << "/" << c.current;
    EXPECT_EQ(fx->getSavedTaxpayer(), c.saved) << c.number << "/" << c.current;
  }
}

// ---- interview flags by name

struct FlagEngine : FixtureEngine {
  // Builds the same chain under "Rental" in both returns: Rental_property, then Rental_cca, then
  // Rental_cca_class. addChild() returns the new node, so the chained calls go one level deeper
  // each time and the last topic lies on the fourth level.
  FlagEngine(int number, int current) {
    engine->taxpayerNumber = number;
    engine->currTaxpayer = current;
    for (int r = 0; r < 2; ++r) {
      InterviewFlags& rental = *engine->tp(r).interviewFlagsTree.child("Rental");
      rental.addChild("Rental_property").addChild("Rental_cca").addChild("Rental_cca_class");
    }
  }
  // The lookup result is dereferenced unchecked, so use it just for names known to be within reach
  // of the search.
  InterviewFlags& node(int ret, std::string_view name) { return *engine->tp(ret).interviewFlags(name); }
};

TEST(HelpersFlags, GetFlagReadsTheReturnTheSuffixNames) {
  // No suffix reads the current return, "_1" the taxpayer's and "_2" the spouse's. With "_3" the
  // getters read the current return, unlike setFlag, which can write to both.
  const struct {
    const char* name;
    int number;
    int current;
    bool expected;  // taxpayer's flag set, spouse's not; then the reverse
    bool reversed;
  } cases[] = {
      {"Rental", 1, 0, true, false},   {"Rental", 2, 1, false, true},  {"Rental_1", 2, 1, true, false},
      {"Rental_1", 1, 0, true, false}, {"Rental_2", 2, 0, false, true}, {"Rental_2", 1, 0, false, false},
      {"Rental_2", 1, 1, false, false},  // single return: the spouse's tree is not looked at
      {"Rental_3", 2, 0, true, false}, {"Rental_3", 2, 1, false, true},
  };
  for (const auto& c : cases) {
    // The first pass sets the topic on return 0 alone, the second on return 1 alone. The pair of
    // answers thus shows which tree was read, and false in both passes means neither, as for
    // "Rental_2" on a single return.
    for (const bool reverse : {false, true}) {
      FlagEngine fx(c.number, c.current);
      fx.node(reverse ? 1 : 0, "Rental").flag = true;
      fx.node(reverse ? 1 : 0, "Rental").disabled = true;
      const bool want = reverse ? c.reversed : c.expected;
      EXPECT_EQ(fx->getFlag(c.name), want) << c.name << " number " << c.number << " current " << c.current;
      EXPECT_EQ(fx->getDisabled(c.name), want) << c.name;
    }
  }
}

TEST(HelpersFlags, SetFlagSetsTheReturnsTheSuffixNames) {
  // "_3" writes to both returns when there are two. On a single return it writes to the taxpayer's
  // tree, even in the last row, where the current index is 1.
  const struct {
    const char* name;
    int number;
    int current;
    bool taxpayer;
    bool spouse;
  } cases[] = {
      {"Rental", 1, 0, true, false},   {"Rental", 2, 1, false, true},  {"Rental_1", 2, 1, true, false},
      {"Rental_2", 1, 0, false, true},  // set whatever taxpayerNumber says
      {"Rental_2", 2, 0, false, true}, {"Rental_3", 2, 1, true, true},  {"Rental_3", 1, 0, true, false},
      {"Rental_3", 1, 1, true, false},
  };
  for (const auto& c : cases) {
    FlagEngine fx(c.number, c.current);
    fx->setFlag(c.name, true);
    EXPECT_EQ(fx.node(0, "Rental").flag, c.taxpayer) << c.name << " number " << c.number << " current " << c.current;
    EXPECT_EQ(fx.node(1, "Rental").flag, c.spouse) << c.name << " number " << c.number << " current " << c.current;
    EXPECT_TRUE(fx.platform.alerts.empty());
  }
}

TEST(HelpersFlags, ABadSuffixIsReportedAndChangesNothing) {
  // An underscore second to last marks a suffix, and the character after it must be 1, 2 or 3.
  // "Rental__" fails because its last character is an underscore too.
  for (const char* name : {"Rental_x", "Rental_0", "Rental_4", "Rental__"}) {
    FlagEngine fx(2, 0);
    // The flag starts as true so that a setFlag(name, false) that went through by mistake would
    // show.
    fx.node(0, "Rental").flag = true;
    EXPECT_FALSE(fx->getFlag(name)) << name;
    EXPECT_FALSE(fx->getDisabled(name)) << name;
    fx->setFlag(name, false);
    EXPECT_TRUE(fx.node(0, "Rental").flag) << name;
    const std::string alert = std::string("wrong flage name : ") + name;
    // One alert each comes from getFlag, getDisabled and setFlag, and the text repeats the name
    // with its suffix.
    EXPECT_EQ(fx.platform.alerts, (std::vector<std::string>{alert, alert, alert}));
  }
}

TEST(HelpersFlags, NamesWithoutASuffixAndNamesNotInTheTree) {
  FlagEngine fx(1, 0);
  fx->setFlag("spouse_together", true);  // "_" not second-to-last: no suffix
  EXPECT_TRUE(fx.node(0, "spouse_together").flag);
  EXPECT_TRUE(fx->getFlag("spouse_together"));
  // An unknown topic is passed over silently: nothing is stored, reading it gives false, and no
  // alert appears. A mistyped topic name therefore goes unnoticed, unlike a bad suffix.
  fx->setFlag("no_such_topic", true);
  EXPECT_FALSE(fx->getFlag("no_such_topic"));
  EXPECT_FALSE(fx->getFlag("no_such_topic_1"));
  EXPECT_TRUE(fx.platform.alerts.empty());
}

TEST(HelpersFlags, ClearingATopicClearsEveryTopicBelowItAndSettingItBackDoesNot) {
  FlagEngine fx(1, 0);
  for (const char* n : {"Rental", "Rental_property", "Rental_cca"}) fx->setFlag(n, true);
  fx.node(0, "Rental_cca").children[0]->flag = true;  // fourth level, below the search depth
  // Clearing follows the child links and not the name lookup, so it also reaches the fourth level,
  // which the lookup cannot find. The old values below are lost, and setting "Rental" again brings
  // back that one flag.
  fx->setFlag("Rental", false);
  for (const char* n : {"Rental", "Rental_property", "Rental_cca"}) EXPECT_FALSE(fx.node(0, n).flag) << n;
  EXPECT_FALSE(fx.node(0, "Rental_cca").children[0]->flag);
  fx->setFlag("Rental", true);
  EXPECT_TRUE(fx.node(0, "Rental").flag);
  EXPECT_FALSE(fx.node(0, "Rental_property").flag);
  // Setting a topic leaves its children as they are.
  fx->setFlag("Rental_cca", true);
  fx->setFlag("Rental_property", true);
  EXPECT_TRUE(fx.node(0, "Rental_cca").flag);
  // Called directly, setFlagChild() clears Rental_cca, which was set just above and lies below the
  // named topic.
  fx->setFlagChild(0, "Rental_property", false);
  EXPECT_FALSE(fx.node(0, "Rental_cca").flag);
}

// ---- the browser

TEST(HelpersOpenUrl, OnlyBrowserAndMailSchemesReachThePlatformAndTheUrlIsHandedOverAsIs) {
  // In these rows http, https, mailto and file addresses pass. A bare path, a command line and an
  // empty text have no scheme and stop in the engine.
  const struct {
    const char* url;
    bool handed;
  } cases[] = {
      {"https://www.canada.ca/en/revenue-agency.html", true},
      {"http://example.com/a?b=c", true},
      {"mailto:support@example.com", true},
      {"file:///opt/quellbridge/config/checkVersion.htm", true},
      {"https://example.com/?q=a'b;touch /tmp/x'", true},  // quotes stay data, no shell sees them
      {"javascript:alert(1)", false},
      {"data:text/html,<b>x</b>", false},
      {"ftp://example.com/", false},
      {"/Applications/Safari.app", false},
      {"open -a Safari 'x'", false},
      {"", false},
  };
  for (const auto& c : cases) {
    FixtureEngine fx;
    fx->openURL(c.url);
    // The whole list is compared, so an accepted address must arrive exactly once and character
    // for character, and a refused one must leave the list empty.
    EXPECT_EQ(fx.platform.openedUrls, c.handed ? std::vector<std::string>{c.url} : std::vector<std::string>{})
        << c.url;
    EXPECT_TRUE(fx.platform.refusedUrls.empty()) << "the engine itself refuses " << c.url;
  }
}

// ---- return folders

TEST(HelpersFolders, ReturnFoldersLieInTheDocumentsFolderAndAreNotCreated) {
  const std::filesystem::path docs = std::filesystem::temp_directory_path() / "qbl_docs_not_created";
  // Removes a folder left by an earlier run, which would otherwise make the last check fail.
  std::filesystem::remove_all(docs);
  HeadlessPlatform platform;
  EngineConfig config = configOf("", platform);
  config.documentsDir = docs.string();
  Engine e(config);
  EXPECT_EQ(e.getReturnFolder(), (docs / "QuellbridgeLite 2017").string());
  EXPECT_EQ(e.getReturnFolderPrior(), (docs / "QuellbridgeLite 2016").string());
  // The two getters just put the path together. Code that writes into these folders cannot count
  // on them being there.
  EXPECT_FALSE(std::filesystem::exists(docs));
}

TEST(HelpersFolders, TodayIsTheCalendarDateOfTheEngineClock) {
  using namespace std::chrono;
  // Noon UTC: the same calendar day in every time zone of the country.
  const struct {
    sys_days day;
    const char* text;
  } cases[] = {{2018y / April / 30, "2018-04-30"}, {2017y / December / 31, "2017-12-31"},
               {2018y / January / 1, "2018-01-01"}};
  for (const auto& c : cases) {
    HeadlessPlatform platform;
    EngineConfig config = configOf("", platform);
    // The lambda holds the loop's case by reference, which is valid because the engine using it
    // ends within the same pass.
    config.clock = [&] { return system_clock::time_point(c.day) + 12h; };
    Engine e(config);
    EXPECT_EQ(e.todayText(), c.text);
  }
}

// ---- jurisdictions

TEST(HelpersJurisdictions, LineFromProvNamesTheT2203Line) {
  // Codes must match exactly: lower case, a trailing blank or an extra letter gives an empty text.
  // "MJ" has no line of its own and gives an empty text too, while "NR" does have one.
  const struct {
    const char* code;
    const char* line;
  } cases[] = {
      {"NL", "line5210"}, {"PE", "line5211"}, {"NS", "line5212"}, {"NB", "line5213"}, {"QC", "line5214"},
      {"ON", "line5215"}, {"MB", "line5216"}, {"SK", "line5217"}, {"AB", "line5218"}, {"BC", "line5219"},
      {"NT", "line5220"}, {"YT", "line5221"}, {"NR", "line5222"}, {"NU", "line5223"}, {"on", ""},
      {"ON ", ""},        {"", ""},           {"ONT", ""},        {"MJ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Engine::lineFromProv(c.code), c.line) << '"' << c.code << '"';
}

// A business statement: its group and the postal code of the business.
class Statement : public FormData {
 public:
  using FormData::FormData;
  static constexpr FieldDef kFields[] = {
      {"netfile", FT_TEXT, "Business group", "", 1},
      {"postal_code", FT_TEXT, "Postal code", "", 1},
  };
  // The span points into a static table, so it stays valid after the copy that returned it is
  // gone.
  std::span<const FieldDef> fieldTable() const override { return kFields; }
};

// Makes plain Statement copies under whatever name the factory gives the form, so one class serves
// three statements.
class StatementForm : public FormBase {
 public:
  using FormBase::FormBase;
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<Statement>(*this); }
};

// Replaces three forms with the small statement above and leaves the rest to the fixture's
// factory, so ID and T2203 behave as in the other tests.
std::unique_ptr<FormBase> statementForms(Taxpayer& t, std::string_view name) {
  // "T776" is a rental statement: not one of the self-employment statements.
  if (name == "T2125" || name == "T1163" || name == "T776") return std::make_unique<StatementForm>(t, std::string(name));
  return testing::makeFixtureForm(t, name);
}

// Alberta postal codes start with T, Ontario's with K, L, M, N or P.
bool testPostalProvince(std::string_view postal3, std::string_view province) {
  // The first character is read below, and that is undefined on an empty view, so this test has to
  // come first.
  if (postal3.empty()) return false;
  if (province == "AB") return postal3[0] == 'T';
  if (province == "ON") return std::string_view("KLMNP").find(postal3[0]) != std::string_view::npos;
  return false;
}

class HelpersSelfEmployProvince : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = postalCodeProvinceFound;
    postalCodeProvinceFound = testPostalProvince;
    e.startUp();
    e.initDone = true;
  }
  void TearDown() override { postalCodeProvinceFound = saved; }
  // A multiple-jurisdiction return with an Alberta business on T2125.
  void albertaBusiness(int ret = 0) {
    // Meets the conditions one by one: the province of self-employment is MJ, T2203 allocates
    // income to Alberta, the statement is in business group 1, and its postal code starts with T.
    e.setFieldValue("MJ", "self_employ_province", "ID", 0, ret);
    e.setFieldValue("12000", "column2_AB", "T2203", 0, ret);
    e.setFieldValue("1", "netfile", "T2125", 0, ret);
    e.setFieldValue("T2P 1J9", "postal_code", "T2125", 0, ret);
  }

  bool (*saved)(std::string_view, std::string_view) = nullptr;
  HeadlessPlatform platform;
  // platform has to be declared before the engine: members are initialised in that order, and the
  // engine's configuration takes the platform.
  Engine e{configOf(QBL_TEST_DATA_DIR, platform, statementForms)};
};

TEST_F(HelpersSelfEmployProvince, AllFourConditionsMustHold) {
  // Apart from the first row, a row breaks one condition or asks for another code; a null field
  // means nothing is changed. With "M5V 3L9" the postal code fits ON, but the allocation is in
  // AB's column, so neither code holds.
  const struct {
    const char* what;
    const char* field;
    const char* form;
    const char* value;
    const char* code;
    bool expected;
  } cases[] = {
      {"all hold", nullptr, nullptr, nullptr, "AB", true},
      {"NR never", nullptr, nullptr, nullptr, "NR", false},
      {"other group", "netfile", "T2125", "2", "AB", false},
      {"no group", "netfile", "T2125", "", "AB", false},
      {"no postal code", "postal_code", "T2125", "", "AB", false},
      {"not MJ", "self_employ_province", "ID", "AB", "AB", false},
      {"no allocation", "column2_AB", "T2203", "", "AB", false},
      {"postal code elsewhere", "postal_code", "T2125", "M5V 3L9", "AB", false},
      {"no allocation to ON", "postal_code", "T2125", "M5V 3L9", "ON", false},
      {"unknown code", nullptr, nullptr, nullptr, "XX", false},
  };
  for (const auto& c : cases) {
    albertaBusiness();
    if (c.field) e.setFieldValue(c.value, c.field, c.form, 0);
    EXPECT_EQ(e.if_self_employ_province(c.code), c.expected) << c.what;
    // Gives the next row a new return, on which albertaBusiness() enters its four values again.
    e.newReturn();
  }
}

TEST_F(HelpersSelfEmployProvince, AnyCopyOfAnySelfEmploymentStatementOfTheCurrentReturnCounts) {
  albertaBusiness();
  // Takes the first copy out of the group, so that the true result further down can come from copy
  // 1 alone.
  e.setFieldValue("2", "netfile", "T2125", 0);
  EXPECT_FALSE(e.if_self_employ_province("AB"));
  // A second T2125 copy in the business group.
  formlist& list = e.tp(0).formList;
  list.setFormUsed(list.find("T2125"), true);
  e.tp(0).addForm("T2125");
  e.setFieldValue("1", "netfile", "T2125", 1);
  e.setFieldValue("T5J 0N3", "postal_code", "T2125", 1);
  EXPECT_TRUE(e.if_self_employ_province("AB"));
  // Now neither T2125 copy counts, which leaves the rental statement to be tested by itself and
  // then T1163 by itself.
  e.setFieldValue("2", "netfile", "T2125", 1);
  // A fishing statement counts too; a rental statement does not.
  e.setFieldValue("1", "netfile", "T776", 0);
  e.setFieldValue("T5J 0N3", "postal_code", "T776", 0);
  EXPECT_FALSE(e.if_self_employ_province("AB"));
  e.setFieldValue("1", "netfile", "T1163", 0);
  e.setFieldValue("T5J 0N3", "postal_code", "T1163", 0);
  EXPECT_TRUE(e.if_self_employ_province("AB"));
}

TEST_F(HelpersSelfEmployProvince, OnlyTheCurrentReturnIsLookedAt) {
  albertaBusiness(1);
  // The business lies on return 1 while return 0 is current. Changing currTaxpayer alone turns the
  // answer to true, with no field touched.
  EXPECT_FALSE(e.if_self_employ_province("AB"));
  e.currTaxpayer = 1;
  EXPECT_TRUE(e.if_self_employ_province("AB"));
}

TEST_F(HelpersSelfEmployProvince, WithoutThePostalCodeTableNothingCounts) {
  albertaBusiness();
  // The four field conditions still hold here, so false comes from the null pointer: the engine
  // must check it before calling. TearDown() restores the saved function afterwards.
  postalCodeProvinceFound = nullptr;
  EXPECT_FALSE(e.if_self_employ_province("AB"));
}

}  // namespace
}  // namespace qbl
