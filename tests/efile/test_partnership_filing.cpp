// The partnership forms' financial data: the accessors the maps perform, the
// map each copy files through (by its kind of income), its three lines, and
// the shipped maps naming only accessors the forms answer.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <set>
#include <string>

#include "efile/document.h"
#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/taxpayer.h"
#include "forms/statements/statementdata.h"
#include "platform/headless.h"
#include "tests/efile/document_fixture.h"

namespace qbl::efile {
namespace {

// The tests type into form fields of one engine, then ask a form's copy through its named
// accessors, the same names the maps use. gtest builds a new fixture for each test, so fields,
// forms and the row counter start afresh each time.
class PartnershipFiling : public ::testing::Test {
 protected:
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;

  // The three partnership forms are added here because enter() and copy() work on copy 0 of a form
  // and expect it to exist. Engine startup comes first, since the forms are added to a taxpayer of
  // the running engine.
  void SetUp() override {
    e = std::make_unique<Engine>(EngineConfig{.dataDir = test::builtDataDir(), .platform = &platform});
    e->startUp();
    e->initDone = true;
    for (const char* f : {"T5013", "T5013_", "T5013A_"}) e->tp(0).addForm(f);
  }
  // Goes through enterValue, as typing would, so a refused text fails the test. A field that is
  // not found ends this helper alone; the calling test goes on.
  void enter(const std::string& form, const std::string& field, const std::string& text) {
    FieldData* f = e->findField(field, form, 0, 0);
    ASSERT_NE(f, nullptr) << form << " " << field;
    EXPECT_TRUE(e->enterValue(*f, text).accepted) << form << " " << field << " " << text;
  }
  // A slip row: the slip's boxes come from its rows.
  int rows = 0;
  // Fills the next free row: the first call writes add_box1_num and add_box1_amount, the second
  // add_box2_num and add_box2_amount. A test that wants to refill rows from the top has to set the
  // counter back to 0.
  void row(const std::string& box, const std::string& amount) {
    const std::string n = "add_box" + std::to_string(++rows);
    enter("T5013", n + "_num", box);
    enter("T5013", n + "_amount", amount);
  }
  const FormData& copy(const std::string& form) { return *e->current().form(form)->copy(0); }
  // "(none)" means the form has no accessor of that name, which keeps it apart from an accessor
  // that answers with an empty text.
  std::string ask(const std::string& form, const std::string& name) {
    const auto a = statements::callAccessor(copy(form), name);
    return a ? a->shown() : "(none)";
  }
  // Puts a space after each line, the last one too, so an expected text ends in a space.
  std::string lines(const std::string& form) {
    std::string out;
    for (const StatementLine& l : statementLines(*e, copy(form))) out += l.code + "=" + l.value + " ";
    return out;
  }
};

TEST_F(PartnershipFiling, FarmingOnlySlipFilesThroughTheFarmingMap) {
  row("124", "1,000");
  row("125", "5,000");
  EXPECT_EQ(ask("T5013", "business_code"), "05");
  EXPECT_EQ(statementMapName(copy("T5013")).value_or("none"), "T5013FA");
  EXPECT_EQ(lines("T5013"), "9659=5000 9946=1000 ");
}

TEST_F(PartnershipFiling, TheKindOfIncomePicksTheCode) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> boxes;
    const char* code;
    const char* map;
  };
  // Box 116 with its 20 stands in two rows, and the box beside it decides: with 101 the code is
  // 05, with 124 it is 02. The amounts are 10 and 20 both times, so their size does not pick the
  // code. Box 104 alone gives an empty code and no map.
  const Case cases[] = {
      {{{"107", "500"}}, "01", "T5013R"},
      {{{"101", "10"}, {"116", "20"}}, "05", "T5013FA"},
      {{{"124", "10"}, {"116", "20"}}, "02", "T5013B"},
      {{{"120", "10"}}, "03", "T5013P"},
      {{{"103", "10"}}, "04", "T5013FI"},
      {{{"104", "10"}}, "", "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // One engine serves all the cases, so the box numbers of the previous case are emptied first.
    // Its amounts stay in their fields, and a row without a box number must not count towards the
    // code. Setting the counter to 0 makes row() start at add_box1 again.
    for (int i = 1; i <= 3; ++i) enter("T5013", "add_box" + std::to_string(i) + "_num", "");
    rows = 0;
    for (const auto& [box, amount] : c.boxes) row(box, amount);
    EXPECT_EQ(ask("T5013", "business_code"), c.code);
    EXPECT_EQ(statementMapName(copy("T5013")).value_or("none"), c.map);
  }
}

TEST_F(PartnershipFiling, KeyAmounts) {
  row("107", "500");  // rental, no gross entered
  EXPECT_EQ(ask("T5013", "line8299"), "1");
  EXPECT_EQ(ask("T5013", "line9659"), "0");
  EXPECT_EQ(ask("T5013", "line9946"), "500");
  // Boxes that would pick other codes go into the same net, and a negative amount lowers it. A net
  // of zero is answered as 1.
  row("116", "300");
  row("120", "-800");
  EXPECT_EQ(ask("T5013", "line9946"), "1");  // 500 + 300 - 800 rounds to 0
  // A statement's one gross box.
  enter("T5013_", "box35", "800");
  enter("T5013_", "box34", "2,000");
  EXPECT_EQ(ask("T5013_", "line8299"), "2000");
  EXPECT_EQ(ask("T5013_", "business_code"), "02");
  // The maps of T5013_ begin with "T5-13", not with the name of the form.
  EXPECT_EQ(statementMapName(copy("T5013_")).value_or("none"), "T5-13B");
}

TEST_F(PartnershipFiling, IdentificationAccessors) {
  struct Case {
    const char* form;
    const char* field;
    const char* text;
    const char* accessor;
    const char* want;
  };
  // The percentage is filed as four digits in hundredths: 25 gives 2500 and 0.5 gives 0050. 100
  // would need five digits, so it answers empty and its predicate says NO. Names and addresses are
  // cut at 30 characters, not bytes: the accented name keeps 30 letters and spaces although they
  // take 33 bytes in UTF-8. The street address stops at the comma.
  const Case cases[] = {
      {"T5013", "box005", "25", "percentage_of_partnership", "2500"},
      {"T5013", "box005", "0.5", "percentage_of_partnership", "0050"},
      {"T5013", "box005", "100", "percentage_of_partnership", ""},
      {"T5013", "box005", "100", "IsPercentageOfPartnership", "NO"},
      {"T5013_", "box10", "33.33", "percentage_of_partnership", "3333"},
      {"T5013", "tax_shelter_id", "123456", "tax_shelter_id_number", "TS123456"},
      {"T5013", "partnership_name", "Ébène et Frères Limited Partnership Co", "business_name",
       "Ébène et Frères Limited Partne"},
      {"T5013_", "partnership_address", "12 Main St, Unit 4", "street_address", "12 Main St"},
      {"T5013_", "partnership_address", "1234567890123456789012345678901234567890", "business_address",
       "123456789012345678901234567890"},
      {"T5013_", "accounting_method_accrual", "X", "accounting_method", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.form) + " " + c.accessor);
    // Rows share one engine and overwrite each other's fields, so their order counts: the
    // predicate row relies on box005 holding 100.
    enter(c.form, c.field, c.text);
    EXPECT_EQ(ask(c.form, c.accessor), c.want);
  }
  enter("T5013", "fiscal_start_year", "2017");
  enter("T5013", "fiscal_start_month", "1");
  // Year and month alone give no date; the answer stays empty until the day is there too. Month 1
  // and day 1 are then padded to two digits.
  EXPECT_EQ(ask("T5013", "period_from"), "");
  enter("T5013", "fiscal_start_day", "1");
  EXPECT_EQ(ask("T5013", "period_from"), "20170101");
  EXPECT_EQ(ask("T5013", "period_fromXML"), "2017-01-01");
}

