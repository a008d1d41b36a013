// The value methods of the provincial, credit-statement and minimum-tax codes
// (6000 to 7999). The provincial forms are the real ones; the federal
// statements are stand-ins with entered fields.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "efile/map_engine.h"
#include "engine/formlist.h"
#include "engine/taxpayer.h"

namespace qbl::efile {
namespace {

using test::MapEngine;
using test::PlainType;

// The table is built once, by the lambda that runs on the first call, and every later call returns
// the same static map. The form factory in Codes hands out references to its keys and field lists,
// so the map must not be changed or copied once an engine has built forms from it. A form or field
// that a test names must be listed here unless the engine itself supplies the form.
const std::map<std::string, std::vector<FieldDef>>& standIns() {
  static const std::map<std::string, std::vector<FieldDef>> forms = [] {
    std::map<std::string, std::vector<FieldDef>> m;
    // These three helpers differ only in the field type. The type matters to the expected text:
    // line6088 is text so that it can hold an X, while a count such as line6084 is a number.
    auto money = [](const char* n) { return FieldDef{n, FT_MONEY, n, "", 1}; };
    auto num = [](const char* n) { return FieldDef{n, FT_NUMBER, n, "", 1}; };
    auto text = [](const char* n) { return FieldDef{n, FT_TEXT, n, "", 1}; };
    m["ID"] = {text("dec31_province_internal"), text("self_employ_province"), text("married"), text("common_law"),
               money("spouse_net_income"), num("DOB_year")};
    m["T1"] = {money("line114"), money("line115"), money("line116"), money("line122"), money("line126"),
               money("line130"), money("line141"), money("line143"), money("line145"), money("line160"),
               money("line214"), money("line221"), money("line224"), money("line232"), money("line236"),
               money("line251")};
    m["APPENDIX"] = {text("spouseNonResident"), money("line232_23"), money("line5507"), money("line6820")};
    m["T2203"] = {money("line5215"), money("line5216")};
    m["S3"] = {money("line131"), money("line132")};
    m["T1212"] = {money("line6521")};
    m["T691"] = {money("line2"),    money("line5"),    money("line12"),   money("line95"),   money("line6782"),
                 money("line6783"), money("line6784"), money("line6786"), money("line6787"), money("line6788"),
                 money("line6789"), money("line6791"), money("line6792")};
    m["T778"] = {money("line6794"), money("line6801")};
    m["T936"] = {money("line6808"), money("line6810"), money("line6811")};
    m["T1206"] = {money("line6834"), money("line6838")};
    m["T1032"] = {money("lineG"), money("line6802"), num("line6803")};
    m["T1170"] = {money("line6822"), money("line6823"), money("line6824"), money("line6825")};
    m["T1005"] = {money("line14"), num("line6084"), money("line6087"), text("line6088")};
    m["RC71"] = {num("line6509_year"), num("line6509_month"), num("line6509_day")};
    m["T12561"] = {money("line6091")};
    m["T12562"] = {money("line6094")};
    m["T4164"] = {money("line6132")};
    m["T1258"] = {money("line6169")};
    m["T1297"] = {money("line6174"), money("line6185")};
    m["T1272"] = {money("line6177")};
    m["T1231"] = {money("line9"), money("line6880"), money("line6882")};
    m["T1241"] = {money("line6885")};
    m["T1014"] = {money("line16"), money("line6343")};
    m["T10141"] = {money("line4"), money("line6349")};
    m["T1256"] = {money("line6845")};
    // Allocated forms not built yet.
    m["ON428MJ"] = {num("line6097"), num("line6269")};
    m["NS428MJ"] = {num("line6099")};
    return m;
  }();
  return forms;
}

// One engine with its own platform, form factory and entered values. The platform is declared
// before the engine because the engine keeps its address: members are built in this order and
// destroyed in reverse, so the platform outlives the engine.
struct Codes {
  HeadlessPlatform platform;
  Engine e{EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR,
                        .platform = &platform,
                        .formFactory = [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
                          // The lookup needs a std::string because the map has no lookup by
                          // string_view. A name outside the table yields nullptr here. The tests
                          // still enter values on such forms, MB479 and ON428 among them, so those
                          // come from the engine and not from this factory.
                          auto it = standIns().find(std::string(name));
                          if (it == standIns().end()) return nullptr;
                          return std::make_unique<PlainType>(t, it->first, it->second);
                        }}};
  Codes() {
    e.startUp();
    e.initDone = true;
  }
  // Switches the form on first, as opening it does, so its inner fields exist.
  void put(const char* form, const char* field, const std::string& text, int ret = 0) {
    // The arguments are form, field, value, while setFieldValue below takes value, field, form.
    // The last argument selects the return: 0 by default, 1 for the second return in the pension
    // test.
    formlist& list = e.tp(ret).formList;
    list.setFormUsed(list.find(form), true);
    // A copy is added only when the form has none. Several puts on one form therefore land in the
    // same copy 0, which is the one the call below writes to; an unconditional add would pile up
    // copies.
    if (e.tp(ret).form(form)->copyCount() == 0) e.tp(ret).form(form)->add_formData();
    e.setFieldValue(text, field, form, 0, ret);
  }
  // The whole record is built again on each call, so a test can change a field and ask for the
  // code once more without any refresh. A code that is not filed compares equal to the empty
  // string.
  std::string efile(const std::string& code) { return MapEngine::find(efileRecord(e), code); }
  CondensedValue condensed(const std::string& code) {
    // Both flags live outside this struct and would keep the result of an earlier lookup. They are
    // cleared first so that each lookup is judged alone: one test expects noField to be true for a
    // code and false for the same code a few lines later.
    flags().condenseField = flags().condenseNoField = false;
    return condensedLookup(e, code);
  }
};

// One entered value, in the argument order of Codes::put.
struct Put {
  const char* form;
  const char* field;
  const char* value;
};
// One row of a table test: the values in puts are entered in order after the province, then code
// is looked up and compared with filed.
struct Case {
  const char* what;
  const char* province;
  std::vector<Put> puts;
  const char* code;
  const char* filed;  // "" files nothing
};

// Runs each row on a new engine, so no entered value or switched-on form carries over from the row
// before. This makes the rows independent of their order, at the cost of a start-up per row.
void run(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // The code is part of the trace because descriptions repeat: "own amount" names three rows of
    // the minimum-tax table, told apart only by 6782, 6784 and 6786.
    SCOPED_TRACE(std::string(c.code) + ": " + c.what);
    Codes m;
    // The province goes in before the row's own values, so a row could still replace it by
    // entering the same field.
    m.put("ID", "dec31_province_internal", c.province);
    for (const Put& p : c.puts) m.put(p.form, p.field, p.value);
    EXPECT_EQ(m.efile(c.code), c.filed);
  }
}

