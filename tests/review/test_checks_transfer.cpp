// The spouse-transfer and tuition checks, one case per row: what the return
// (and, for a couple, the spouse's return) holds, the check sent alone, and
// the findings it records in order.
#include <gtest/gtest.h>

#include <map>

#include "review_fixture.h"

namespace qbl::reviewtest {
namespace {

// Sends one named review check at a time against a freshly built return and compares the findings
// it records, as text and in order, with the expected list. Each case is a row of field entries.
// The loop adds a second return if an entry addresses index 1, applies the entries in the order
// written, selects return 0 and sends the check. Entries that set a field go through the engine's
// own setter, so later ones act on what earlier ones left behind.
struct TransferEngine {
  // Declared ahead of the engine, which is given its address: members are built in this order and
  // destroyed in reverse, so the platform outlives both the engine and the book.
  HeadlessPlatform platform;
  Engine e;
  review::ReviewBook book{e};

  // The clock is pinned to 1 March 2018, 10:00, so no outcome depends on the day the tests are
  // run.
  TransferEngine()
      : e(EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR,
                       .platform = &platform,
                       .clock = [] { return localTime(2018, 3, 1, 10, 0); }}) {
    e.startUp();
    e.initDone = true;
  }
  // A row with index 1 needs the spouse's return to exist already, because tp(1) is addressed here
  // without creating it.
  void put(const std::string& form, const char* field, const std::string& text, int ret) {
    if (!field) return e.tp(ret).addForm(form);
    // A schedule built on first use gets its fields when it is switched on.
    if (!e.findField(field, form, 0, ret)) e.tp(ret).addForm(form);
    // A field still missing after its form was added is a mistake in the row. Throwing fails the
    // test at once; otherwise a case expecting no findings could pass without having entered
    // anything.
    if (!e.findField(field, form, 0, ret)) throw std::runtime_error("no field " + form + " " + field);
    e.setFieldValue(text, field, form, 0, ret);
  }
  // Clearing first leaves only this check's findings in the book. They are read from items(),
  // which keeps the order of recording; rows() would put errors ahead of reviews.
  std::vector<std::string> run(std::string_view check) {
    book.clearReviewList();
    review::findCheck(check)(book);
    std::vector<std::string> out;
    for (const review::ReviewItem& i : book.items()) out.push_back(ReviewEngine::line(i));
    return out;
  }
};

struct Put {
  std::string form;
  const char* field;  // nullptr: switch the form on
  const char* text = "";
  int ret = 0;  // 1: the spouse's return (a couple)
};

// An empty findings list is an expectation too: the check must record nothing.
struct Case {
  const char* name;
  const char* check;
  std::vector<Put> puts;
  std::vector<std::string> findings;
};

// Lets a row be put together from shared pieces, left part first, so the province is set before
// the amounts. A bare braced list can't be an operand of +, which is why the rows spell out
// std::vector<Put>{...}.
std::vector<Put> operator+(std::vector<Put> a, const std::vector<Put>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// Resident of the province, its S2 schedule in use.
std::vector<Put> in(const char* province) {
  const std::string p = province;
  // These two get the province entry alone. For ON the result is two entries: the province, then
  // "ON(S2)" with a null field, which switches that schedule on.
  if (p == "QC" || p == "YT") return {{"ID", "dec31_province", province}};
  return {{"ID", "dec31_province", province}, {p + "(S2)", nullptr}};
}

const std::string kA1 =
    "Review S1#0 line324: You entered line 324, tuition & education amounts transferred from a child, on form "
    "S1,\nbut you did not enter line 5860 on form provincial 428, or vice versa.";
// The limit itself is allowed: 600 + 400 = 1,000 passes, 600 + 401 = 1,001 is an error.
const std::string kA2 =
    "Error S9#0 line343: Total of line 343 (form S9) on both tax returns can't be greater than 1,000.";
const std::string kB1 =
    "Review APPENDIX#0 spouseT2201: You might be able to claim line 357 on S2. Please designate on form APPENDIX if "
    "CRA has already on your account an approved Form T2201 for your spouse or common-law partner.";
const std::string kB2 =
    "Error APPENDIX#0 spouseT2201: You claimed line 357 on S2.\nPlease designate if CRA have already on your account "
    "an approved Form T2201 for your spouse or common-law partner on form APPENDIX.";
const std::string kB3 =
    "Error APPENDIX#0 spouseT2201: You can't claim line 357 on S2 since CRA has not already on your account an "
    "approved Form T2201 for your spouse or common-law partner (form APPENDIX).";
const std::string kB4 =
    "Error S2#0 line7: You have claimed amount(s) transferred from spouse on S2 or provincial S2.\nPlease enter "
    "spouse's taxable income on line 7 of S2. If spouse's taxable income is zero, enter 0.";
const std::string kB5 =
    "Error S2#0 line8: You have claimed amount(s) transferred from spouse on S2 or provincial S2.\nPlease enter line "
    "8 of S2.";
std::string b7(const char* form, const char* field) {
  return std::string("Error ") + form + "#0 " + field +
         ": A claim at line 355 (Schedule S2) requires a corresponding claim at field 5905 (provincial Schedule S2) "
         "and vice versa.";
}
std::string b9(const char* p, int line) {
  const std::string n = std::to_string(line);
  return std::string("Error ") + p + "(S2)#0 line" + n +
         ": You have claimed amount(s) transferred from spouse on S2 or " + p + "(S2).\nPlease enter line " + n +
         " of " + p + "(S2).";
}
// The first two arguments locate the finding on the side without a claim; the other three name the
// pair in the text, which reads the same in both directions.
std::string m1(const char* form, const char* field, const char* s2line, int n, const char* j) {
  return std::string("Error ") + form + "#0 " + field + ": A claim at line " + s2line +
         " (Schedule S2) requires a corresponding claim at line " + std::to_string(n) + " (Schedule " + j +
         "(S2)MJ) and vice versa.";
}

// The spouse's income and credits entered on S2.
const std::vector<Put> kSpouseIncome = {{"S2", "line7", "12000"}, {"S2", "line8", "2000"}};
// Moves the work from one check to the other: with this entry EPSS2 records nothing, without it
// EPSS2MJ records nothing.
const std::vector<Put> kMJ = {{"ID", "self_employ_province", "MJ"}};

std::vector<Case> cases() {
  return {
      // Tuition from a child.
      {"ON: federal line 324 without line 5860", "EPS324", in("ON") + std::vector<Put>{{"S1", "line324", "500"}},
       {kA1}},
      {"ON: line 5860 without line 324", "EPS324", in("ON") + std::vector<Put>{{"ON428", "line5860", "500"}}, {kA1}},
      {"ON: both", "EPS324",
       in("ON") + std::vector<Put>{{"S1", "line324", "500"}, {"ON428", "line5860", "500"}}, {}},
      {"YT: never", "EPS324", in("YT") + std::vector<Put>{{"S1", "line324", "500"}}, {}},
      {"QC: never", "EPS324", in("QC") + std::vector<Put>{{"S1", "line324", "500"}}, {}},

      // Line 343 over a couple.
      {"a single return over 1,000", "EPS343", {{"S9", "line343", "1200"}}, {}},
      {"a couple: 600 and 401", "EPS343", {{"S9", "line343", "600"}, {"S9", "line343", "401", 1}}, {kA2}},
      {"a couple: 600 and 400", "EPS343", {{"S9", "line343", "600"}, {"S9", "line343", "400", 1}}, {}},

      // Transfers from the spouse.
      {"couple: spouse claims disability, no T2201 answer", "EPSS2",
       in("ON") + std::vector<Put>{{"S1", "line316", "8113", 1}}, {kB1}},
      {"line 357 without a T2201 answer", "EPSS2",
       in("ON") + kSpouseIncome + std::vector<Put>{{"S2", "line357", "8113"}, {"ON(S2)", "line5907", "8000"},
                                                   {"ON(S2)", "line6", "12000"}, {"ON(S2)", "line7", "2000"}},
       {kB2}},
      {"line 357 against a T2201 answer of no", "EPSS2",
       in("ON") + kSpouseIncome +
           std::vector<Put>{{"APPENDIX", "noSpouseT2201", "X"}, {"S2", "line357", "8113"},
                            {"ON(S2)", "line5907", "8000"}, {"ON(S2)", "line6", "12000"}, {"ON(S2)", "line7", "2000"}},
       {kB3}},
      {"transfers and no spouse's income: S2 lines 7 and 8, ON(S2) lines 6 and 7", "EPSS2",
       in("ON") + std::vector<Put>{{"S2", "line355", "2000"}, {"ON(S2)", "line5905", "1500"}},
       {kB4, kB5, b9("ON", 6), b9("ON", 7)}},
      {"an entered 0 is the spouse's income", "EPSS2",
       in("ON") + std::vector<Put>{{"S2", "line355", "2000"}, {"ON(S2)", "line5905", "1500"}, {"S2", "line7", "0"},
                                   {"S2", "line8", "2000"}, {"ON(S2)", "line6", "0"}, {"ON(S2)", "line7", "1500"}},
       {}},
      {"ON: federal pension amount without the provincial one", "EPSS2",
       in("ON") + kSpouseIncome +
           std::vector<Put>{{"S2", "line355", "2000"}, {"ON(S2)", "line6", "12000"}, {"ON(S2)", "line7", "2000"},
                            {"ON(S2)", "line5905", "0"}},
       {b7("ON(S2)", "line5905")}},
      {"ON: provincial pension amount without the federal one", "EPSS2",
       in("ON") + kSpouseIncome +
           std::vector<Put>{{"ON(S2)", "line5905", "1500"}, {"ON(S2)", "line6", "12000"}, {"ON(S2)", "line7", "2000"}},
       {b7("S2", "line355")}},
      {"AB: line 7 missing, line 6 never asked", "EPSS2",
       in("AB") + kSpouseIncome + std::vector<Put>{{"S2", "line355", "2000"}, {"AB(S2)", "line5905", "1500"}},
       {b9("AB", 7)}},
      {"a couple: S2 lines only, no pair tests", "EPSS2",
       in("ON") + std::vector<Put>{{"ID", "dec31_province", "ON", 1}, {"S2", "line355", "2000"}, {"ON(S2)", "line5905", "0"},
                                   {"S2", "line6", "2000"}, {"S2", "line7", ""}, {"S2", "line8", "0"}},
       {kB4, kB5}},
      {"multiple jurisdictions: nothing here", "EPSS2",
       in("ON") + kMJ + std::vector<Put>{{"S2", "line357", "8113"}}, {}},

      // The per-jurisdiction schedules.
      {"one jurisdiction: not tested", "EPSS2MJ", in("SK") + std::vector<Put>{{"S2", "line357", "8113"}}, {}},
      {"SK allocated: line 357 without line 5 of SK(S2)MJ", "EPSS2MJ",
       in("SK") + kMJ + std::vector<Put>{{"T2203", "line5217", "30000"}, {"S2", "line357", "8113"}},
       {m1("SK(S2)MJ", "line5", "357", 5, "SK")}},
      {"YT allocated: line 1 of YT(S2)MJ without line 353", "EPSS2MJ",
       in("SK") + kMJ + std::vector<Put>{{"T2203", "line5221", "30000"}, {"YT(S2)MJ", "line1", "900"}},
       {m1("S2", "line353", "353", 1, "YT")}},
      {"ON allocated, SK not: only ON tested", "EPSS2MJ",
       in("SK") + kMJ +
           std::vector<Put>{{"T2203", "line5215", "30000"}, {"S2", "line360", "700"}, {"SK(S2)MJ", "line2", "50"}},
       {m1("ON(S2)MJ", "line4", "360", 4, "ON")}},
  };
}

// Each row gets its own engine, so no entry or added schedule carries over into the next.
TEST(TransferChecks, EachCaseRecordsItsFindingsInOrder) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    TransferEngine r;
    bool couple = false;
    // The whole row is scanned before anything is entered, because the spouse's return must be
    // there before the first entry for it.
    for (const Put& p : c.puts) couple = couple || p.ret == 1;
    if (couple) r.e.addSpouseReturn();
    for (const Put& p : c.puts) r.put(p.form, p.field, p.text, p.ret);
    // Selected explicitly, so the check starts from the taxpayer's return whatever the steps
    // before left current.
    r.e.currTaxpayer = 0;
    EXPECT_EQ(r.run(c.check), c.findings);
  }
}

}  // namespace
}  // namespace qbl::reviewtest
