// The forms around electronic filing (T183, T1013, T1132, RC71, RC72, PAD)
// on a real engine over the shipped data: their fields, what they start
// from (the return and the settings), the document control number, the
// entry rules, the exclusive choices and which of them the print runs take.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "efile/settings.h"
#include "engine/engine.h"
#include "engine/taxpayer.h"
#include "forms/formkit.h"
#include "platform/headless.h"

namespace qbl {
namespace {

// Turns a wall-clock time into a time point. std::tm counts years from 1900 and months from 0, so
// 2018 and 3 become 118 and 2. The -1 lets mktime work out daylight saving for that date, so the
// hour given is the local hour in any time zone.
std::chrono::system_clock::time_point localTime(int y, int mo, int d, int h, int mi, int s) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

// Runs the forms on a real engine with invented settings and a fixed clock. Tests type through
// enter, which obeys the entry rules, or store through put, which skips them, and read back with
// text, num and printNum. The values below are for the first return unless a test passes another.
class AdminForms : public ::testing::Test {
 protected:
  // The engine is declared last and so destroyed first: it holds a pointer to the platform, and
  // its clock reads now through the fixture.
  HeadlessPlatform platform;
  // A fixed time makes the document control numbers repeatable, so the tests can compare them as
  // whole strings.
  std::chrono::system_clock::time_point now = localTime(2018, 3, 15, 14, 30, 0);
  std::unique_ptr<Engine> e;

  // The settings must be in place before fresh(), since forms copy them when they start. POBox, RR
  // and country are left empty so that the joined addresses are first tested without them.
  void SetUp() override {
    platform.dicts["EfilerInfo"] = {{"RepID", "RP1234"},        {"firstName", "Ann"},       {"lastName", "Lee"},
                                    {"groupID", "GR77"},         {"groupName", "Lee Group"}, {"BN", "123456789"},
                                    {"businessName", "Lee Tax"}, {"streetNo", "12"},         {"streetName", "King St"},
                                    {"POBox", ""},               {"RR", ""},                 {"city", "Toronto"},
                                    {"province", "ON"},          {"postalCode", "M5V 1A1"},  {"country", ""},
                                    {"efilerNum", "X1234"},      {"filePrefix", "AB"},       {"efilerTelephone", "4165550199"},
                                    {"efilerExt", "12"},         {"efilerFax", "4165550100"}};
    // The password is kept among the secrets, not in the dictionary; the request header test
    // expects it back from here.
    platform.secrets["EfilerInfo.Password"] = "pw";
    platform.dicts["DiscounterInfo"] = {{"discounterName", "Quick Cash"},  {"discounterCode", "D42"},
                                        {"mailingAddress1", "1 Main St"},  {"mailingAddress2", "Suite 2"},
                                        {"mailingAddress3", "Oshawa ON"},  {"proprietorName", "Pat Quick"},
                                        {"telephone", "9055550123"}};
    fresh();
  }

  // A new engine as at the end of start-up, numbering from scratch.
  void fresh() {
    // A test that changes settings calls this again to see them, because copies already started
    // keep the old ones.
    e.reset();
    // The last number lives outside the engine, so a new engine alone would not restart it.
    // Without this, the numbers a test expects would depend on which tests ran before it.
    efile::lastDocumentControlNumber().clear();
    platform.alerts.clear();
    // The clock returns now as it stands at each call, not a value copied when the engine is
    // built.
    e = std::make_unique<Engine>(
        EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform, .clock = [this] { return now; }});
    e->startUp();
    e->initDone = true;
  }

