// The foreign income verification statement T1135 and its worksheet T1135A on
// a real engine: the identification taken from form ID, the category totals
// over every worksheet copy, the print rows and their "Worksheet Attached"
// note, the print counts, the exclusive boxes, the amounts a row refuses, the
// accessors the filing specifications call, and the amended stamp.
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "editor/editforward.h"
#include "forms/statements/agridata.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

class T1135Test : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    T1_NEEDS("T1135", "T1135A");
  }
  // The statement, switched on as the form list does.
  void use() { e->tp(0).addForm("T1135"); }
  // The worksheet with n copies.
  void sheets(int n) { copies("T1135A", n); }
  std::string text(std::string_view form, std::string_view field, int copy = 0) {
    const FieldData* f = fieldOf(form, field, 0, copy);
    return f ? f->value : std::string("(no field)");
  }
  std::string disp(std::string_view form, std::string_view field, int copy = 0) {
    const FieldData* f = fieldOf(form, field, 0, copy);
    return f ? f->dispValue : std::string("(no field)");
  }
  double num(std::string_view form, std::string_view field, int copy = 0) {
    return e->getNum(field, form, copy, 0);
  }
  // Types into a worksheet copy as the editor does.
  std::string typeAt(std::string_view form, int copy, std::string_view field, std::string_view value) {
    FieldData* f = fieldOf(form, field, 0, copy);
    if (!f) return "(no field)";
    const EntryResult r = e->enterValue(*f, value);
    return r.accepted ? std::string() : r.message;
  }
  void enterAt(std::string_view form, int copy, std::string_view field, std::string_view value) {
    EXPECT_EQ(typeAt(form, copy, field, value), "") << form << "#" << copy << " " << field << " " << value;
  }
  // An accessor as a filing specification names it ("name" or "name,ROW").
  std::string member(std::string_view form, std::string_view expr, int copy = 0) {
    const FormData& c = *e->tp(0).form(form)->copy(copy);
    if (!statements::offersMapMember(c, expr)) return "(not offered)";
    const auto a = statements::callMapMember(c, expr);
    return a ? a->shown() : std::string("(none)");
  }
  int printNum(std::string_view form, int copy = 0) { return e->tp(0).form(form)->copy(copy)->printNum(); }
};

// ---------------------------------------------------------------- identification

TEST_F(T1135Test, IdentificationFromFormId) {
  struct Row {
    const char* first;
    const char* last;
    const char* firstName;
    const char* initial;
    const char* certifier;
  };
  const Row rows[] = {
      {"Anne Marie Claire", "Tremblay", "Anne", "Marie", "Anne Marie Claire Tremblay"},
      {"Anne", "Tremblay", "Anne", "", "Anne Tremblay"},
      {"Anne  Marie", "Roy", "Anne", "", "Anne  Marie Roy"},  // two blanks: the second word is empty
      {"", "", "", "", " "},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string("first name \"") + r.first + "\"");
    fresh();
    use();
    enter("ID", "first_name", r.first);
    enter("ID", "last_name", r.last);
    EXPECT_EQ(text("T1135", "first_name"), r.firstName);
    EXPECT_EQ(text("T1135", "initial"), r.initial);
    EXPECT_EQ(text("T1135", "last_name"), r.last);
    EXPECT_EQ(text("T1135", "certifier_name"), r.certifier);
  }
  // Identification entered before the statement is switched on reaches it then.
  fresh();
  enter("ID", "first_name", "Paul Henri");
  enter("ID", "SIN", "046454286");
  use();
  EXPECT_EQ(text("T1135", "first_name"), "Paul");
  EXPECT_EQ(text("T1135", "initial"), "Henri");
  EXPECT_EQ(text("T1135", "SIN"), "046454286");
  EXPECT_EQ(text("T1135", "from_year"), "2017");
  EXPECT_EQ(text("T1135", "to_year"), "2017");
}

TEST_F(T1135Test, AddressAsPrinted) {
  use();
  enter("T1135", "province_USA", "NY");
  enter("T1135", "province_OTH", "Bavaria");
  EXPECT_EQ(text("T1135", "province_prt"), "NY");
  enter("T1135", "zip_code_USA", "12345-6789");
  EXPECT_EQ(text("T1135", "postal_code_prt"), text("T1135", "zip_code_USA"));
  EXPECT_FALSE(text("T1135", "postal_code_prt").empty());
  enter("T1135", "postal_code_CAN", "a1b 2c3");
  EXPECT_EQ(text("T1135", "postal_code_CAN"), "A1B2C3");
  EXPECT_EQ(text("T1135", "postal_code_prt"), "A1B 2C3");
}