TEST(ProvincialCodes, StatementsOfTheProvinceOfResidence) {
  run({
      {"MB statement in cents", "MB", {{"T12561", "line6091", "150.25"}}, "6091", "15025"},
      {"another province", "ON", {{"T12561", "line6091", "150.25"}}, "6091", ""},
      {"NB statement", "NB", {{"T1258", "line6169", "80.10"}}, "6169", "8010"},
      {"NL dollars", "NL", {{"T1297", "line6174", "800"}}, "6174", "800"},
      {"NL statement", "NL", {{"T1272", "line6177", "12.5"}}, "6177", "1250"},
      {"Quebec appendix", "QC", {{"APPENDIX", "line6820", "12.34"}}, "6820", "1234"},
      {"Quebec appendix elsewhere", "ON", {{"APPENDIX", "line6820", "12.34"}}, "6820", ""},
      {"BC statement", "BC", {{"T1231", "line6882", "40"}}, "6882", "4000"},
      {"MB T1241", "MB", {{"T1241", "line6885", "99.50"}}, "6885", "9950"},
      {"MB participation", "MB", {{"T12562", "line6094", "12"}}, "6094", "1200"},
      {"MB participation, another province", "ON", {{"T12562", "line6094", "12"}}, "6094", ""},
      {"allocated income in MB", "ON",
       {{"ID", "self_employ_province", "MJ"}, {"T2203", "line5216", "5000"}, {"T12562", "line6094", "12"}},
       "6094", "1200"},
      {"MB line taken part in without MJ", "ON", {{"T2203", "line5216", "5000"}, {"T12562", "line6094", "12"}},
       "6094", ""},
      {"odour-control credit with farming", "MB", {{"T1", "line141", "3000"}, {"T4164", "line6132", "50"}},
       "6132", "50"},
      {"odour-control credit without farming", "MB", {{"T4164", "line6132", "50"}}, "6132", ""},
      {"MB statement T1256", "MB", {{"T1256", "line6845", "7.5"}}, "6845", "750"},
  });
}

