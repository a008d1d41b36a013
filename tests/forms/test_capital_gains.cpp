// Schedule 3 and its transactions form S3A: the row gains of each class, the
// class totals over all copies, the summary on the first copy, the slips'
// capital gains, and a holding split between the spouses, each return taking
// its own share. Amounts are round so each can be checked by hand.
#include <string>
#include <utility>
#include <vector>

#include "editor/navigation.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

struct Put {
  const char* form;
  const char* field;
  const char* text;  // as typed
  int copy = 0;
};
struct Want {
  const char* form;
  const char* field;
  double value;
  int copy = 0;
};

class CapitalGains : public T1Test {
 protected:
  void typeAt(const Put& p, int ret = 0) {
    FieldData* f = fieldOf(p.form, p.field, ret, p.copy);
    ASSERT_NE(f, nullptr);
    const EntryResult r = e->enterValue(*f, p.text);
    EXPECT_TRUE(r.accepted) << p.form << " " << p.field << " \"" << p.text << "\": " << r.message;
  }
  void typeAll(const std::vector<Put>& puts, int ret = 0) {
    for (const Put& p : puts) typeAt(p, ret);
  }
  double num(std::string_view form, std::string_view field, int ret = 0, int copy = 0) {
    const FieldData* f = fieldOf(form, field, ret, copy);
    return f ? f->numValue : -1;
  }
  std::string shown(std::string_view form, std::string_view field, int ret = 0, int copy = 0) {
    const FieldData* f = fieldOf(form, field, ret, copy);
    return f ? f->dispValue.str() : "(none)";
  }
  void expectAll(const std::vector<Want>& wants, int ret = 0) {
    for (const Want& w : wants)
      EXPECT_DOUBLE_EQ(num(w.form, w.field, ret, w.copy), w.value) << w.form << "#" << w.copy << " " << w.field;
  }
  int printNum(std::string_view form, int copy = 0, int ret = 0) {
    return e->tp(ret).form(form)->copy(copy)->printNum();
  }
};

// ---------------------------------------------------------------- Schedule 3