// ---------------------------------------------------------------- totals

TEST_F(T1135Test, TotalsAddEveryWorksheetCopy) {
  use();
  enter("T1135", "chart2_income", "10");
  EXPECT_DOUBLE_EQ(num("T1135", "chart2_income_total"), 10);
  sheets(2);
  enterAt("T1135A", 0, "chart2_income3", "100");
  enterAt("T1135A", 1, "chart2_income3", "-40");
  EXPECT_DOUBLE_EQ(num("T1135", "chart2_income_total"), 70);
  // Row 0 is the print row, never part of a total; the highest amount has no total.
  enterAt("T1135A", 1, "chart4_max_cost2", "5000");
  enterAt("T1135A", 1, "chart4_gain5", "-7.25");
  enter("T1135", "chart4_gain", "2");
  EXPECT_DOUBLE_EQ(num("T1135", "chart4_gain_total"), -5.25);
  EXPECT_DOUBLE_EQ(num("T1135", "chart4_year_end_cost_total"), 0);
  enterAt("T1135A", 0, "chart2_income3", "");
  EXPECT_DOUBLE_EQ(num("T1135", "chart2_income_total"), -30);
}

// ---------------------------------------------------------------- print rows

TEST_F(T1135Test, StatementPrintRowAndWorksheetNote) {
  use();
  enter("T1135", "chart2_name", "Acme Corp");
  enter("T1135", "chart2_country_code", "USA");
  enter("T1135", "chart2_income", "0");
  EXPECT_EQ(text("T1135", "chart2_name0"), "Acme Corp");
  EXPECT_EQ(text("T1135", "chart2_country_code0"), "USA");
  for (const char* f : {"chart2_max_cost0", "chart2_year_end_cost0", "chart2_income0", "chart2_gain0"})
    EXPECT_EQ(disp("T1135", f), "0.00") << f;

  sheets(1);
  enterAt("T1135A", 0, "chart2_country_code1", "DEU");
  EXPECT_EQ(text("T1135", "chart2_name0"), "Worksheet Attached");
  EXPECT_EQ(text("T1135", "chart2_country_code0"), "");
  for (const char* f : {"chart2_max_cost0", "chart2_year_end_cost0", "chart2_income0", "chart2_gain0"})
    EXPECT_EQ(disp("T1135", f), "") << f;
  // The worksheet repeats the statement's row on its own print row.
  EXPECT_EQ(text("T1135A", "chart2_name0"), "Acme Corp");
  EXPECT_EQ(disp("T1135A", "chart2_gain0"), "0.00");

  // Category 3 takes the note in its description; its gain clears like the rest.
  enter("T1135", "chart3_description", "Loan");
  enter("T1135", "chart3_country_code", "FRA");
  enter("T1135", "chart3_gain", "12");
  EXPECT_EQ(disp("T1135", "chart3_gain0"), "12.00");
  enterAt("T1135A", 0, "chart3_country_code2", "FRA");
  EXPECT_EQ(text("T1135", "chart3_description0"), "Worksheet Attached");
  EXPECT_EQ(disp("T1135", "chart3_gain0"), "");

  // Codes cleared: the statement's own rows print again.
  enterAt("T1135A", 0, "chart2_country_code1", "");
  EXPECT_DOUBLE_EQ(num("T1135A", "chart2"), 0);
  EXPECT_EQ(text("T1135", "chart2_name0"), "Acme Corp");
  EXPECT_EQ(text("T1135A", "chart2_name0"), "");
  EXPECT_EQ(disp("T1135A", "chart2_gain0"), "");

  // A row without a country code prints nothing, whatever its amounts.
  enter("T1135", "chart2_country_code", "");
  EXPECT_EQ(text("T1135", "chart2_name0"), "");
  EXPECT_EQ(disp("T1135", "chart2_income0"), "");
}

TEST_F(T1135Test, RowCountsCountCountryCodesOfFurtherRows) {
  use();
  sheets(1);
  enterAt("T1135A", 0, "chart2_country_code1", "USA");
  enterAt("T1135A", 0, "chart2_country_code4", "usa");
  EXPECT_DOUBLE_EQ(num("T1135A", "chart2"), 2);
  enterAt("T1135A", 0, "chart5_income3", "100");  // amounts without a code count nothing
  EXPECT_DOUBLE_EQ(num("T1135A", "chart5"), 0);
  EXPECT_EQ(text("T1135", "chart5_description0"), "");
}

