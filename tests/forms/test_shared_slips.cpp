// T3 and T5 slips: the other-information pairs folded into share boxes, the
// person's share of a slip held with the spouse, the lines each copy works
// out, the foreign income kept by country, and a copy split into the spouse's
// return that repeats its edits there. Amounts are round so each can be
// checked by hand.
#include <string>
#include <utility>
#include <vector>

#include "editor/navigation.h"
#include "test_t1_fixture.h"

namespace qbl::t1test {
namespace {

using Puts = std::vector<std::pair<const char*, const char*>>;  // field, text as typed

class SharedSlips : public T1Test {
 protected:
  void SetUp() override {
    T1Test::SetUp();
    copies("T3", 1);
    copies("T5", 1);
  }
  void typeAll(std::string_view form, const Puts& puts, int ret = 0) {
    for (const auto& [field, text] : puts) enter(form, field, text, ret);
  }
  double num(std::string_view form, std::string_view field, int ret = 0, int copy = 0) {
    const FieldData* f = fieldOf(form, field, ret, copy);
    return f ? f->numValue : -1;
  }
  std::string shown(std::string_view form, std::string_view field, int ret = 0, int copy = 0) {
    const FieldData* f = fieldOf(form, field, ret, copy);
    return f ? f->dispValue.str() : "(none)";
  }
  bool alerted(std::string_view text) const {
    for (const std::string& a : platform.alerts)
      if (a == text) return true;
    return false;
  }
};

// The derived lines of a T3 copy, each from the person's share of the boxes.
TEST_F(SharedSlips, T3LinesFromItsBoxesAndPairs) {
  struct Row {
    const char* what;
    Puts puts;
    double line130, line176, line107, line110;
  };
  const Row rows[] = {
      {"death benefits take the first part of the other income",
       {{"box26", "1,000"}, {"add_box1_num", "31"}, {"add_box1_amount", "200"}, {"add_box2_num", "35"},
        {"add_box2_amount", "300"}},
       800, 0, 0, 0},
      {"death benefits above the other income",
       {{"box26", "1,000"}, {"add_box1_num", "31"}, {"add_box1_amount", "200"}, {"add_box2_num", "35"},
        {"add_box2_amount", "900"}},
       900, 0, 0, 0},
      {"lump-sum pension on line 130", {{"add_box3_num", "22"}, {"add_box3_amount", "250"}}, 250, 0, 0, 0},
      {"capital gains less the deduction part and the fund losses",
       {{"box21", "5,000"}, {"box30", "1,200"}, {"add_box1_num", "37"}, {"add_box1_amount", "300"}},
       0, 3500, 1200, 0},
      {"a capital loss stays negative", {{"box21", "-700"}}, 0, -700, 0, 0},
      {"box 30 from farm property goes to line 110", {{"box30", "1,200"}, {"box30isfarm", "X"}}, 0, -1200, 0, 1200},
      {"half the slip", {{"percentage", "50"}, {"box21", "5,000"}, {"box30", "1,000"}, {"box26", "600"}},
       300, 2000, 500, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    copies("T3", 1);
    typeAll("T3", r.puts);
    EXPECT_DOUBLE_EQ(num("T3", "line130"), r.line130);
    EXPECT_DOUBLE_EQ(num("T3", "line176"), r.line176);
    EXPECT_DOUBLE_EQ(num("T3", "line107"), r.line107);
    EXPECT_DOUBLE_EQ(num("T3", "line110"), r.line110);
    EXPECT_DOUBLE_EQ(t1("line130"), r.line130);
  }
}

// A share box shows the slip's amount; the return counts the person's share of
// it, while a plain box counts in full.
TEST_F(SharedSlips, AShareCountsOnlyTheShareBoxes) {
  typeAll("T3", {{"percentage", "50"}, {"box32", "1,000"}, {"add_box1_num", "31"}, {"add_box1_amount", "400"}});
  EXPECT_EQ(shown("T3", "box32"), "1,000.00");
  EXPECT_DOUBLE_EQ(num("T3", "box32"), 500);
  EXPECT_EQ(shown("T3", "box31"), "400.00");
  EXPECT_DOUBLE_EQ(t1("line115"), 400);

  // A pair into a share box: the box keeps the full amount, scaled when read.
  typeAll("T3", {{"add_box2_num", "38"}, {"add_box2_amount", "90"}});
  EXPECT_EQ(shown("T3", "box38"), "90.00");
  EXPECT_DOUBLE_EQ(t1("line456"), 45);

  // Half a cent rounds up.
  typeAll("T5", {{"percentage", "50"}, {"box13", "0.01"}});
  EXPECT_DOUBLE_EQ(num("T5", "box13"), 0.01);
}

// Schedule 4 adds the person's share of the dividends and interest of every
// copy, and follows a change of share without any other edit.
TEST_F(SharedSlips, ScheduleFourTakesTheShareOfEveryCopy) {
  copies("T5", 2);
  typeAll("T3", {{"percentage", "50"}, {"box32", "1,000"}, {"box50", "300"}, {"add_box1_num", "25"},
                 {"add_box1_amount", "80"}});
  typeAll("T5", {{"percentage", "50"}, {"box13", "1,000"}, {"box11", "200"}, {"box25", "100"}});
  FieldData* second = fieldOf("T5", "box13", 0, 1);
  ASSERT_NE(second, nullptr);
  e->enterValue(*second, "60");
  struct Row {
    const char* field;
    double value;
  };
  for (const Row& r : {Row{"dividend1", 500 + 100}, Row{"dividend5", 150 + 50}, Row{"interest1", 40 + 500 + 60}}) {
    SCOPED_TRACE(r.field);
    EXPECT_DOUBLE_EQ(e->getNum(r.field, "S4"), r.value);
  }
  enter("T5", "percentage", "30");
  EXPECT_DOUBLE_EQ(e->getNum("interest1", "S4"), 40 + 300 + 60);
  EXPECT_DOUBLE_EQ(e->getNum("line121", "S4"), 400);
}

// Nothing entered, or 0, counts the slip in full.
TEST_F(SharedSlips, AnEmptyOrZeroShareCountsInFull) {
  for (const char* share : {"", "0", "100"}) {
    SCOPED_TRACE(std::string("share \"") + share + "\"");
    fresh();
    copies("T5", 1);
    typeAll("T5", {{"add_box1_num", "17-104"}, {"add_box1_amount", "1,000"}, {"percentage", share}});
    EXPECT_DOUBLE_EQ(num("T5", "percentage_internal"), 1);
    EXPECT_DOUBLE_EQ(t1("line104"), 1000);
  }
}

// A change of share alone rescales every amount the return reads, pair boxes
// and country columns included.
TEST_F(SharedSlips, ChangingTheShareRecomputesTheReturn) {
  typeAll("T5", {{"add_box1_num", "17-104"}, {"add_box1_amount", "1,000"}, {"add_box2_num", "15"},
                 {"add_box2_amount", "200"}, {"box18", "400"}});
  EXPECT_DOUBLE_EQ(t1("line104"), 1000);
  const std::pair<const char*, double> shares[] = {{"50", 0.5}, {"30", 0.3}, {"", 1}};
  for (const auto& [share, part] : shares) {
    SCOPED_TRACE(std::string("share ") + share);
    enter("T5", "percentage", share);
    EXPECT_DOUBLE_EQ(t1("line104"), 1000 * part);
    EXPECT_EQ(shown("T5", "box17-104"), "1,000.00");
    EXPECT_DOUBLE_EQ(num("T5", "box15_country0"), 200 * part);
    EXPECT_DOUBLE_EQ(num("T5", "line174"), 400 * part);
  }
}

// The fold: several pairs of one code add up; a code changed moves its amount;
// codes are matched as the slip prints them.
TEST_F(SharedSlips, PairsFillTheBoxesOfTheirCodes) {
  typeAll("T5", {{"add_box1_num", "14"}, {"add_box1_amount", "100"}, {"add_box2_num", "14"},
                 {"add_box2_amount", "50"}, {"add_box3_num", "014"}, {"add_box3_amount", "7"}});
  EXPECT_DOUBLE_EQ(num("T5", "box14"), 150);
  enter("T5", "add_box2_num", "17-121");
  EXPECT_DOUBLE_EQ(num("T5", "box14"), 100);
  EXPECT_DOUBLE_EQ(num("T5", "box17-121"), 50);
  enter("T5", "add_box1_num", "");
  EXPECT_EQ(shown("T5", "box14"), "");

  // T3 codes are numbers; a main box is no code of the list.
  typeAll("T3", {{"box26", "600"}, {"add_box1_num", "26"}, {"add_box1_amount", "100"}});
  EXPECT_DOUBLE_EQ(num("T3", "box26"), 600);
}

// A T5 annuity received on the death of a spouse is pension income.
TEST_F(SharedSlips, AnAnnuityOnTheDeathOfASpouseMovesToBox191) {
  typeAll("T5", {{"add_box1_num", "19"}, {"add_box1_amount", "300"}});
  EXPECT_DOUBLE_EQ(num("T5", "box19"), 300);
  EXPECT_DOUBLE_EQ(t1("line115"), 0);
  enter("T5", "death_of_spouse", "X");
  EXPECT_DOUBLE_EQ(num("T5", "box19"), 0);
  EXPECT_DOUBLE_EQ(num("T5", "box191"), 300);
  EXPECT_DOUBLE_EQ(t1("line115"), 300);
  enter("T5", "death_of_spouse", "");
  EXPECT_DOUBLE_EQ(num("T5", "box191"), 0);
  EXPECT_DOUBLE_EQ(num("T5", "box19"), 300);
}

// Foreign amounts sit in the column of the slip's country, 0 to 4.
TEST_F(SharedSlips, ForeignIncomeByCountry) {
  struct Row {
    const char* country;
    int column;  // -1: no column
  };
  typeAll("T3", {{"add_box1_num", "24"}, {"add_box1_amount", "500"}});
  for (const Row& r : {Row{"2", 2}, Row{"0", 0}, Row{"7", -1}, Row{"", 0}, Row{"4", 4}}) {
    SCOPED_TRACE(std::string("country ") + r.country);
    enter("T3", "foreign_country", r.country);
    for (int k = 0; k < 5; ++k)
      EXPECT_DOUBLE_EQ(num("T3", "box24_country" + std::to_string(k)), k == r.column ? 500 : 0) << k;
  }
  EXPECT_TRUE(alerted("Don't designate foreign country if you only have foreign income from one country."));

  // The person's share is what each column holds.
  enter("T3", "percentage", "40");
  EXPECT_DOUBLE_EQ(num("T3", "box24_country4"), 200);
}

TEST_F(SharedSlips, CodesThatNeedAnotherFormSayWhich) {
  struct Row {
    const char* form;
    const char* field;
    const char* code;
    const char* message;
  };
  const Row rows[] = {
      {"T3", "add_box4_num", "35",
       "You may be able to exclude up to $10,000 from income. The total tax-free amount for all years cannot be "
       "more than $10,000.\nEnter death benefits exceed the tax-free amount."},
      {"T3", "add_box6_num", "24",
       "Please also use form T2125 to add the foreign business income to your tax return. Enter following info on "
       "T2125.\n\n 1. Business name - your name\n 2. Fiscal period - January 1st to December 31st\n 3. Industry code "
       "- 526912\n 4. Only enter on line 8000 of T2125 the amount from box 24 of T3 and don't enter other lines on "
       "T2125.\n\n(Unselect and reselect box 24 to show the message.)"},
      {"T5", "add_box3_num", "17-135",
       "You need to use form T2125 to claim your royalties that have expenses associated with them."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    platform.alerts.clear();
    enter(r.form, r.field, r.code);  // accepted after the message
    ASSERT_EQ(platform.alerts.size(), 1u);
    EXPECT_EQ(platform.alerts.back(), r.message);
    EXPECT_EQ(fieldOf(r.form, r.field)->value, r.code);
  }
}

// The SIN box of every slip of these families follows "ID" of its own return.
TEST_F(SharedSlips, SinBoxesFollowThePersonsSin) {
  joint();
  const std::pair<const char*, const char*> boxes[] = {
      {"T3", "box12"}, {"T5", "box22"}, {"T5003", "box2"}, {"T5008", "box12"}, {"T4A(P)", "box12"}};
  for (const auto& [form, box] : boxes) copies(form, 2);
  enter("ID", "SIN", "046454286");
  for (const auto& [form, box] : boxes) {
    SCOPED_TRACE(form);
    EXPECT_EQ(fieldOf(form, box, 0, 1)->value, "046454286");
    EXPECT_EQ(fieldOf(form, box, 1, 0)->value, "");
    EXPECT_TRUE(fieldOf(form, box)->isComputed());
  }
}

// A slip held with the spouse, split into the spouse's return: each return
// counts its own share, and an edit of either copy is repeated in the other.
TEST_F(SharedSlips, ASplitSlipCountsEachShareAndMirrorsItsEdits) {
  joint();
  typeAll("T3", {{"percentage", "60"}, {"box26", "1,000"}, {"add_box1_num", "31"}, {"add_box1_amount", "200"}});
  platform.answer(AnswerYes);
  ASSERT_EQ(split2Spouse(*e, "T3", 0), 0);
  ASSERT_EQ(e->tp(1).form("T3")->copyCount(), 1);
  // The pair box is rebuilt from the copied pair, not copied.
  EXPECT_EQ(shown("T3", "box31", 1), "200.00");
  EXPECT_DOUBLE_EQ(num("T3", "box26", 0), 600);
  EXPECT_DOUBLE_EQ(num("T3", "box26", 1), 400);
  EXPECT_DOUBLE_EQ(t1("line130", 0), 400);  // 600 less the plain 200 of box 31, in full in each return
  EXPECT_DOUBLE_EQ(t1("line130", 1), 200);

  // An edit in the spouse's copy reaches the first copy.
  enter("T3", "box26", "2,000", 1);
  EXPECT_EQ(shown("T3", "box26", 0), "2,000.00");
  EXPECT_DOUBLE_EQ(t1("line130", 0), 1000);
  EXPECT_DOUBLE_EQ(t1("line130", 1), 600);
  enter("T3", "add_box2_num", "35", 0);
  enter("T3", "add_box2_amount", "100", 0);
  EXPECT_DOUBLE_EQ(num("T3", "box35", 1), 100);

  // Each share stays its own; a change only warns.
  platform.alerts.clear();
  enter("T3", "percentage", "70", 1);
  EXPECT_DOUBLE_EQ(num("T3", "percentage", 0), 0.6);
  EXPECT_EQ(platform.alerts,
            std::vector<std::string>{
                "You might need to adjust the percentage of corresponding T3 in your spousal return as well."});
  EXPECT_DOUBLE_EQ(num("T3", "box26", 1), 1400);
}

// A T5 split the same way: its pair boxes and country columns are rebuilt at
// the spouse's share.
TEST_F(SharedSlips, AT5SplitRebuildsThePairBoxesAtEachShare) {
  joint();
  typeAll("T5", {{"percentage", "60"}, {"add_box1_num", "17-104"}, {"add_box1_amount", "1,000"},
                 {"add_box2_num", "16"}, {"add_box2_amount", "50"}, {"foreign_country", "1"}});
  platform.answer(AnswerYes);
  ASSERT_EQ(split2Spouse(*e, "T5", 0), 0);
  EXPECT_DOUBLE_EQ(t1("line104", 0), 600);
  EXPECT_DOUBLE_EQ(t1("line104", 1), 400);
  EXPECT_DOUBLE_EQ(num("T5", "box16_country1", 0), 30);
  EXPECT_DOUBLE_EQ(num("T5", "box16_country1", 1), 20);
  enter("T5", "add_box1_amount", "2,000", 0);
  EXPECT_DOUBLE_EQ(t1("line104", 0), 1200);
  EXPECT_DOUBLE_EQ(t1("line104", 1), 800);
}

}  // namespace
}  // namespace qbl::t1test