  // Looks only at the first copy of a form. A missing field is reported as a failure and returned
  // as null, which the helpers below check before using it.
  FieldData* fieldOf(std::string_view form, std::string_view field, int ret = 0) {
    FieldData* f = e->findField(field, form, 0, ret);
    if (!f) ADD_FAILURE() << "form " << form << " has no field " << field;
    return f;
  }
  // Returns the refusal, or "" when the entry was accepted. A refusal without a message becomes
  // "(refused)", so that it cannot be taken for acceptance.
  std::string type(std::string_view form, std::string_view field, std::string_view text) {
    FieldData* f = fieldOf(form, field);
    if (!f) return "(no field)";
    const EntryResult r = e->enterValue(*f, text);
    return r.accepted ? std::string() : r.message.empty() ? std::string("(refused)") : r.message;
  }
  void enter(std::string_view form, std::string_view field, std::string_view text) {
    EXPECT_EQ(type(form, field, text), "") << form << " " << field << " \"" << text << "\"";
  }
  void put(std::string_view form, std::string_view field, std::string_view text) {
    if (FieldData* f = fieldOf(form, field)) f->setFieldValue(text);
  }
  // A missing field also reads as "", but fieldOf has by then failed the test, so an expected ""
  // cannot hide a wrong name.
  std::string text(std::string_view form, std::string_view field, int ret = 0) {
    const FieldData* f = fieldOf(form, field, ret);
    return f ? f->value : std::string();
  }
  double num(std::string_view form, std::string_view field) { return e->getNum(field, form, 0, 0); }
  // Switches the form on as the form list does: computed from its sources.
  void use(const std::string& form) {
    // The form has to be in use before it can be computed. RC72FromRC71 calls this after filling
    // ID and RC71, so that the form starts from those entries.
    e->tp(0).addForm(form);
    e->calExternal(form, 0);
  }
  // The tests read 0 as taken by the print runs and -1 as left out. The form and its first copy
  // must exist, as neither is checked here.
  int printNum(std::string_view form) { return e->tp(0).form(form)->copy(0)->printNum(); }
};

// Each form holds the fields the filing, printing and review read, with
// their types, and the T183 and T1013 their CRA numbers.
TEST_F(AdminForms, FieldsAndNumbers) {
  // An empty number means that the form number is not compared. The sample names a few fields with
  // their types, while count covers all of them, so a field added or dropped shows up even when
  // the sample does not name it.
  struct Row {
    const char* form;
    const char* number;
    std::map<std::string, int> sample;  // field, type
    std::size_t count;
  };
  const Row rows[] = {
      {"T183", "T183 E (17)",
       {{"year", FT_YEAR}, {"SIN", FT_SIN}, {"line150", FT_MONEY}, {"line350", FT_MONEY}, {"ENOA", FT_TEXT},
        {"expire_month", FT_MONTH}, {"pad_day", FT_DAY}, {"pre_auth_amount", FT_MONEY},
        {"doc_control_num", FT_TEXT}, {"doc_control_num1", FT_TEXT}, {"email_address", FT_TEXT}},
       39},
      {"T1013", "T1013 E(17)", {{"telephone", FT_PHONE}, {"fax", FT_PHONE}, {"year10", FT_YEAR}, {"sign_day", FT_DAY}},
       66},
      {"T1132", "", {{"year", FT_YEAR}, {"SIN", FT_SIN}, {"mail_only", FT_TEXT}, {"state", FT_TEXT}}, 18},
      {"RC71", "",
       {{"discounter_telephone", FT_PHONE}, {"client_SIN", FT_SIN}, {"line6505", FT_MONEY}, {"partF_line1", FT_MONEY},
        {"box13_year", FT_TEXT}, {"line6509_month", FT_MONTH}},
       38},
      {"RC72", "", {{"client_SIN", FT_SIN}, {"tax_year", FT_YEAR}, {"partE_line1", FT_MONEY}, {"box10_day", FT_TEXT}},
       21},
      {"PAD", "", {{"amount", FT_MONEY}, {"branch_number", FT_TEXT}, {"account_number", FT_TEXT}}, 4},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.form);
    // The ASSERT checks stop the whole test at the first form that is absent or has no single
    // copy, since the lines after them use the pointers.
    ASSERT_TRUE(registeredFormType(r.form));
    const FormBase* t = e->tp(0).form(r.form);
    ASSERT_NE(t, nullptr);
    if (*r.number) EXPECT_EQ(t->formNumber, r.number);
    ASSERT_EQ(t->copyCount(), 1);
    EXPECT_EQ(t->copy(0)->fieldDatas.size(), r.count);
    for (const auto& [name, type] : r.sample) {
      const FieldData* f = t->copy(0)->field(name);
      ASSERT_NE(f, nullptr) << name;
      EXPECT_EQ(f->fieldType, type) << name;
    }
  }
}