// Every copy's print row follows a code entered or cleared on any copy, the
// first one included.
TEST_F(T1135Test, CodeOnAnyCopyReprintsEveryCopy) {
  use();
  enter("T1135", "chart5_description", "Villa");
  enter("T1135", "chart5_country_code", "ESP");
  sheets(3);
  struct Step {
    int copy;
    const char* code;
    const char* printed;  // chart5_description0 on every worksheet copy
  };
  const Step steps[] = {{0, "ESP", "Villa"}, {0, "", ""}, {2, "ITA", "Villa"}, {0, "PRT", "Villa"},
                        {2, "", "Villa"},    {0, "", ""}};
  for (const Step& s : steps) {
    SCOPED_TRACE("copy " + std::to_string(s.copy) + " code \"" + s.code + "\"");
    enterAt("T1135A", s.copy, "chart5_country_code1", s.code);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(text("T1135A", "chart5_description0", c), s.printed) << "copy " << c;
    EXPECT_EQ(text("T1135", "chart5_description0"), *s.printed ? "Worksheet Attached" : "Villa");
  }
}

// ---------------------------------------------------------------- print counts

TEST_F(T1135Test, StatementPrintCount) {
  struct Row {
    const char* what;
    const char* field;
    const char* value;
    bool individual;
    int expected;
  };
  const Row rows[] = {
      {"nothing reported", "", "", true, -1},
      {"only a highest amount", "chart1_max_funds", "5000", true, -1},
      {"a negative disposition", "all_disposition", "-500", true, 0},
      {"the same without the filer box", "all_disposition", "-500", false, -1},
      {"a year-end amount", "chart7_year_end_value", "1", true, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    use();
    if (r.individual) enter("T1135", "individual", "X");
    if (*r.field) enter("T1135", r.field, r.value);
    EXPECT_EQ(printNum("T1135"), r.expected);
  }
}

TEST_F(T1135Test, WorksheetPrintCount) {
  use();
  sheets(1);
  enterAt("T1135A", 0, "chart4_max_cost2", "800");
  EXPECT_EQ(member("T1135A", "IsNonResidentTrustInterestRecord,2"), "YES");
  enter("T1135", "individual", "X");
  EXPECT_EQ(printNum("T1135A"), -1);  // a highest amount alone
  enterAt("T1135A", 0, "chart1_income3", "-250");
  EXPECT_EQ(printNum("T1135A"), 0);
  EXPECT_EQ(member("T1135A", "chart1_income,3"), "-250");
  enter("T1135", "individual", "");
  EXPECT_EQ(printNum("T1135A"), -1);
}

// ---------------------------------------------------------------- boxes

TEST_F(T1135Test, ExclusiveBoxes) {
  use();
  enter("T1135", "simplified", "X");
  enter("T1135", "partA", "X");
  enter("T1135", "partB", "X");
  EXPECT_EQ(text("T1135", "partA"), "");
  EXPECT_EQ(text("T1135", "simplified"), "X");
  enter("T1135", "partA", "X");
  enter("T1135", "detailed", "X");
  for (const char* f : {"simplified", "partA", "partB"}) EXPECT_EQ(text("T1135", f), "") << f;
  enter("T1135", "individual", "X");
  enter("T1135", "partnership", "X");
  EXPECT_EQ(text("T1135", "individual"), "");
  enter("T1135", "partnership_code2", "X");
  enter("T1135", "partnership_code3", "X");
  EXPECT_EQ(text("T1135", "partnership_code2"), "");
  // Emptying a box ticks or clears nothing else.
  enter("T1135", "partnership", "");
  EXPECT_EQ(text("T1135", "detailed"), "X");
  EXPECT_EQ(text("T1135", "partnership_code3"), "X");
}

TEST_F(T1135Test, NegativeAmountsOnlyWhereAGainOrIncomeCanBeALoss) {
  use();
  sheets(1);
  struct Row {
    const char* form;
    const char* field;
    bool accepted;
  };
  const Row rows[] = {
      {"T1135", "chart5_gain", true},           {"T1135", "chart5_year_end_cost", false},
      {"T1135", "all_disposition", true},       {"T1135", "all_income", false},
      {"T1135A", "chart4_gain2", true},         {"T1135A", "chart4_income_received2", false},
      {"T1135A", "chart1_max_funds5", false},   {"T1135A", "chart7_income1", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.form) + " " + r.field);
    EXPECT_EQ(typeAt(r.form, 0, r.field, "-5"), r.accepted ? "" : "Amount in this field can't be negative.");
  }
}