// The rows mostly come in pairs, with and without the line that lets the code through. An amount
// whose guard is empty is dropped even though it was entered: 6880 files 2000 for 20 dollars only
// once line6882 is filled. A guard belongs to its code, so line115 opens 6810 but not 6811, which
// needs line130. A mark entered as X is filed as 1. The birth-year rows use two codes, 6834 with
// 2000 and 6838 with 1999.
TEST(ProvincialCodes, GuardedStatementLines) {
  run({
      {"MB credit with line 14", "MB", {{"T1005", "line14", "1"}, {"T1005", "line6087", "450"}}, "6087", "450"},
      {"MB credit without line 14", "MB", {{"T1005", "line6087", "450"}}, "6087", ""},
      {"MB credit count", "MB", {{"T1005", "line14", "1"}, {"T1005", "line6084", "3"}}, "6084", "3"},
      {"MB credit mark", "MB", {{"T1005", "line14", "1"}, {"T1005", "line6088", "X"}}, "6088", "1"},
      {"MB credit mark in SK", "SK", {{"T1005", "line14", "1"}, {"T1005", "line6088", "X"}}, "6088", ""},
      {"BC T1014", "BC", {{"T1014", "line16", "1"}, {"T1014", "line6343", "500"}}, "6343", "500"},
      {"BC T1014 in AB", "AB", {{"T1014", "line16", "1"}, {"T1014", "line6343", "500"}}, "6343", ""},
      {"BC T10141", "BC", {{"T10141", "line4", "1"}, {"T10141", "line6349", "2.25"}}, "6349", "225"},
      {"BC T10141 without line 4", "BC", {{"T10141", "line6349", "2.25"}}, "6349", ""},
      {"BC T1231 by line 6882", "BC", {{"T1231", "line6882", "10"}, {"T1231", "line6880", "20"}}, "6880", "2000"},
      {"BC T1231 alone", "BC", {{"T1231", "line6880", "20"}}, "6880", ""},
      {"S3 line 132", "ON", {{"S3", "line132", "1000"}, {"T1212", "line6521", "300"}}, "6521", "300"},
      {"no S3 line", "ON", {{"T1212", "line6521", "300"}}, "6521", ""},
      {"T691 always", "ON", {{"T691", "line6789", "70"}}, "6789", "70"},
      {"T691 by line 95", "ON", {{"T691", "line95", "1"}, {"T691", "line6787", "40"}}, "6787", "40"},
      {"T691 without line 95", "ON", {{"T691", "line6787", "40"}}, "6787", ""},
      {"T691 donations by line 95", "ON", {{"T691", "line95", "1"}, {"T691", "line6788", "45"}}, "6788", "45"},
      {"T691 donations without line 95", "ON", {{"T691", "line6788", "45"}}, "6788", ""},
      {"T691 federal tax by line 95", "ON", {{"T691", "line95", "1"}, {"T691", "line6791", "9000"}}, "6791", "9000"},
      {"T691 federal tax without line 95", "ON", {{"T691", "line6791", "9000"}}, "6791", ""},
      {"T691 by line 251", "ON", {{"T1", "line251", "5"}, {"T691", "line6792", "60"}}, "6792", "60"},
      {"rental", "ON", {{"T1", "line214", "1"}, {"T778", "line6794", "600"}}, "6794", "600"},
      {"rental without line 214", "ON", {{"T778", "line6801", "600"}}, "6801", ""},
      {"T936 by line 232", "ON", {{"T1", "line232", "5"}, {"T936", "line6808", "77"}}, "6808", "77"},
      {"T936 by line 115", "ON", {{"T1", "line115", "5"}, {"T936", "line6810", "88"}}, "6810", "88"},
      {"T936 by line 130", "ON", {{"T1", "line130", "5"}, {"T936", "line6811", "99"}}, "6811", "99"},
      {"T936 line 6811 without line 130", "ON", {{"T1", "line115", "5"}, {"T936", "line6811", "99"}}, "6811", ""},
      {"born 2000", "ON", {{"ID", "DOB_year", "2000"}, {"T1206", "line6834", "250"}}, "6834", "250"},
      {"born 1999", "ON", {{"ID", "DOB_year", "1999"}, {"T1206", "line6838", "250"}}, "6838", ""},
  });
}