TEST_F(AdminForms, T183StartsFromReturnAndSettings) {
  // The T183 already exists when these are typed, so the names and address below show that it
  // follows the return and not only what stood there at the start.
  enter("ID", "first_name", "Marie");
  enter("ID", "last_name", "Roy");
  enter("ID", "street", "5 Elm St");
  enter("ID", "city", "Ottawa");
  enter("ID", "postal_code", "K1A 0B1");
  put("T1", "line150", "52000");
  put("T1", "line260", "48000.50");
  put("S1", "line350", "1800");
  // The postal code typed with a blank is held without it. doc_control_num1 is the e-filer number
  // and the document number run together, X1234 + 17BCE522; doc_control_num drops the first five
  // characters and leaves 17BCE522.
  const std::pair<const char*, const char*> expected[] = {
      {"year", "2017"},         {"first_name", "Marie"},   {"last_name", "Roy"},
      {"street", "5 Elm St"},   {"city", "Ottawa"},        {"postal_code", "K1A0B1"},
      {"efiler_name", "Ann Lee"}, {"efiler_num", "X1234"}, {"doc_control_num1", "X123417BCE522"},
      {"doc_control_num", "17BCE522"}};
  for (const auto& [field, value] : expected) EXPECT_EQ(text("T183", field), value) << field;
  EXPECT_DOUBLE_EQ(num("T183", "line150"), 52000);
  EXPECT_DOUBLE_EQ(num("T183", "line260"), 48000.5);
  EXPECT_DOUBLE_EQ(num("T183", "line350"), 1800);
  // The other return's T183, started in the same 100 seconds, is numbered above.
  EXPECT_EQ(text("T183", "doc_control_num", 1), "17BCE523");
  // Settings changed later leave the started copy as it was.
  platform.dicts["EfilerInfo"]["efilerNum"] = "Z9999";
  EXPECT_EQ(text("T183", "efiler_num"), "X1234");
}

// Without names the firm's name is the e-filer's; without settings every
// filled field is empty and the number stands alone.
TEST_F(AdminForms, T183WithoutNamesOrSettings) {
  // Only the person's names are emptied, so the business name is what remains to fill efiler_name.
  // The new engine is needed because a started copy keeps its settings.
  platform.dicts["EfilerInfo"]["firstName"] = "";
  platform.dicts["EfilerInfo"]["lastName"] = "";
  fresh();
  EXPECT_EQ(text("T183", "efiler_name"), "Lee Tax");

  // Clearing the dictionaries takes the discounter's settings away too, as on a computer where
  // nothing has been set up.
  platform.dicts.clear();
  platform.secrets.clear();
  fresh();
  EXPECT_EQ(text("T183", "efiler_name"), "");
  EXPECT_EQ(text("T183", "efiler_num"), "");
  // The number is the same as with settings, because fresh() also restarted the numbering; only
  // the e-filer number in front is gone.
  EXPECT_EQ(text("T183", "doc_control_num1"), "17BCE522");
  // The first five characters are taken for the EFILE number's, so the
  // number shows cut.
  EXPECT_EQ(text("T183", "doc_control_num"), "522");
}

