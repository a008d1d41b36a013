// Families in the return list, dependants added to "S5A" and their refresh
// from the dependants' own returns.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "files/family.h"
#include "platform/headless.h"

namespace qbl {
namespace {

// "S5A" with the fields the family dialog and the refresh write.
constexpr FieldDef kS5A[] = {
    {"fileName", FT_TEXT, "", "", 1},         {"modified", FT_TEXT, "", "", 1},
    {"chart2_SIN", FT_SIN, "", "", 1},        {"chart2_first_name", FT_TEXT, "", "", 1},
    {"chart2_last_name", FT_TEXT, "", "", 1}, {"chart2_net_income", FT_MONEY, "", "", 1},
    {"line318_line6", FT_MONEY, "", "", 1},   {"line318_line4", FT_MONEY, "", "", 1},
    {"chart5848_line4", FT_MONEY, "", "", 1}, {"chart2_year", FT_YEAR, "", "", 1},
    {"chart2_month", FT_MONTH, "", "", 1},    {"chart2_day", FT_DAY, "", "", 1},
};

// Ties a copy to the twelve fields of kS5A, the table the field calls in these tests go through; a
// field used in a new test has to be added there first.
class S5ACopy : public FormData {
 public:
  using FormData::FormData;
  std::span<const FieldDef> fieldTable() const override { return kS5A; }
};

class S5AForm : public FormBase {
 public:
  S5AForm(Taxpayer& t) : FormBase(t, "S5A") {}
  // Hands the caller ownership of a new copy, built with this form as its constructor argument.
  std::unique_ptr<FormData> newCopy() override { return std::make_unique<S5ACopy>(*this); }
};

// Keeps the SIN exactly as passed, with or without dashes, so a test can choose the spelling it
// needs. The last name is the same for every row, so a shared name is no sign of kinship: the
// neighbour has it too.
ReturnAttr row(const char* sin, const char* first, const char* file, const char* joint = "", const char* parent1 = "",
               const char* parent2 = "") {
  ReturnAttr r;
  r.SIN = sin;
  r.firstName = first;
  r.lastName = "Tremblay";
  r.fileName = file;
  r.joint = joint;
  r.parent1_SIN = parent1;
  r.parent2_SIN = parent2;
  return r;
}

// Avery and Jordan's couple file, their son Sam, Sam's daughter Lee, and an
// unrelated neighbour.
std::vector<ReturnAttr> familyList() {
  // The tests rely on this order: index 0 is the neighbour and index 3 is Sam in Sam.X17. Sam is
  // listed twice under one SIN, the second time from Sam-R1.X17. Lee names Sam as parent1, and Sam
  // names Avery, which gives a chain of three generations.
  return {
      row("999-888-777", "Pat", "Neighbour.X17"),
      row("123-456-782", "Avery", "Tremblay.X17", "1"),
      row("234-567-899", "Jordan", "Tremblay.X17", "2"),
      row("345-678-908", "Sam", "Sam.X17", "", "123-456-782"),
      row("678-901-232", "Lee", "Lee.X17", "", "345-678-908"),
      row("345-678-908", "Sam", "Sam-R1.X17", "", "123-456-782"),
  };
}

struct FamilyTest : ::testing::Test {
  // The engine is given a pointer to this platform, so it is declared before the engine and
  // destroyed after it.
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;
  void SetUp() override {
    EngineConfig c{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform};
    // Builds S5A from the small classes above and answers nullptr for any other form name.
    c.formFactory = [](Taxpayer& t, std::string_view name) -> std::unique_ptr<FormBase> {
      if (name == "S5A") return std::make_unique<S5AForm>(t);
      return nullptr;
    };
    e = std::make_unique<Engine>(std::move(c));
    e->startUp();
    e->initDone = true;
  }
  std::string disp(const char* field, int copy = 0, int ret = 0) { return e->getDisp(field, "S5A", copy, ret); }
  int copies(int ret = 0) { return e->tp(ret).form("S5A")->copyCount(); }
};

TEST_F(FamilyTest, FindsParentsSpousesChildrenAndGrandchildren) {
  const auto list = familyList();
  // Whichever member is typed, dashed or not, the same five rows come back: both spouses, Sam's
  // two files and Lee. Avery, list index 1, comes first and Sam-R1.X17, list index 5, comes last.
  for (const char* typed : {"123456782", "234-567-899", "345678908", "678-901-232"}) {
    const Family f = findFamily(list, typed);
    EXPECT_EQ(f.message, "") << typed;
    ASSERT_EQ(f.rows.size(), 5u) << typed;
    EXPECT_EQ(f.rows[0].firstName, "Avery");
    EXPECT_EQ(f.rows[4].fileName, "Sam-R1.X17");
  }
  // The neighbour is linked to nobody and gets a family of one. Eight digits give a message and no
  // rows, while an empty entry gives no rows and no message.
  EXPECT_EQ(findFamily(list, "999888777").rows.size(), 1u);
  EXPECT_EQ(findFamily(list, "12345678").message, "SIN must be 9 digits.");
  EXPECT_TRUE(findFamily(list, "12345678").rows.empty());
  const Family none = findFamily(list, "");
  EXPECT_TRUE(none.rows.empty());
  EXPECT_EQ(none.message, "");
}

TEST_F(FamilyTest, AddsADependantFromTheRow) {
  // The return's own SIN must be in place before the self check further down, which offers Avery's
  // row with this same number.
  e->setFieldValue("123456782", "SIN", "ID", 0, 0);
  ReturnAttr sam = row("345-678-908", "Sam", "Sam.X17");
  sam.modified = "18-03-01 10:00:00";
  sam.netIncome = "3,000.00";
  sam.taxableIncome = "3,000.00";
  sam.line318_dependent = "1,234.00";
  sam.line5848_dependent = "0";
  sam.DOB_year = "2005";
  sam.DOB_month = "09";
  sam.DOB_day = "01";
  // Starts at -1 so that the 0 expected below can only have been written by addDependant, which
  // reports the index of the copy it filled.
  int copy = -1;
  EXPECT_EQ(addDependant(*e, sam, copy), "");
  EXPECT_EQ(copy, 0);
  EXPECT_EQ(disp("chart2_SIN"), "345-678-908");
  EXPECT_EQ(disp("fileName"), "Sam.X17");
  EXPECT_EQ(disp("modified"), "18-03-01 10:00:00");
  EXPECT_EQ(disp("chart2_net_income"), "3,000.00");
  // The amount comes from the row's line318_dependent, although the field it lands in has a
  // different name.
  EXPECT_EQ(disp("line318_line4"), "1,234.00");
  EXPECT_EQ(disp("chart2_month"), "09");
  EXPECT_FALSE(e->saved);
  EXPECT_EQ(dependentMark(*e, sam), "***");

  int again = -1;
  // Each refusal comes back as text, and an empty string means the row was added. The two refusals
  // here use up no copy: Riley, added next, gets index 1 and the form ends with two copies.
  EXPECT_EQ(addDependant(*e, sam, again),
            "The selected SIN 345-678-908 has been added as depenent of current tax return.");
  EXPECT_EQ(addDependant(*e, row("123-456-782", "Avery", "Tremblay.X17"), again), "Can't add self as dependent.");
  EXPECT_EQ(addDependant(*e, row("456-789-015", "Riley", "Riley.X17"), again), "");
  EXPECT_EQ(again, 1);
  EXPECT_EQ(copies(), 2);

  e->addSpouseReturn();
  // Makes the first return current again before Jordan's SIN goes into the second one. The row
  // then spells that SIN without dashes and is still recognised as the spouse.
  e->currTaxpayer = 0;
  e->setFieldValue("234-567-899", "SIN", "ID", 0, 1);
  EXPECT_EQ(addDependant(*e, row("234567899", "Jordan", "Tremblay.X17"), again), "Can't add spouse as dependent.");
  EXPECT_EQ(copies(), 2);
}

TEST_F(FamilyTest, RefreshWritesOnlyWhatChanged) {
  e->tp(0).addForm("S5A");
  e->setFieldValue("Sam.X17", "fileName", "S5A", 0, 0);
  e->setFieldValue("345678908", "chart2_SIN", "S5A", 0, 0);
  // Capitals here against "Sam" in the list set up the letter case check at the end.
  e->setFieldValue("SAM", "chart2_first_name", "S5A", 0, 0);
  e->setFieldValue("Tremblay", "chart2_last_name", "S5A", 0, 0);
  e->setFieldValue("2,500.00", "chart2_net_income", "S5A", 0, 0);
  // A dependant entered by hand: no file, never refreshed.
  e->tp(0).addForm("S5A");
  // The SIN is the same as in copy 0, so the lack of a file name is what keeps this copy's 1.00
  // from being replaced.
  e->setFieldValue("345678908", "chart2_SIN", "S5A", 1, 0);
  e->setFieldValue("1.00", "chart2_net_income", "S5A", 1, 0);

  std::vector<ReturnAttr> list = familyList();
  // Changes Sam's row for Sam.X17 and leaves the one for Sam-R1.X17 without an income, so a match
  // by SIN alone could pick the wrong row.
  list[3].netIncome = "3,000.00";
  list[3].DOB_year = "2005";
  // Another person now in Sam's file: the SIN no longer matches.
  list.push_back(row("567-890-124", "Other", "Sam.X17"));
  // This amount would show up in copy 0 if rows were matched by file name alone.
  list.back().netIncome = "9,999.00";

  // The answer is true because something was written: the income goes from 2,500.00 to 3,000.00
  // and the empty year becomes 2005. The second call, with the same list, finds nothing left to
  // change and answers false.
  EXPECT_TRUE(refreshDependants(*e, list));
  EXPECT_EQ(disp("chart2_net_income"), "3,000.00");
  EXPECT_EQ(disp("chart2_year"), "2005");
  EXPECT_EQ(disp("chart2_first_name"), "SAM");  // a difference of letter case only
  EXPECT_EQ(disp("chart2_net_income", 1), "1.00");
  EXPECT_FALSE(refreshDependants(*e, list));
}

TEST_F(FamilyTest, RefreshCoversBothReturnsOfACouple) {
  e->addSpouseReturn();
  // Both returns claim the same child from the same file, so a single refresh has to write the
  // income into copy 0 of each.
  for (int ret : {0, 1}) {
    e->tp(ret).addForm("S5A");
    e->setFieldValue("Sam.X17", "fileName", "S5A", 0, ret);
    e->setFieldValue("345-678-908", "chart2_SIN", "S5A", 0, ret);
  }
  std::vector<ReturnAttr> list = familyList();
  list[3].netIncome = "3,000.00";
  EXPECT_TRUE(refreshDependants(*e, list));
  EXPECT_EQ(disp("chart2_net_income", 0, 0), "3,000.00");
  EXPECT_EQ(disp("chart2_net_income", 0, 1), "3,000.00");
}

TEST(FamilyCells, AgeAndCurrentMark) {
  ReturnAttr r = row("123-456-782", "Avery", "Tremblay.X17");
  // With no birth year the result is the full 2017, as if the year were 0; with 2000 it is 2017 -
  // 2000 = 17.
  EXPECT_EQ(familyAge(r), 2017);
  r.DOB_year = "2000";
  EXPECT_EQ(familyAge(r), 17);
  // The mark needs the row's file name to match the last part of the open path. Tremblay-R1.X17
  // gets none, although the SIN is the same.
  EXPECT_EQ(currentMark(r, "123-456-782", "/home/a/returns/Tremblay.X17"), "***");
  EXPECT_EQ(currentMark(r, "123-456-782", "/home/a/returns/Tremblay-R1.X17"), "");
  EXPECT_EQ(currentMark(r, "123456782", "Tremblay.X17"), "");
}

}  // namespace
}  // namespace qbl