TEST_F(CapitalGains, RowGainsAndTheirClassLines) {
  struct Case {
    const char* what;
    std::vector<Put> puts;
    std::vector<Want> wants;
  };
  const Case cases[] = {
      {"a small business share gain: proceeds less ACB less outlays",
       {{"S3", "first_proceeds", "10,000"}, {"S3", "first_ACB", "6,000"}, {"S3", "first_expenses", "500"}},
       {{"S3", "first_gain", 3500}, {"S3", "line106", 10000}, {"S3", "line107", 3500}, {"S3", "lineA", 3500},
        {"S3", "line197", 3500}, {"S3", "line199", 1750}, {"T1", "line127", 1750}}},
      {"a negative ACB gives a gain above the proceeds",
       {{"S3", "forth_proceeds", "1,000"}, {"S3", "forth_ACB", "-200"}},
       {{"S3", "forth_gain", 1200}, {"S3", "line136", 1000}, {"S3", "line138", 1200}}},
      {"a personal-use loss without the mark counts nothing",
       {{"S3", "seventh_proceeds", "1,000"}, {"S3", "seventh_ACB", "1,500"}},
       {{"S3", "seventh_gain", 0}, {"S3", "line158", 0}, {"S3", "lineA", 0}}},
      {"a personal-use loss with the mark lowers line 158",
       {{"S3", "seventh_proceeds", "1,000"}, {"S3", "seventh_ACB", "1,500"}, {"S3", "personalLoss", "X"}},
       {{"S3", "seventh_gain", -500}, {"S3", "line158", -500}, {"S3", "lineA", -500}}},
      {"a net loss stays negative and leaves line 5230 at 0",
       {{"S3", "third_proceeds", "1,000"}, {"S3", "third_ACB", "5,000"}},
       {{"S3", "line132", -4000}, {"S3", "line197", -4000}, {"S3", "line199", -2000}, {"S3", "line5230", 0},
        {"T1", "line127", 0}}},
      {"foreclosure gains within the taxable gain",
       {{"S3", "second_mortgage_proceeds", "1,000"},
        {"S3", "sixth_proceeds", "500"},
        {"S3", "sixth_ACB", "1,000"},
        {"S3", "first_proceeds", "3,500"}},
       {{"S3", "line124", 1000}, {"S3", "line155", -500}, {"S3", "line197", 4000}, {"S3", "line199", 2000},
        {"S3", "line5230", 500}}},
      {"foreclosure gains limited to the taxable gain",
       {{"S3", "second_mortgage_proceeds", "1,000"},
        {"S3", "sixth_proceeds", "500"},
        {"S3", "sixth_ACB", "1,000"},
        {"S3", "first_proceeds", "100"}},
       {{"S3", "line197", 600}, {"S3", "line199", 300}, {"S3", "line5230", 300}}},
      {"a gift of class 5 property goes to the donation worksheet",
       {{"S3", "forth_proceeds", "10,000"}, {"S3", "forth_ACB", "6,000"}, {"S3", "giftDonation", "X"}},
       {{"S3", "capital_property_donation", 10000}, {"S3", "capital_property_gain", 4000},
        {"S3", "capital_property_gift", 1}}},
      {"a gift mark without class 5 amounts is no gift",
       {{"S3", "giftDonation", "X"}},
       {{"S3", "capital_property_donation", 0}, {"S3", "capital_property_gift", 0}}},
      {"line 161 comes off the classes' total",
       {{"S3", "fifth_proceeds", "2,000"}, {"S3", "fifth_ACB", "1,000"}, {"S3", "line161", "400"}},
       {{"S3", "line153", 1000}, {"S3", "lineB", 1000}, {"S3", "lineD", 600}, {"S3", "line199", 300}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    typeAll(c.puts);
    expectAll(c.wants);
  }
}

// The slips' capital gains: T3 box 30 as a small business or farm gain, the
// rest of box 21 on line 176; T5, T4PS and partnership gains on line 174.
TEST_F(CapitalGains, SlipGainsReachTheirLines) {
  copies("T3", 1);
  copies("T5", 1);
  copies("T4PS", 1);
  copies("T5013", 1);
  copies("T5013_", 1);
  typeAll({{"T3", "box21", "1,000"}, {"T3", "box30", "300"}, {"T5", "box18", "200"},
           {"T4PS", "box34", "-50"}, {"T5013", "box151", "80"}, {"T5013_", "box70", "20"}});
  expectAll({{"S3", "line107", 300}, {"S3", "line110", 0}, {"S3", "line176", 700}, {"S3", "line174", 250},
             {"S3", "lineA", 300}, {"S3", "lineH", 1250}, {"S3", "line199", 625}, {"T1", "line127", 625}});
  // Box 30 of a farm or fishing property slip moves to line 110.
  typeAt({"T3", "box30isfarm", "X"});
  expectAll({{"S3", "line107", 0}, {"S3", "line110", 300}, {"S3", "line199", 625}});
  // Capital gains that are split income come off line 176.
  typeAt({"T1206", "lineF", "100"});
  expectAll({{"S3", "line176", 600}, {"S3", "line199", 575}});
}

// Every copy adds its rows to the class lines, which stand on each copy; the
// summary stands on the first copy only.
TEST_F(CapitalGains, ClassLinesCoverEveryCopyAndTheSummaryTheFirst) {
  copies("S3", 2);
  typeAll({{"S3", "first_proceeds", "1,000"}, {"S3", "first_proceeds", "2,000", 1}});
  expectAll({{"S3", "line107", 3000, 0}, {"S3", "line107", 3000, 1}, {"S3", "lineA", 3000, 0},
             {"S3", "line199", 1500, 0}, {"S3", "lineA", 0, 1}, {"S3", "line199", 0, 1}, {"S3", "line5230", 0, 1},
             {"T1", "line127", 1500}});
  // A copy added later shows the same totals at once.
  copies("S3", 3);
  expectAll({{"S3", "line107", 3000, 2}, {"S3", "line106", 3000, 2}, {"S3", "lineA", 0, 2}});
  // A further copy with no rows of its own is printed, for the class lines it shows.
  EXPECT_EQ(printNum("S3", 2), 0);
  typeAll({{"S3", "first_proceeds", "", 1}});
  expectAll({{"S3", "line107", 1000, 1}, {"S3", "line199", 500, 0}});
  // An amount changed on the first copy reaches the totals the others show.
  typeAll({{"S3", "first_proceeds", "4,000"}});
  expectAll({{"S3", "line107", 4000, 1}, {"S3", "line106", 4000, 2}, {"S3", "line199", 2000, 0}});
}

TEST_F(CapitalGains, APrintedCopyNeedsAnAmount) {
  typeAt({"S3", "first_name_of_corp", "Acme Ltd."});
  EXPECT_EQ(printNum("S3"), -1);
  typeAt({"S3", "first_proceeds", "1"});
  EXPECT_EQ(printNum("S3"), 0);
}

TEST_F(CapitalGains, Code179BoxesAreExclusive) {
  typeAll({{"S3", "box1", "X"}, {"S3", "box3", "X"}});
  EXPECT_EQ(shown("S3", "box1"), "");
  typeAt({"S3", "box2", "X"});
  EXPECT_EQ(shown("S3", "box2"), "X");
  EXPECT_EQ(shown("S3", "box1"), "");
  EXPECT_EQ(shown("S3", "box3"), "");
}

// Listed-property losses of other years reduce only this year's gain.
TEST_F(CapitalGains, ListedPropertyLossesOfOtherYearsStopAtTheGain) {
  if (!e->findField("personal_thisyear", "LOSS", 0, 0)) GTEST_SKIP() << "waiting for LOSS personal_thisyear";
  struct Case {
    const char* gain2;  // proceeds of the second copy's row; the first has 500
    double lpp, line159;
  };
  for (const Case& c : {Case{"300", 800, 0}, Case{"0", 500, 0}}) {
    SCOPED_TRACE(c.gain2);
    fresh();
    copies("S3", 2);
    // 1,000 of losses of other years, all claimed: a claim is held within them.
    e->findField("personal_amount1", "LOSS", 0, 0)->setFieldValue("1000");
    e->findField("personal_thisyear", "LOSS", 0, 0)->setFieldValue("1000");
    typeAll({{"S3", "eighth_proceeds", "500"}, {"S3", "eighth_proceeds", c.gain2, 1}});
    expectAll({{"S3", "lpp_losses", c.lpp}, {"S3", "line159", c.line159}});
  }
  fresh();
  typeAll({{"S3", "eighth_proceeds", "200"}, {"S3", "eighth_ACB", "500"}});
  expectAll({{"S3", "eighth_gain", -300}, {"S3", "lpp_losses", 0}, {"S3", "line159", 0}});
}

// ---------------------------------------------------------------- S3A

class Transactions : public CapitalGains {
 protected:
  void SetUp() override {
    CapitalGains::SetUp();
    copies("S3A", 1);
  }
  // Rows 3 and 7 only: a loss of 200 and a gain of 1,900.
  void twoRows(int ret = 0) {
    typeAll({{"S3A", "proceed3", "1,000"}, {"S3A", "ACB3", "1,200"}, {"S3A", "proceed7", "5,000"},
             {"S3A", "ACB7", "3,000"}, {"S3A", "expense7", "100"}},
            ret);
  }
  bool alerted(std::string_view text) const {
    for (const std::string& a : platform.alerts)
      if (a == text) return true;
    return false;
  }
};

TEST_F(Transactions, RowsAndTotalsCountInFullWithoutAShare) {
  twoRows();
  expectAll({{"S3A", "gain3", -200}, {"S3A", "gain7", 1900}, {"S3A", "line131", 6000}, {"S3A", "line132", 1700},
             {"S3A", "line131_split", 6000}, {"S3A", "percentage_internal", 1}, {"S3", "line131", 6000},
             {"S3", "line132", 1700}, {"S3", "line199", 850}});
  EXPECT_EQ(printNum("S3A"), 0);
}

// All 50 rows count: row n sells for n dollars and cost nothing.
TEST_F(Transactions, EveryRowCounts) {
  for (int r = 1; r <= 50; ++r) {
    const std::string cell = "proceed" + std::to_string(r);
    const std::string amount = std::to_string(r);
    typeAt({"S3A", cell.c_str(), amount.c_str()});
    ASSERT_DOUBLE_EQ(num("S3A", "gain" + std::to_string(r)), r);
  }
  expectAll({{"S3A", "line131", 1275}, {"S3A", "line132", 1275}, {"S3", "line131", 1275}});
}

TEST_F(Transactions, AShareScalesWhatScheduleThreeTakes) {
  twoRows();
  typeAt({"S3A", "percentage", "60"});
  EXPECT_EQ(shown("S3A", "line131_split"), "6,000.00");
  expectAll({{"S3A", "line131_split", 3600}, {"S3A", "line132_split", 1020}, {"S3", "line131", 3600},
             {"S3", "line132", 1020}, {"S3", "line199", 510}});
  // Two holdings add up, each at its own share.
  copies("S3A", 2);
  typeAll({{"S3A", "proceed1", "1,000", 1}});
  expectAll({{"S3", "line131", 4600}, {"S3", "line132", 2020}});
}

TEST_F(Transactions, ASplitGivesEachSpouseTheirShare) {
  joint();
  twoRows();
  typeAt({"S3A", "percentage", "60"});
  platform.answer(AnswerYes);
  ASSERT_EQ(split2Spouse(*e, "S3A", 0), 0);
  EXPECT_TRUE(alerted("Form S3A is copied to spousal return.\n\nYour percentage: 60.00%\n\nYour spouse's "
                      "percentage: 40.00%"));
  EXPECT_EQ(shown("S3A", "percentage", 1), "40.00%");
  EXPECT_EQ(shown("S3A", "proceed7", 1), "5,000.00");
  expectAll({{"S3A", "line131_split", 3600}, {"S3", "line131", 3600}, {"S3", "line132", 1020}}, 0);
  expectAll({{"S3A", "line131_split", 2400}, {"S3", "line131", 2400}, {"S3", "line132", 680}}, 1);

  // An edit of either copy is repeated in the other; a cleared amount clears both.
  typeAt({"S3A", "proceed2", "500"}, 1);
  EXPECT_EQ(shown("S3A", "proceed2", 0), "500.00");
  expectAll({{"S3", "line132", 1320}}, 0);
  expectAll({{"S3", "line132", 880}}, 1);
  typeAt({"S3A", "proceed2", "0"}, 0);
  EXPECT_EQ(shown("S3A", "proceed2", 1), "");
  expectAll({{"S3", "line132", 680}}, 1);

  // A new share only warns; the spouse's stays.
  platform.alerts.clear();
  typeAt({"S3A", "percentage", "70"}, 0);
  EXPECT_EQ(platform.alerts,
            std::vector<std::string>{
                "You might need to adjust the percentage of corresponding S3A in your spousal return as well."});
  EXPECT_EQ(shown("S3A", "percentage", 1), "40.00%");

  // The same copy cannot be split twice.
  platform.alerts.clear();
  EXPECT_EQ(split2Spouse(*e, "S3A", 0), -1);
  EXPECT_TRUE(alerted("This form has been split to spousal return already."));
}

TEST_F(Transactions, AnUndesignatedShareSplitsEquallyOrNotAtAll) {
  joint();
  twoRows();
  platform.answer(AnswerYes);
  platform.answer(AnswerNo);
  EXPECT_EQ(split2Spouse(*e, "S3A", 0), -1);
  EXPECT_EQ(shown("S3A", "percentage"), "");
  EXPECT_EQ(e->tp(1).form("S3A")->copy(0)->spouseForm, nullptr);
  expectAll({{"S3", "line132", 1700}}, 0);

  platform.answer(AnswerYes);
  platform.answer(AnswerYes);
  ASSERT_EQ(split2Spouse(*e, "S3A", 0), 0);
  EXPECT_EQ(shown("S3A", "percentage", 0), "50.00%");
  EXPECT_EQ(shown("S3A", "percentage", 1), "50.00%");
  expectAll({{"S3", "line132", 850}, {"S3", "line199", 425}}, 0);
  expectAll({{"S3", "line132", 850}, {"S3", "line199", 425}}, 1);
}

}  // namespace
}  // namespace qbl::t1test
