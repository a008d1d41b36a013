// The statements' financial-data rows and by-name accessors, on a business
// statement copy that holds just the fields they read.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/formlist.h"
#include "engine/formsfd.h"
#include "engine/taxpayer.h"
#include "forms/statements/statementdata.h"
#include "platform/headless.h"
#include "tests/statement_standin.h"

namespace qbl {
namespace {

using statements::Answer;

// Engine with one T2125 copy ready to fill, shared by the tests that need a bare statement. A test
// types fields with put() and reads what an accessor answers with ask().
struct Statements {
  // Declared before the engine, which keeps a pointer to it: members are built in order and
  // destroyed in reverse, so the platform outlives the engine.
  HeadlessPlatform platform;
  Engine e{EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR,
                        .platform = &platform,
                        .formFactory = [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
                          // Only the T2125 is replaced by the test kit's type. A null answer does
                          // not leave the engine without the form: the last test still gets a T4
                          // from this same engine.
                          if (name != "T2125") return nullptr;
                          return std::make_unique<testkit::StatementType>(t, std::string(name));
                        }}};
  Statements() {
    e.startUp();
    e.initDone = true;
    formlist& list = e.current().formList;
    list.setFormUsed(list.find("T2125"), true);
    // A copy is added only when start-up left none, so copy 0 exists by the time copy()
    // dereferences it without a check.
    if (e.current().form("T2125")->copyCount() == 0) e.current().form("T2125")->add_formData();
  }
  FormData& copy() { return *e.current().form("T2125")->copy(0); }
  // The value comes first in setFieldValue, then field, form and copy; both value and field are
  // text, so swapping them would still compile.
  void put(const char* field, const std::string& text) { e.setFieldValue(text, field, "T2125", 0); }
  std::string ask(const char* name) {
    // An accessor that doesn't exist shows as "(none)", which keeps it apart from one that exists
    // and answers an empty text. Many rows below expect "" and would pass for a misspelt name
    // without this.
    const std::optional<Answer> a = statements::callAccessor(copy(), name);
    return a ? a->shown() : "(none)";
  }
};

// Order is part of what is checked, not just membership: the head and tail of each table are
// compared position by position, and the count fixes what lies between.
TEST(StatementRows, EachFormFilesItsCodesInItsOwnOrder) {
  struct Case {
    const char* form;
    std::size_t count;
    std::vector<std::string> first, last;
  };
  const Case cases[] = {
      {"T2125", 48, {"8000", "8290", "8230", "8299"}, {"9928", "9923", "9924"}},
      {"T777", 15, {"8862", "8520", "9281"}, {"9945", "9368"}},
      {"TL2", 3, {"8523", "8528"}, {"9200"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    const auto rows = statements::financialRows(c.form);
    // Stops the test on a wrong count, because the loops below index into rows without a bounds
    // check.
    ASSERT_EQ(rows.size(), c.count);
    for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(rows[i].code, c.first[i]);
    // Lines the expected tail up with the end of the table: for the T2125, 48 - 3 + 0 = 45, so its
    // three last codes are compared with rows 45, 46 and 47.
    for (std::size_t i = 0; i < c.last.size(); ++i) EXPECT_EQ(rows[rows.size() - c.last.size() + i].code, c.last[i]);
    for (const auto& r : rows) EXPECT_EQ(r.type, "$");
  }
  // The table's own order, and the amounts read through accessors.
  const auto t2125 = statements::financialRows("T2125");
  // The codes are not sorted by number: 8360 stands before 8340 here, and 9936 before 9368 further
  // down. Sorting the table would break these checks.
  EXPECT_EQ(t2125[6].code, "8360");
  EXPECT_EQ(t2125[7].code, "8340");
  EXPECT_EQ(t2125[32].code, "9936");
  EXPECT_EQ(t2125[33].code, "9368");
  // A row read through an accessor has "$" before the name, while a row read from a field has the
  // field name in parentheses, as row 0 shows.
  EXPECT_EQ(t2125[37].expr, "$line9946");
  EXPECT_EQ(t2125[38].code, "9974");
  EXPECT_EQ(t2125[0].expr, "(line8000)");
  EXPECT_TRUE(statements::financialRows("T4").empty());
}

TEST(StatementRows, ACopyIsMadeWithItsRows) {
  Statements s;
  // The cast to a reference throws if the copy is not of the financial-data type, so the test
  // fails here rather than reading through a null pointer.
  const auto& sfd = dynamic_cast<const FormDataSFD&>(s.copy());
  ASSERT_EQ(sfd.fieldCount, 48);
  EXPECT_EQ(sfd.getNetfileFieldName(37), "9946");
  EXPECT_EQ(sfd.getNetfileFieldValueType(37), "$line9946");
  EXPECT_EQ(sfd.getNetfileFieldType(37), "$");
  // Filled afresh, never appended twice.
  EXPECT_EQ(statements::addFinancialRows(const_cast<FormDataSFD&>(sfd)), 48);
  // Index 48 is one past the last row. Had the second filling appended, it would hold the first
  // code, 8000, again.
  EXPECT_TRUE(sfd.getNetfileFieldName(48).empty());
}

// The statements themselves carry the rows of the table, in its order.
TEST(StatementRows, TheFormsCopiesCarryTheTablesRows) {
  HeadlessPlatform platform;
  // No form factory is given here, unlike in Statements, so the engine makes its own forms and
  // their copies are what gets compared with the table.
  Engine e{EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform}};
  e.startUp();
  e.initDone = true;
  for (const char* form : {"T2125", "T777", "TL2"}) {
    SCOPED_TRACE(form);
    FormBase* t = e.current().form(form);
    ASSERT_NE(t, nullptr);
    if (t->copyCount() == 0) t->add_formData();
    const auto* sfd = dynamic_cast<const FormDataSFD*>(t->copy(0));
    ASSERT_NE(sfd, nullptr);
    const auto rows = statements::financialRows(form);
    // Both sides must have the same length before the loop, which walks the table's rows and would
    // miss surplus rows on the copy.
    ASSERT_EQ(sfd->fieldCount, static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const int row = static_cast<int>(i);
      EXPECT_EQ(sfd->getNetfileFieldName(row), rows[i].code);
      EXPECT_EQ(sfd->getNetfileFieldType(row), rows[i].type);
      EXPECT_EQ(sfd->getNetfileFieldValueType(row), rows[i].expr);
    }
  }
  // The employee's statements answer the return's SIN.
  e.setFieldValue("046454286", "SIN", "ID", 0);
  for (const char* form : {"T777", "TL2"}) {
    SCOPED_TRACE(form);
    const auto a = statements::callAccessor(*e.current().form(form)->copy(0), "SIN");
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->shown(), "046454286");
  }
}

TEST(StatementAccessors, TheBusinessSetHasItsNamesAndTheEmployeeSetOnlySIN) {
  EXPECT_EQ(statements::accessorNames("T2125").size(), 113u);
  for (const char* name : {"BN", "IsBN", "period_toXML", "website_percentage_2D", "partner8_first_name",
                           "IsPartner8Percentage", "partner1_SIN", "line8519", "line9946"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(statements::hasAccessor("T2125", name));
  }
  EXPECT_EQ(statements::accessorNames("T777"), std::vector<std::string>{"SIN"});
  EXPECT_EQ(statements::accessorNames("TL2"), std::vector<std::string>{"SIN"});
  // The name sets are separate per form: the business statement knows partner1_SIN but not plain
  // SIN, and its partners stop at 8.
  EXPECT_FALSE(statements::hasAccessor("T2125", "SIN"));
  EXPECT_FALSE(statements::hasAccessor("T2125", "partner9_first_name"));
}

TEST(StatementAccessors, AnswerFromTheCopysFields) {
  struct Put {
    const char* field;
    const char* text;
  };
  struct Case {
    const char* what;
    std::vector<Put> puts;
    // Accessor name and the exact text it must answer, leading zeros and blanks included.
    std::vector<std::pair<const char*, const char*>> answers;
  };
  // Both strings must outlive the cases below, which keep only their c_str() pointers. Cut at 30,
  // the name ends in "Desi"; the address is 28 characters, a blank and then the city, so just the
  // "Q" of the city fits.
  const std::string name35 = "Maple Leaf Consulting and Design Co";  // 35 characters
  const std::string street28 = "1234 Boulevard Saint-Laurent";        // 28 characters
  const Case cases[] = {
      {"zero amounts file as 1",
       {},
       {{"line8299", "1"}, {"line9369", "1"}, {"line9946", "1"}, {"line8300", "0"}}},
      {"a loss keeps its sign, whole dollars",
       {{"line9946", "-1234.40"}, {"line8299", "12345.67"}, {"line9369", "0.40"}},
       {{"line9946", "-1234"}, {"line8299", "12346"}, {"line9369", "1"}}},
      {"professional income leaves the cost codes out",
       {{"part2", "X"}, {"line8300", "500"}, {"line8519", "250"}},
       {{"line8300", "0"}, {"line8519", "0"}, {"type_of_business_code", "03"}}},
      {"business income files them",
       {{"part1", "X"}, {"line8300", "500"}, {"line8519", "250"}},
       {{"line8300", "500"}, {"line8519", "250"}, {"type_of_business_code", "02"}}},
      {"neither box", {}, {{"type_of_business_code", ""}, {"accounting_method", ""}, {"last_year_business", ""}}},
      {"calendar fiscal period",
       {{"fiscal_from_year", "2017"}, {"fiscal_from_month", "1"}, {"fiscal_from_day", "1"},
        {"fiscal_to_year", "2017"}, {"fiscal_to_month", "12"}, {"fiscal_to_day", "31"}},
       {{"period_from", "20170101"}, {"period_fromXML", "2017-01-01"}, {"period_to", "20171231"},
        {"period_toXML", "2017-12-31"}}},
      {"a start without its day",
       {{"fiscal_from_year", "2017"}, {"fiscal_from_month", "1"}, {"fiscal_to_year", "2017"},
        {"fiscal_to_month", "12"}, {"fiscal_to_day", "31"}},
       {{"period_from", ""}, {"period_fromXML", ""}, {"period_to", "20171231"}}},
      {"name and address cut to 30",
       {{"business_name", name35.c_str()}, {"business_address", street28.c_str()}, {"city", "Québec"}},
       {{"business_name", "Maple Leaf Consulting and Desi"},
        {"business_address_long", "1234 Boulevard Saint-Laurent Québec"},
        {"business_address", "1234 Boulevard Saint-Laurent Q"},
        {"street_address", "1234 Boulevard Saint-Laurent"}}},
      {"no name, no partnership number",
       {},
       {{"business_name", " "}, {"partnership_id_number", "000000000"}, {"IsPartnershipId", "NO"}, {"IsBN", "NO"},
        {"BN", ""}, {"IsTaxShelterId", "NO"}}},
      {"numbers passed on",
       {{"business_number", "123456789RT0001"}, {"partnership_id_number", "987654321"},
        {"tax_shelter_id_number", "TS123456"}},
       {{"BN", "123456789RT0001"}, {"IsBN", "YES"}, {"partnership_id_number", "987654321"},
        {"IsPartnershipId", "YES"}, {"tax_shelter_id_number", "TS123456"}, {"IsTaxShelterId", "YES"}}},
      {"boxes to codes",
       {{"accounting_method_cash", "X"}, {"last_year_business_no", "X"}},
       {{"accounting_method", "2"}, {"IsAccountingMethod", "YES"}, {"last_year_business", "2"},
        {"IsLastYearBusiness", "YES"}}},
      {"accrual, a business last year",
       {{"accounting_method_accrual", "X"}, {"last_year_business_yes", "X"}},
       {{"accounting_method", "1"}, {"last_year_business", "1"}}},
      {"half the partnership", {{"percentage_of_partnership", "50"}},
       {{"percentage_of_partnership", "5000"}, {"IsPercentageOfPartnership", "YES"}}},
      {"an eighth of it", {{"percentage_of_partnership", "12.5"}}, {{"percentage_of_partnership", "1250"}}},
      {"five percent", {{"percentage_of_partnership", "5"}}, {{"percentage_of_partnership", "0500"}}},
      {"all of it", {{"percentage_of_partnership", "100"}},
       {{"percentage_of_partnership", ""}, {"IsPercentageOfPartnership", "NO"}}},
      {"no share", {}, {{"percentage_of_partnership", ""}, {"IsPercentageOfPartnership", "NO"}}},
      {"partner 3 by last name, partner 4 without a name",
       {{"partner3_last_name", "Roy"}, {"partner3_percentage", "25"}, {"partner4_percentage", "25"}},
       {{"IsPartner3", "YES"}, {"IsPartner3SIN", "YES"}, {"IsPartner3FirstName", "NO"},
        {"IsPartner3LastName", "YES"}, {"partner3_last_name", "Roy"}, {"partner3_SIN", "00000000"},
        {"partner3_percentage", "250000"}, {"IsPartner3Percentage", "YES"}, {"IsPartner4", "NO"},
        {"IsPartner4Percentage", "NO"}, {"partner4_percentage", "250000"}, {"partner1_SIN", "00000000"}}},
      {"partner 8 by first name, half", {{"partner8_first_name", "Lea"}, {"partner8_percentage", "50"}},
       {{"IsPartner8", "YES"}, {"partner8_first_name", "Lea"}, {"partner8_percentage", "500000"},
        {"IsPartner7", "NO"}}},
      {"no websites", {}, {{"website_number", ""}, {"website_percentage", ""}, {"website_percentage_2D", ""}}},
      {"two websites", {{"website_number", "2"}, {"url2", "example.ca"}},
       {{"website_number", "2"}, {"website_number_2D", "2"}, {"IsUrl2", "YES"}, {"IsUrl1", "NO"}}},
      {"zero websites shown", {{"website_number", "0"}}, {{"website_number", "0"}}},
      {"a small web share", {{"website_percentage", "7"}},
       {{"website_percentage", "007"}, {"website_percentage_2D", "7"}}},
      {"all income from the web", {{"website_percentage", "100"}}, {{"website_percentage", "100"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new engine for each case, so fields typed for one case cannot leak into the next; many
    // cases rely on the others' fields being empty.
    Statements s;
    for (const Put& p : c.puts) s.put(p.field, p.text);
    for (const auto& [name, want] : c.answers) {
      SCOPED_TRACE(name);
      // EXPECT rather than ASSERT, so one wrong answer doesn't hide the rest; the two traces name
      // the case and the accessor.
      EXPECT_EQ(s.ask(name), want);
    }
  }
}

TEST(StatementAccessors, AnUnknownNameAnswersNothing) {
  Statements s;
  // Called directly instead of through ask(), to check that the optional itself is empty and not
  // an answer with empty text.
  EXPECT_FALSE(statements::callAccessor(s.copy(), "NoSuchAccessor").has_value());
  // SIN is a real accessor name, but only for the employee's statements; the lookup goes by the
  // form of the copy.
  EXPECT_FALSE(statements::callAccessor(s.copy(), "SIN").has_value());
  // A form without financial data offers none.
  FormBase* t4 = s.e.current().form("T4");
  ASSERT_NE(t4, nullptr);
  if (t4->copyCount() == 0) t4->add_formData();
  // BN exists for the T2125, so it is the form, not the name, that makes this answer nothing.
  EXPECT_FALSE(statements::callAccessor(*t4->copy(0), "BN").has_value());
}

}  // namespace
}  // namespace qbl