// ---------------------------------------------------------------- accessors

TEST_F(T1135Test, StatementAccessors) {
  use();
  struct Row {
    const char* entered;
    const char* filed;
  };
  for (const Row& r : {Row{"", ""}, Row{"0", "0"}, Row{"-12.30", "-12"}, Row{"1234.56", "1235"}}) {
    SCOPED_TRACE(std::string("chart2_gain \"") + r.entered + "\"");
    enter("T1135", "chart2_gain", r.entered);
    EXPECT_EQ(member("T1135", "chart2_gain"), r.filed);
  }
  enter("T1135", "chart2_gain", "");
  EXPECT_EQ(member("T1135", "chart2_gain_total"), "0");
  enter("T1135", "chart1_name", "Bank");
  enter("T1135", "chart1_country_code", "CHE");
  EXPECT_EQ(member("T1135", "IsForeignFundsRecord"), "NO");
  enter("T1135", "chart7_max_value", "1");
  EXPECT_EQ(member("T1135", "IsCanadianHeldForeignPropertyRecord"), "YES");
  // Names the statement does not offer.
  EXPECT_EQ(member("T1135", "chart2_gain,1"), "(not offered)");
  EXPECT_EQ(member("T1135", "chart2_name"), "(not offered)");
  EXPECT_EQ(member("T1135", "IsNoSuchRecord"), "(not offered)");
}

TEST_F(T1135Test, WorksheetRowAccessors) {
  use();
  sheets(1);
  enterAt("T1135A", 0, "chart7_year_end_value2", "0");
  EXPECT_EQ(disp("T1135A", "chart7_year_end_value2"), "0.00");
  EXPECT_EQ(member("T1135A", "chart7_year_end_value,2"), "0");
  EXPECT_EQ(member("T1135A", "chart7_year_end_value,3"), "");
  EXPECT_EQ(member("T1135A", "IsCanadianHeldForeignPropertyRecord,2"), "NO");
  enterAt("T1135A", 0, "chart2_gain4", "-0.4");
  EXPECT_EQ(member("T1135A", "IsNonResidentCorporationShareRecord,4"), "YES");
  EXPECT_EQ(member("T1135A", "IsNonResidentCorporationShareRecord,6"), "NO");
  EXPECT_EQ(member("T1135A", "chart2_gain,6"), "");
  // A worksheet member always takes a row; the totals are the statement's.
  EXPECT_EQ(member("T1135A", "chart2_gain"), "(not offered)");
  EXPECT_EQ(member("T1135A", "chart2_gain_total,1"), "(not offered)");
}

// ---------------------------------------------------------------- amended stamp

std::chrono::system_clock::time_point localTime(int y, int m, int d, int hh) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = m - 1;
  tm.tm_mday = d;
  tm.tm_hour = hh;
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

TEST(T1135AmendedTest, AnEditAfterFilingStampsTheStatementOnly) {
  if (!registeredFormType("T1135") || !registeredFormType("T1135A")) GTEST_SKIP() << "waiting for T1135";
  HeadlessPlatform platform;
  Engine e(EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR,
                        .platform = &platform,
                        .clock = [] { return localTime(2018, 5, 2, 9); }});
  e.startUp();
  e.initDone = true;
  e.tp(0).addForm("T1135");
  e.tp(0).addForm("T1135A");
  auto edit = [&e](const char* form, const char* field, const char* value) {
    e.currForm = form;
    e.currFormIndex = 0;
    EditForward(e).eventBlur(field, value);
  };
  edit("T1135", "chart1_income", "5");
  EXPECT_EQ(e.getText("T1135Amended", "ID"), "");  // not filed yet
  e.setFieldValue("2018-04-30", "T1135Netfiled", "ID");
  edit("T1135A", "chart1_income1", "7");
  EXPECT_EQ(e.getText("T1135Amended", "ID"), "2018-05-02");
  EXPECT_EQ(e.getText("returnAmended", "ID"), "");
}

}  // namespace
}  // namespace qbl::t1test