TEST_F(PartnershipFiling, NumberAndShelterPredicates) {
  // On a fresh form, with neither number entered, both predicates answer YES. A number in box001
  // turns the shelter predicate to NO.
  EXPECT_EQ(ask("T5013", "IsPartnershipId"), "YES");
  EXPECT_EQ(ask("T5013", "IsTaxShelterId"), "YES");
  e->setFieldValue("123456789", "box001", "T5013", 0);
  EXPECT_EQ(ask("T5013", "IsTaxShelterId"), "NO");
  // An address of blanks alone, as an import may leave it.
  e->setFieldValue("   ", "partnership_address", "T5013A_", 0);
  e->setFieldValue("   ", "partnership_address", "T5013_", 0);
  // The same three blanks are answered differently: T5013A_ counts them as an address, T5013_ does
  // not.
  EXPECT_EQ(ask("T5013A_", "IsBusinessAddress"), "YES");
  EXPECT_EQ(ask("T5013_", "IsBusinessAddress"), "NO");
}

// Every accessor a shipped partnership map performs is one the form answers.
TEST_F(PartnershipFiling, ShippedMapsNameOnlyTheirAccessors) {
  const std::string help = test::builtDataDir() + "/config/HelpFiles/";
  // The first pattern takes an element whose whole text is a $name, the second a required="C:name"
  // attribute. The backslash before the last quote has a purpose: without it, the bracket and
  // quote together would end the raw string early.
  const std::regex value(R"(>\s*\$([A-Za-z0-9_]+)\s*<)"), predicate(R"(required="C:([A-Za-z0-9_]+)\")");
  for (const auto& [prefix, form] : {std::pair{"T5013", "T5013"}, {"T5-13", "T5013_"}, {"T5-13A", "T5013A_"}})
    for (const char* kind : {"R", "B", "P", "FI", "FA"}) {
      // Prefix and kind make the file name, so "T5-13A" with "FI" is T5-13AFI.xml, whose names are
      // asked of form T5013A_.
      const std::string file = std::string(prefix) + kind + ".xml";
      SCOPED_TRACE(file);
      const std::string text = test::readAll(help + file);
      ASSERT_FALSE(text.empty());
      std::set<std::string> named;
      for (const std::regex* re : {&value, &predicate})
        for (auto it = std::sregex_iterator(text.begin(), text.end(), *re); it != std::sregex_iterator(); ++it)
          named.insert((*it)[1].str());
      // Guards the loop below: if the patterns matched nothing, there would be no name to check
      // and the test would pass without testing anything.
      EXPECT_GT(named.size(), 5u);
      for (const std::string& n : named) EXPECT_TRUE(statements::hasAccessor(form, n)) << n;
    }
}

}  // namespace
}  // namespace qbl::efile