// Here one code may read different fields by province. Code 6054 adds two fields, 100 and 50
// giving 150; 6114 is an amount in MB but a mark in ON; 6089 is 1 from any one of several marks,
// unless the spouse is marked non-resident. With MJ set, the NS count comes from NS428MJ, so 1 is
// filed and not the 3 on NS428. Units differ within MB479 too: line6134 files 40 as 4000, line6112
// files 1200 as it stands.
TEST(ProvincialCodes, RealProvincialForms) {
  run({
      {"NT deductions", "NT", {{"NT479", "line6054", "100"}, {"NT479", "line6054_1", "50"}}, "6054", "150"},
      {"NU deductions", "NU", {{"NU479", "line6054", "30"}, {"NU479", "line6054_1", "20"}}, "6054", "50"},
      {"NT deductions in ON", "ON", {{"NT479", "line6054", "100"}}, "6054", ""},
      {"MB children", "MB", {{"MB479", "line6099", "2"}}, "6099", "2"},
      {"NS children", "NS", {{"NS428", "line6099", "3"}}, "6099", "3"},
      {"NS children allocated", "NS",
       {{"NS428", "line6099", "3"}, {"ID", "self_employ_province", "MJ"}, {"NS428MJ", "line6099", "1"}}, "6099", "1"},
      {"PE children", "PE", {{"PE428", "line6099", "4"}}, "6099", "4"},
      {"MB school taxes", "MB", {{"MB479", "line6112", "1200"}}, "6112", "1200"},
      {"ON benefit amount with a mark", "ON", {{"ON-BEN", "line6112", "900"}, {"ON-BEN", "line6118", "X"}}, "6112",
       "900"},
      {"ON benefit amount without a mark", "ON", {{"ON-BEN", "line6112", "900"}}, "6112", ""},
      {"MB advance", "MB", {{"MB479", "line6114", "500"}}, "6114", "500"},
      {"ON advance mark", "ON", {{"ON-BEN", "line6114", "X"}}, "6114", "1"},
      {"ON application", "ON", {{"ON-BEN", "line6109", "X"}}, "6109", "1"},
      {"ON application in MB", "MB", {{"ON-BEN", "line6109", "X"}}, "6109", ""},
      {"ON separation", "ON", {{"ON-BEN", "line6108", "X"}}, "6108", "1"},
      {"ON separation, spouse abroad", "ON",
       {{"ON-BEN", "line6108", "X"}, {"APPENDIX", "spouseNonResident", "X"}}, "6108", ""},
      {"BC apart", "BC", {{"BC479", "line6089", "X"}}, "6089", "1"},
      {"MB apart for another reason", "MB", {{"MB479", "line6089_2", "X"}}, "6089", "1"},
      {"NB apart for work", "NB", {{"NB(S12)", "line6089_1", "X"}}, "6089", "1"},
      {"BC apart, spouse abroad", "BC", {{"BC479", "line6089", "X"}, {"APPENDIX", "spouseNonResident", "X"}},
       "6089", ""},
      {"MB odour-control line", "MB", {{"MB479", "line6134", "40"}}, "6134", "4000"},
      // The form computes 100% for a single person with line 145: filed as the number 100.
      {"MB percentage as a number", "MB", {{"T1", "line145", "1000"}}, "6130", "100"},
      {"MB percentage without line 145", "MB", {}, "6130", ""},
      {"NT spouse's credit", "NT",
       {{"ID", "married", "X"}, {"NT479", "line6247", "350"}, {"NT479", "line6248", "200"}}, "6248", "200"},
      {"NT spouse's credit in NU", "NU",
       {{"ID", "married", "X"}, {"NT479", "line6247", "350"}, {"NT479", "line6248", "200"}}, "6248", ""},
  });
}