// The steps run on one engine and build on each other, so ticked lists everything left ticked
// after a step, not just the box it typed. A new step has to allow for the ones before it.
TEST_F(AdminForms, T183NoticeChoices) {
  struct Step {
    const char* field;
    const char* alert;  // "" for none
    std::vector<std::string> ticked;
  };
  // The two electronic boxes ENOA and SignUp stand together without an alert. Ticking NOA_paper
  // clears both, and ticking SignedUp then clears NOA_paper without bringing the first two back.
  // The alert names the newly ticked kind first.
  const Step steps[] = {
      {"ENOA", "", {"ENOA"}},
      {"SignUp", "", {"ENOA", "SignUp"}},
      {"NOA_paper", "Paper notices or electronic delivery can be selected, but not both.", {"NOA_paper"}},
      {"SignedUp", "Electronic delivery or paper notices can be selected, but not both.", {"SignedUp"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.field);
    // Cleared before each entry so that an alert from an earlier step is not counted again.
    platform.alerts.clear();
    enter("T183", s.field, "X");
    if (*s.alert)
      EXPECT_EQ(platform.alerts, std::vector<std::string>{s.alert});
    else
      EXPECT_TRUE(platform.alerts.empty());
    // Both lists are sorted before they are compared, so neither the order of this scan nor the
    // order in the table matters.
    std::vector<std::string> ticked;
    for (const char* f : {"ENOA", "SignUp", "SignedUp", "NOA_paper"})
      if (!text("T183", f).empty()) ticked.emplace_back(f);
    std::sort(ticked.begin(), ticked.end());
    std::vector<std::string> want = s.ticked;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(ticked, want);
  }
  // A bulk operation keeps both as set.
  e->inBatch = true;
  // SignedUp is still ticked from the last step. With inBatch set, the paper box no longer clears
  // it.
  enter("T183", "NOA_paper", "X");
  EXPECT_EQ(text("T183", "SignedUp"), "X");
  EXPECT_EQ(text("T183", "NOA_paper"), "X");
}

TEST_F(AdminForms, T1013StartsFromSettings) {
  // One set of settings fills both the individual's and the firm's parts, so the same names and
  // numbers are expected under several fields. repID1 and first_name3 must stay empty. The mailing
  // address joins street, city, province and postal code and skips the empty settings.
  const std::pair<const char*, const char*> expected[] = {
      {"repID", "RP1234"},         {"first_name1", "Ann"},      {"last_name1", "Lee"},
      {"groupID", "GR77"},         {"group_name", "Lee Group"}, {"business_num", "123456789"},
      {"business_name", "Lee Tax"}, {"mailing_address", "12 King St Toronto ON M5V 1A1"},
      {"first_name2", "Ann"},      {"last_name2", "Lee"},       {"business_name1", "Lee Tax"},
      {"telephone", "4165550199"}, {"extension", "12"},         {"fax", "4165550100"},
      {"groupID1", "GR77"},        {"group_name1", "Lee Group"}, {"business_num1", "123456789"},
      {"business_name2", "Lee Tax"}, {"repID1", ""},            {"first_name3", ""}};
  for (const auto& [field, value] : expected) EXPECT_EQ(text("T1013", field), value) << field;

  // With a box and a country the address gains "Box 77" after the street and the country at the
  // end. The text is compared exactly, including the two blanks after 77.
  platform.dicts["EfilerInfo"]["POBox"] = "77";
  platform.dicts["EfilerInfo"]["country"] = "Canada";
  fresh();
  EXPECT_EQ(text("T1013", "mailing_address"), "12 King St Box 77  Toronto ON M5V 1A1 Canada");
}

TEST_F(AdminForms, T1132StartsFromSettingsAndKeepsOneChoice) {
  // Typed after the form has started, so the client's name is shown to follow the return while the
  // filer's fields come from the settings.
  enter("ID", "first_name", "Marie");
  // The street joins streetNo and streetName. The postal code from the settings keeps its blank,
  // unlike one typed on the return. State and year have no source and stay empty.
  const std::pair<const char*, const char*> expected[] = {
      {"first_name", "Marie"},      {"filer_first_name", "Ann"}, {"filer_last_name", "Lee"},
      {"business_name", "Lee Tax"}, {"street", "12 King St"},    {"city", "Toronto"},
      {"province", "ON"},           {"postal_code", "M5V 1A1"},  {"state", ""},
      {"year", ""}};
  for (const auto& [field, value] : expected) EXPECT_EQ(text("T1132", field), value) << field;
  // The later choice wins: ticking mail_only empties mail_both.
  enter("T1132", "mail_both", "X");
  enter("T1132", "mail_only", "X");
  EXPECT_EQ(text("T1132", "mail_both"), "");
  EXPECT_EQ(text("T1132", "mail_only"), "X");
}

TEST_F(AdminForms, RC71StartsFromDiscounterAndClient) {
  // These come from the DiscounterInfo settings, apart from the year, which is the tax year.
  const std::pair<const char*, const char*> settings[] = {
      {"year", "2017"},
      {"discounter_name", "Quick Cash"},
      {"discounter_code", "D42"},
      {"discounter_address1", "1 Main St"},
      {"discounter_address2", "Suite 2"},
      {"discounter_address3", "Oshawa ON"},
      {"proprietor_name", "Pat Quick"},
      {"discounter_telephone", "9055550123"}};
  for (const auto& [field, value] : settings) EXPECT_EQ(text("RC71", field), value) << field;

  struct Row {
    const char *street, *box, *rr, *city, *prov;
    const char *address1, *address2;
  };
  // The first line takes street, box and rural route, the second city and province. The words Box
  // and RR appear only with a value behind them, and an empty part leaves no stray blank: with
  // only route 3 the lines are "RR 3" and "".
  const Row rows[] = {
      {"5 Elm St", "", "", "Ottawa", "ON", "5 Elm St", "Ottawa ON"},
      {"5 Elm St", "12", "3", "Ottawa", "ON", "5 Elm St Box 12 RR 3", "Ottawa ON"},
      {"", "12", "", "Perth", "", "Box 12", "Perth"},
      {"", "", "3", "", "", "RR 3", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.address1));
    // Each row types all the parts, empty ones included, so that nothing from the row before is
    // left in the address.
    enter("ID", "street", r.street);
    enter("ID", "PO_box", r.box);
    enter("ID", "RR", r.rr);
    enter("ID", "city", r.city);
    put("ID", "prov", r.prov);
    EXPECT_EQ(text("RC71", "client_address1"), r.address1);
    EXPECT_EQ(text("RC71", "client_address2"), r.address2);
  }
  enter("ID", "SIN", "046454286");
  EXPECT_EQ(text("RC71", "client_SIN"), "046454286");
  EXPECT_EQ(text("RC71", "client_telephone"), "");
  // The client's telephone comes from the T1, not from ID, so it stays empty until it is entered
  // there.
  enter("T1", "telephone", "6135550123");
  EXPECT_EQ(text("RC71", "client_telephone"), "6135550123");
}

