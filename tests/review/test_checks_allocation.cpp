// The multiple-jurisdiction allocation checks, one case per row: what the
// return holds, the check sent alone, and the findings it records in order.
// The forms are the real ones: T2125's address is placed by the program's
// own postal-code table (K and M Ontario, T Alberta).
#include <gtest/gtest.h>

#include "review_fixture.h"

namespace qbl::reviewtest {
namespace {

// Holds the engine and review book for one row. The members are built in the order written, and
// each later one needs an earlier one: the engine's config is given the address of platform, and
// book is built on e. Reordering them would hand over an object that isn't built yet.
struct AllocationEngine {
  HeadlessPlatform platform;
  Engine e;
  review::ReviewBook book{e};

  // The clock answers 10:00 on March 1, 2018 whenever it is asked, so the date a row sees doesn't
  // depend on the day the test runs.
  AllocationEngine()
      : e(EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR,
                       .platform = &platform,
                       .clock = [] { return localTime(2018, 3, 1, 10, 0); }}) {
    e.startUp();
    e.initDone = true;
  }
  // Clears the list first, so the result holds what this one check recorded, then turns the items
  // into lines of text in the book's order.
  std::vector<std::string> run(std::string_view check) {
    book.clearReviewList();
    review::findCheck(check)(book);
    std::vector<std::string> out;
    for (const review::ReviewItem& i : book.items()) out.push_back(ReviewEngine::line(i));
    return out;
  }
};

struct Put {
  const char* form;
  const char* field;  // nullptr: switch the form on, or add a copy
  const char* text = "";
  // Counts from 0: the second T2125 of a row is copy 1, and a put that names no copy goes to the
  // first.
  int copy = 0;
};

struct Case {
  const char* name;
  const char* check;
  std::vector<Put> puts;
  // Compared as a whole, so an empty list means that the check must stay silent.
  std::vector<std::string> findings;
};

// Takes the left list by value and adds the right one behind it, so a chain such as mj() +
// business() keeps the order in which fields are set. A bare braced list can't be an operand,
// which is why rows spell out std::vector<Put>{...}.
std::vector<Put> operator+(std::vector<Put> a, const std::vector<Put>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The field is the column 2 entry reported. With ON at 5 and AB at 3, a single finding is
// expected, at column2_AB.
std::string j1(const char* field) {
  return std::string("Error T2203#0 ") + field +
         ": Do not complete Form T2203 UNLESS the province or territory of self-employment (form ID) is MJ.";
}
// Expected when a return marked MJ has nothing allocated. An entered 0 counts as an entry: the SK
// row with 0 expects kJ5 and not this.
const std::string kJ2 =
    "Error T2203#0 line5210: When the province or territory of self-employment (form ID) is MJ, an entry is required "
    "in at least one of the lines at column 4 of T2203.";
const std::string kJ3 =
    "Error T2203#0 line5222: When the province of residence on December 31 is Quebec (form ID), field 5222 of T2203 "
    "cannot have an entry as any business income earned outside Canada must be allocated to Quebec.";
const std::string kJ4 =
    "Error ID#0 self_employ_province: When the province or territory of self-employment is MJ (form ID), at least one "
    "of fields 122, 135, 137, 139, 141 and/or 143 on form T1 is required.";
// Recorded for each business, not once per province: K1A0B1 and M5V2T6 are both in Ontario and
// give the same text twice. In the row with Ontario and Alberta businesses column2_AB is filled,
// so only Ontario is reported, and the postal code X gives nothing.
std::string j6(const char* j) {
  return std::string("Error T2203#0 column2_") + j + ": You have claimed self-employment income for province/territory " +
         j + ".\nYou need to enter self-employment income allocated to " + j +
         " in column 2 of T2203. Enter 0 in column 2 if you have self-employment loss.";
}
// Asks for the province of residence, not that of a business. An Ontario resident with the whole
// 10,000 under SK gets this alone, since the total is still right.
std::string j7(const char* p) {
  return std::string("Error T2203#0 column2_") + p + ": Your province of resident on Dec. 31 on form ID is " + p +
         ".\nYou need to enter self-employment income allocated to " + p +
         " in column 2 of T2203. Enter 0 in column 2 if you have no self-employment income or have self-employment "
         "loss.";
}
// The copy is given as the message counts it, from 1, while the tag counts from 0: d12(2, "first")
// is tagged S5A#1 chart2_first_name and ends in (2).
std::string d12(int copy, const char* which) {
  return std::string("Error S5A#") + std::to_string(copy - 1) + " chart2_" + which + "_name: Please enter " + which +
         " name of dependent on S5A (" + std::to_string(copy) + ")";
}
// The tag is the same whichever dependant is meant; the names and the province in the text tell
// the findings apart.
std::string d3(const char* first, const char* last, const char* j) {
  return std::string("Error S5AMJ#0 part3_province: Please add form S5AMJ for dependent ") + first + " " + last +
         " for province/territory " + j + ".";
}

std::vector<Put> mj(const char* province) {
  return {{"ID", "dec31_province", province}, {"ID", "self_employ_province", "MJ"}};
}
// Business income on the return, allocated wholly to the province given
// (T2203 line 1 is the 10,000 of net income, which column 4 then adds up to).
std::vector<Put> business(const char* column, const char* allocated = "10000") {
  return {{"T1", "line135", "10000"}, {"T2203", column, allocated}};
}
const std::string kJ5 =
    "Error T2203#0 column4_total: The total income allocated to all jurisdictions at column 4 of T2203 must be equal "
    "to line 1 of T2203.";

std::vector<Case> cases() {
  return {
      // One jurisdiction.
      {"column 2 holding 0.01 only", "EPST2203", {{"ID", "dec31_province", "ON"}, {"T2203", "column2_ON", "0.01"}}, {}},
      {"the first code in the walk", "EPST2203",
       {{"ID", "dec31_province", "ON"}, {"T2203", "column2_ON", "5"}, {"T2203", "column2_AB", "3"}},
       {j1("column2_AB")}},
      {"nothing on T2203", "EPST2203", {{"ID", "dec31_province", "ON"}}, {}},

      // Several jurisdictions.
      {"no allocation, no business income", "EPST2203", mj("ON"), {kJ2, kJ4, j7("ON")}},
      {"an entered 0 is an allocation, column 4 still adds up", "EPST2203", mj("SK") + business("column2_SK", "0"),
       {kJ5}},
      {"the whole income allocated", "EPST2203", mj("SK") + business("column2_SK"), {}},
      // Line 1 of a Quebec resident is 9,957.50 here.
      {"Quebec with income outside Canada", "EPST2203",
       mj("QC") + business("column2_QC", "9457.50") + std::vector<Put>{{"T2203", "line5222", "500"}}, {kJ3}},
      {"a business in Ontario with no Ontario allocation", "EPST2203",
       mj("SK") + business("column2_SK") +
           std::vector<Put>{{"T2125", nullptr}, {"T2125", "postal_code", "K1A0B1"}, {"T2125", nullptr},
                            {"T2125", "postal_code", "M5V2T6", 1}},
       {j6("ON"), j6("ON")}},
      {"businesses in Ontario and Alberta, Alberta allocated", "EPST2203",
       mj("AB") + business("column2_AB") +
           std::vector<Put>{{"T2125", nullptr}, {"T2125", "postal_code", "K1A0B1"}, {"T2125", nullptr},
                            {"T2125", "postal_code", "T2P1J9", 1}, {"T2125", nullptr},
                            {"T2125", "postal_code", "X", 2}},
       {j6("ON")}},
      {"the residence never allocated", "EPST2203", mj("ON") + business("column2_SK"), {j7("ON")}},

      // Dependants.
      {"one jurisdiction: no dependant forms", "EPSS5AMJ",
       {{"ID", "dec31_province", "ON"}, {"S5A", nullptr}, {"S5A", "chart2_last_name", "Lee"}}, {}},
      {"names missing and a jurisdiction without its form", "EPSS5AMJ",
       mj("ON") + std::vector<Put>{{"T2203", "line5219", "4000"},
                                   {"S5A", nullptr},
                                   {"S5A", "chart2_last_name", "Lee"},
                                   {"S5A", "chart2_first_name", "Ann"},
                                   {"S5A", nullptr},
                                   {"S5A", "chart2_last_name", "Lee", 1},
                                   {"S5A", nullptr},
                                   {"S5A", "chart2_first_name", "Bo", 2},
                                   {"S5AMJ", "chart2_last_name", "Lee"},
                                   {"S5AMJ", "chart2_first_name", "Ann"},
                                   {"S5AMJ", "part3_province", "ON"}},
       {d3("Ann", "Lee", "BC"), d12(2, "first"), d12(3, "last")}},
      {"names compared exactly", "EPSS5AMJ",
       mj("ON") + std::vector<Put>{{"S5A", nullptr},
                                   {"S5A", "chart2_last_name", "Lee"},
                                   {"S5A", "chart2_first_name", "Ann"},
                                   {"S5AMJ", "chart2_last_name", "LEE"},
                                   {"S5AMJ", "chart2_first_name", "Ann"},
                                   {"S5AMJ", "part3_province", "ON"}},
       {d3("Ann", "Lee", "ON")}},
  };
}

TEST(AllocationChecks, EachCaseRecordsItsFindingsInOrder) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    // A new engine for each row, so the forms and values of one row can't reach the next.
    AllocationEngine r;
    for (const Put& p : c.puts) {
      // Entries run in the order listed, so a row must add a further copy before it sets a field
      // on that copy.
      if (!p.field) {
        r.e.current().addForm(p.form);
        continue;
      }
      // FAIL returns from the test body at once: a misspelt form or field ends the test, and the
      // rows after it don't run.
      if (!r.e.findField(p.field, p.form, p.copy)) FAIL() << "no field " << p.form << " " << p.field;
      r.e.setFieldValue(p.text, p.field, p.form, p.copy);
    }
    // Not fatal, so a row that differs is reported under its name and the later rows still run.
    // Order and repeated findings both count.
    EXPECT_EQ(r.run(c.check), c.findings);
  }
}

}  // namespace
}  // namespace qbl::reviewtest