// Of a couple, only the one with the higher income files the counts. Equal incomes still file, so
// the comparison must not be strict.
TEST(ProvincialCodes, OntarioCountsGoToTheHigherIncome) {
  const struct {
    const char* what;
    const char* married;
    const char* own;
    const char* spouse;
    const char* filed;
  } cases[] = {{"single", "", "10000", "50000", "2"},
               {"higher income", "X", "60000", "50000", "2"},
               {"equal incomes", "X", "50000", "50000", "2"},
               {"lower income", "X", "40000", "50000", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Codes m;
    m.put("ID", "dec31_province_internal", "ON");
    // The single case enters an empty value here but still gives the spouse 50000 against 10000.
    // It files 2, which shows that the spouse's income counts only when the person is married.
    m.put("ID", "married", c.married);
    m.put("T1", "line236", c.own);
    m.put("ID", "spouse_net_income", c.spouse);
    m.put("ON428", "line6269", "2");
    m.put("ON428", "line6097", "2");
    EXPECT_EQ(m.efile("6269"), c.filed);
    EXPECT_EQ(m.efile("6097"), c.filed);
    // This also holds in the lower-income case, where nothing is filed: an empty count is not the
    // same as noField.
    EXPECT_FALSE(m.condensed("6269").noField);
  }
  // The rest uses one engine, and each step builds on the values left by the steps before it.
  Codes m;
  m.put("ID", "dec31_province_internal", "ON");
  m.put("ON428", "line6097", "2");
  // With MJ set, the count is taken from ON428MJ, so 1 is filed although ON428 still holds 2, and
  // the condensed lookup now reports noField.
  m.put("ID", "self_employ_province", "MJ");
  m.put("ON428MJ", "line6097", "1");
  EXPECT_EQ(m.efile("6097"), "1");
  EXPECT_TRUE(m.condensed("6097").noField);
  // The MJ mark is still in place, yet moving to MB makes MB479 the source: 3 is filed and noField
  // is false again.
  m.put("ID", "dec31_province_internal", "MB");
  m.put("MB479", "line6097", "3");
  EXPECT_EQ(m.efile("6097"), "3");
  EXPECT_FALSE(m.condensed("6097").noField);
}

// Values build up on one engine: neither mark files nothing, the no mark files 2 and the yes mark
// files 1.
TEST(ProvincialCodes, OntarioNineDigitNumber) {
  Codes m;
  m.put("ID", "dec31_province_internal", "ON");
  EXPECT_EQ(m.efile("6326"), "");
  m.put("ON479", "line6326_no", "X");
  EXPECT_EQ(m.efile("6326"), "2");
  // The no mark from above is not cleared, so both marks are now set and the expected 1 shows that
  // yes takes precedence.
  m.put("ON479", "line6326_yes", "X");
  // Twelve digits are cut to the first nine. The shorter number entered next is filed as it
  // stands, without padding.
  m.put("ON479", "line6327", "123456789012");
  EXPECT_EQ(m.efile("6326"), "1");
  EXPECT_EQ(m.efile("6327"), "123456789");
  m.put("ON479", "line6327", "123456");
  EXPECT_EQ(m.efile("6327"), "123456");
  // The marks and the number are still stored; changing the province alone stops both codes.
  m.put("ID", "dec31_province_internal", "AB");
  EXPECT_EQ(m.efile("6326"), "");
  EXPECT_EQ(m.efile("6327"), "");
}

// The three number fields are joined as year, month and day, with the month padded to two digits:
// 2017, 3 and 15 give 20170315. While the day is empty nothing is filed, not even a partial date.
TEST(ProvincialCodes, DateOfEightDigits) {
  Codes m;
  m.put("RC71", "line6509_year", "2017");
  m.put("RC71", "line6509_month", "3");
  EXPECT_EQ(m.efile("6509"), "");
  m.put("RC71", "line6509_day", "15");
  EXPECT_EQ(m.efile("6509"), "20170315");
}

// These codes file either the amount on T691 or a bare 1 when a T1 line calls for the form. For
// 6782, line221 with an amount of 500 files 500; with no amount it files 1, and with line2 filled
// it files nothing. A line232 of 100 files 1 against an appendix amount of 40 but nothing against
// an equal 100. For 6783 a loss of -50 on line126 files 1 even though 700 was entered. Code 6786
// ignores its amount of 250 unless one of its T1 lines is filled.
TEST(ProvincialCodes, MinimumTaxLines) {
  run({
      {"no line 221 nor 232", "ON", {{"T691", "line6782", "500"}}, "6782", ""},
      {"own amount", "ON", {{"T1", "line221", "100"}, {"T691", "line6782", "500"}}, "6782", "500"},
      {"line 2 filled", "ON", {{"T1", "line221", "100"}, {"T691", "line2", "1"}}, "6782", ""},
      {"line 221 alone", "ON", {{"T1", "line221", "100"}}, "6782", "1"},
      {"capital gains changed", "ON", {{"T1", "line232", "100"}, {"APPENDIX", "line232_23", "40"}}, "6782", "1"},
      {"capital gains as appended", "ON", {{"T1", "line232", "100"}, {"APPENDIX", "line232_23", "100"}}, "6782",
       ""},
      {"capital loss", "ON", {{"T1", "line126", "-50"}, {"T691", "line6783", "700"}}, "6783", "1"},
      {"line 160 without 126", "ON", {{"T1", "line160", "5000"}}, "6783", "1"},
      {"line 5 at 0", "ON", {{"T691", "line6783", "700"}}, "6783", "700"},
      {"line 5 and amount", "ON", {{"T691", "line5", "1"}, {"T691", "line6783", "700"}}, "6783", "700"},
      {"line 5 alone", "ON", {{"T691", "line5", "1"}}, "6783", "1"},
      {"own amount", "ON", {{"T691", "line6784", "300"}}, "6784", "300"},
      {"partnership loss", "ON", {{"T1", "line122", "-10"}}, "6784", "1"},
      {"farming loss after appendix", "ON", {{"T1", "line141", "-10"}, {"APPENDIX", "line5507", "5"}}, "6784", "1"},
      {"nothing", "ON", {}, "6784", ""},
      {"line 224 and line 12", "ON", {{"T1", "line224", "100"}, {"T691", "line12", "1"}}, "6786", "1"},
      {"line 224 alone", "ON", {{"T1", "line224", "100"}}, "6786", "1"},
      {"own amount", "ON", {{"T1", "line224", "100"}, {"T691", "line6786", "250"}}, "6786", "250"},
      {"none of the lines", "ON", {{"T691", "line6786", "250"}}, "6786", ""},
  });
}

// Return 0 is the one filed, and return 1 holds the other person's T1032. The steps show which of
// the two forms supplies the amount and the count.
TEST(ProvincialCodes, PensionSplitReadsThePensioner) {
  Codes m;
  m.put("T1032", "lineG", "1");
  m.put("T1032", "line6802", "4000");
  m.put("T1032", "line6803", "2");
  EXPECT_EQ(m.efile("6802"), "4000");
  EXPECT_EQ(m.efile("6803"), "2");
  m.put("T1032", "line6802", "2500", 1);
  m.put("T1032", "line6803", "1", 1);
  // Filling line116 on return 0 moves the source to return 1, so 2500 and 1 replace 4000 and 2.
  // The lineG entered earlier is still there, so line116 takes precedence over it.
  m.put("T1", "line116", "2500");
  EXPECT_EQ(m.efile("6802"), "2500");
  EXPECT_EQ(m.efile("6803"), "1");
  // Both conditions have to be cleared. The amounts stay on both T1032 forms, but without line116
  // or lineG neither is filed.
  m.put("T1", "line116", "");
  m.put("T1032", "lineG", "");
  EXPECT_EQ(m.efile("6802"), "");
}

TEST(ProvincialCodes, PairedLinesBoxTheZeroOnTheCondensedReturn) {
  Codes m;
  m.put("T1170", "line6823", "300");
  EXPECT_EQ(m.efile("6822"), "");
  EXPECT_EQ(m.efile("6823"), "300");
  EXPECT_TRUE(m.condensed("6822").field);
  EXPECT_FALSE(m.condensed("6823").field);
  EXPECT_FALSE(m.condensed("6824").field);
  m.put("T1170", "line6824", "80");
  EXPECT_TRUE(m.condensed("6825").field);
}

}  // namespace
}  // namespace qbl::efile