// Part B: 85% of the first $300 of the refund and 95% of the rest; what the
// client got and the discount; the print runs take the form only when the
// refund was discounted.
TEST_F(AdminForms, RC71DiscountLines) {
  // The amounts stand in the order of the form: the part of the refund up to 300 and its 85%, the
  // rest and its 95%, the sum of the two percentages, and the discount, which is the refund less
  // what was paid.
  struct Row {
    const char *refund, *paid;
    double b11, b1, b21, b2, b3, f;
  };
  const Row rows[] = {
      {"200", "170", 200, 170, 0, 0, 170, 30},
      {"1000", "920", 300, 255, 700, 665, 920, 80},
      {"300", "300", 300, 255, 0, 0, 255, 0},
      {"0", "0", 0, 0, 0, 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.refund);
    enter("RC71", "line6505", r.refund);
    enter("RC71", "line6507", r.paid);
    EXPECT_DOUBLE_EQ(num("RC71", "partB_line1_1"), r.b11);
    EXPECT_DOUBLE_EQ(num("RC71", "partB_line1"), r.b1);
    EXPECT_DOUBLE_EQ(num("RC71", "partB_line2_1"), r.b21);
    EXPECT_DOUBLE_EQ(num("RC71", "partB_line2"), r.b2);
    EXPECT_DOUBLE_EQ(num("RC71", "partB_line3"), r.b3);
    EXPECT_DOUBLE_EQ(num("RC71", "partF_line1"), r.f);
    EXPECT_EQ(printNum("RC71"), r.f != 0 ? 0 : -1);
  }
  // Goods bought with the refund come off what was paid in cash.
  enter("RC71", "line6507", "900");
  // 100 + 50.50 = 150.50 of goods, which leaves 900 - 150.50 = 749.50 paid in cash.
  enter("RC71", "partD_line1", "100");
  enter("RC71", "partD_line5", "50.50");
  EXPECT_DOUBLE_EQ(num("RC71", "partD_line6"), 150.5);
  EXPECT_DOUBLE_EQ(num("RC71", "partE_line1"), 749.5);
}

// Everything the RC72 takes over is entered before use() switches it on. The 1,000 refund from
// RC71 remains the estimate that the rows below are measured against.
TEST_F(AdminForms, RC72FromRC71) {
  enter("ID", "first_name", "Marie");
  enter("ID", "last_name", "Roy");
  enter("ID", "street", "5 Elm St");
  enter("ID", "SIN", "046454286");
  enter("RC71", "line6505", "1000");
  use("RC72");
  EXPECT_EQ(text("RC72", "client_name"), "Marie Roy");
  EXPECT_EQ(text("RC72", "client_SIN"), "046454286");
  EXPECT_EQ(text("RC72", "client_address1"), "5 Elm St");
  EXPECT_EQ(text("RC72", "tax_year"), "2017");
  EXPECT_DOUBLE_EQ(num("RC72", "partB_line1"), 1000);
  EXPECT_EQ(text("RC72", "discounter_code"), "");  // entered on this form

  struct Row {
    const char *actual, *paid;
    double c, e;
  };
  // An actual refund of 1,250 is 250 above the estimate of 1,000; with 100 already paid, 150 is
  // still owed, and with 300 paid nothing is. An actual refund of 900 is below the estimate, so
  // the excess is 0 and not -100.
  const Row rows[] = {
      {"1250", "100", 250, 150},
      {"1250", "300", 250, 0},   // never below 0
      {"900", "0", 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.actual + std::string(" ") + r.paid);
    enter("RC72", "partA_line1", r.actual);
    enter("RC72", "partD_line1", r.paid);
    EXPECT_DOUBLE_EQ(num("RC72", "partC_line1"), r.c);
    EXPECT_DOUBLE_EQ(num("RC72", "partE_line1"), r.e);
    // The form is printed only while something is still owed to the client.
    EXPECT_EQ(printNum("RC72"), r.e != 0 ? 0 : -1);
  }
}

TEST_F(AdminForms, PADEntryRulesAndAmount) {
  struct Row {
    const char* field;
    const char* text;
    const char* refusal;
  };
  // A wrong length and a character that is no digit give different messages. "1.234" and "0x4"
  // have the right length, so they show that only digits count as a number. The leading zeros of
  // "01234" and "004" are kept as text, and the account number takes dashes, blanks and letters.
  const Row rows[] = {
      {"branch_number", "01234", ""},
      {"branch_number", "1234", "Branch number must be 5 digits."},
      {"branch_number", "123456", "Branch number must be 5 digits."},
      {"branch_number", "12a45", "Branch number must be a number."},
      {"branch_number", "1.234", "Branch number must be a number."},
      {"institution_number", "004", ""},
      {"institution_number", "04", "Institution number must be 3 digits."},
      {"institution_number", "0x4", "Institution number must be a number."},
      {"account_number", "12-345 X", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.field) + " \"" + r.text + "\"");
    // Read before typing, because a refused entry must leave the earlier text in place: after
    // "1234" is refused the branch number is still "01234" from the first row.
    const std::string before = text("PAD", r.field);
    EXPECT_EQ(type("PAD", r.field, r.text), r.refusal);
    EXPECT_EQ(text("PAD", r.field), *r.refusal ? before : std::string(r.text));
  }
  // The amount is not typed on the PAD; it follows the pre-authorized amount on the T183.
  enter("T183", "pre_auth_amount", "250.75");
  EXPECT_DOUBLE_EQ(num("PAD", "amount"), 250.75);
}

// None of the paper forms but RC71 and RC72 goes into the print runs.
TEST_F(AdminForms, NeverInThePrintRuns) {
  for (const char* form : {"T183", "T1013", "T1132", "PAD"}) EXPECT_EQ(printNum(form), -1) << form;
}

// The values are read again after each group of entries, so each block builds on the one before.
// Order matters: the Send and File calls must come before AUTH is ticked to show how the two
// differ.
TEST_F(AdminForms, RequestHeaderValues) {
  using efile::HeaderRoad;
  // With nothing entered, one e-filer number and one password serve as both transmitter and
  // preparer, and both contact codes are "3". The discounter's code stays out although the
  // settings hold it. An ENOA not given is "0", while a missing authorization is empty.
  efile::HeaderValues h = efile::headerValues(*e);
  EXPECT_EQ(h.TransmitterEfilerNumber, "X1234");
  EXPECT_EQ(h.TaxPreparerEfilerNumber, "X1234");
  EXPECT_EQ(h.TransmitterPasswordID, "pw");
  EXPECT_EQ(h.TaxPreparerPasswordID, "pw");
  EXPECT_EQ(h.DiscounterRegNum, "");
  EXPECT_EQ(h.ENOA_authorization, "0");
  EXPECT_EQ(h.PreparerAuthIndicator, "");
  EXPECT_EQ(h.PreparerAuthExpiryDate, "");
  EXPECT_EQ(h.PreAssessReviewContactCode, "3");
  EXPECT_EQ(h.PostAssessReviewContactCode, "3");

  // 1,000 less 920 leaves a discount of 80, and that is what brings the discounter's code into the
  // header.
  enter("RC71", "line6505", "1000");
  enter("RC71", "line6507", "920");
  enter("T183", "ENOA", "X");
  enter("APPENDIX", "preContactCode", "1");
  enter("APPENDIX", "postContactCode", "2");
  h = efile::headerValues(*e, HeaderRoad::Send);
  EXPECT_EQ(h.DiscounterRegNum, "D42");
  EXPECT_EQ(h.ENOA_authorization, "1");
  // Sent: the contact codes count only with the preparer's authorization.
  EXPECT_EQ(h.PreAssessReviewContactCode, "3");
  EXPECT_EQ(h.PostAssessReviewContactCode, "3");
  // The same entries on the File road: the contact codes count here without the authorization.
  h = efile::headerValues(*e, HeaderRoad::File);
  EXPECT_EQ(h.PreAssessReviewContactCode, "1");
  EXPECT_EQ(h.PostAssessReviewContactCode, "2");

  enter("T183", "AUTH", "X");
  // The expiry date is given only when year, month and day are all there; until then it is empty,
  // though the indicator is already "1".
  enter("T183", "expire_year", "2019");
  enter("T183", "expire_month", "4");
  h = efile::headerValues(*e);
  EXPECT_EQ(h.PreparerAuthIndicator, "1");
  EXPECT_EQ(h.PreparerAuthExpiryDate, "");  // no day yet
  EXPECT_EQ(h.PreAssessReviewContactCode, "1");
  // The month typed as "4" comes out as "04", so the date has its full year-month-day form.
  enter("T183", "expire_day", "30");
  EXPECT_EQ(efile::headerValues(*e).PreparerAuthExpiryDate, "2019-04-30");
}

}  // namespace
}  // namespace qbl
