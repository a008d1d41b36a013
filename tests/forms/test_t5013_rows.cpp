// The partnership slip "T5013": its coded rows build its boxes, the credit
// splits of boxes 186 and 187 and the foreign buckets by country; the
// statements "T5013_" and "T5013A_" place their foreign amounts under one
// country number. Amounts a preparer can check by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/fielddata.h"
#include "engine/taxpayer.h"
#include "platform/headless.h"

namespace qbl {
namespace {

// Types values into an Engine the way a preparer would and reads back what the recalculation
// leaves on the slips and on T1. The helpers form a chain: row() goes through enter(), which fails
// the test unless type() returns an empty string, and type() hands the text to enterValue(); num()
// and text() then read the results. Entries stay in place for the rest of a test, so later steps
// build on rows typed earlier, while a new engine for each test keeps tests apart.
class T5013Rows : public ::testing::Test {
 protected:
  // Declared before the engine, which holds a pointer to it: members are destroyed in reverse
  // order, so the platform outlives the engine.
  HeadlessPlatform platform;
  std::unique_ptr<Engine> e;

  void SetUp() override {
    e = std::make_unique<Engine>(EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform});
    e->startUp();
    e->initDone = true;
    // This first call leaves the slip with copy 0 only; a test that needs copy 1 calls addForm
    // again.
    e->tp(0).addForm("T5013");
  }
  // What the preparer types; "" when accepted, else the refusal.
  std::string type(const std::string& form, const std::string& field, const std::string& text, int copy = 0) {
    FieldData* f = e->findField(field, form, copy, 0);
    if (!f) return "(no field " + field + ")";
    const EntryResult r = e->enterValue(*f, text);
    // A refusal without a message becomes "(refused)", so that an empty string can only mean the
    // entry was accepted.
    return r.accepted ? std::string() : r.message.empty() ? std::string("(refused)") : r.message;
  }
  void enter(const std::string& form, const std::string& field, const std::string& text, int copy = 0) {
    EXPECT_EQ(type(form, field, text, copy), "") << form << " " << field << " \"" << text << "\"";
  }
  // The amount goes in last, so the rebuild it sets off sees the complete row. An empty code is
  // not typed at all, which leaves any code the row already had.
  void row(int i, const std::string& box, const std::string& amount, const std::string& code = "", int copy = 0) {
    const std::string n = "add_box" + std::to_string(i);
    enter("T5013", n + "_num", box, copy);
    if (!code.empty()) enter("T5013", n + "_code", code, copy);
    enter("T5013", n + "_amount", amount, copy);
  }
  double num(const std::string& form, const std::string& field, int copy = 0) {
    return e->getNum(field, form, copy, 0);
  }
  std::string text(const std::string& form, const std::string& field, int copy = 0) {
    return e->getText(field, form, copy, 0);
  }
};

TEST_F(T5013Rows, RowsOfOneBoxAddUpAndARebuildForgetsAClearedRow) {
  row(1, "101", "100");
  row(2, "101", "-30");
  EXPECT_DOUBLE_EQ(num("T5013", "box101"), 70);
  EXPECT_DOUBLE_EQ(num("T1", "line141"), 70);
  // Only the box number is cleared. The row still holds its amount of 100, which now belongs to no
  // box, so 70 falls to -30 on the slip and on T1.
  enter("T5013", "add_box1_num", "");
  EXPECT_DOUBLE_EQ(num("T5013", "box101"), -30);
  EXPECT_DOUBLE_EQ(num("T1", "line141"), -30);
}

TEST_F(T5013Rows, RebuiltBoxesAreComputedFields) {
  for (const char* box : {"box101", "box115", "box189", "box225", "nonBusi431_country4"}) {
    SCOPED_TRACE(box);
    const FieldData* f = e->findField(box, "T5013", 0, 0);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isComputed());
  }
  // Entered boxes outside the rows' sets stay entries.
  for (const char* box : {"box010", "box040", "box005"}) {
    SCOPED_TRACE(box);
    EXPECT_FALSE(e->findField(box, "T5013", 0, 0)->isComputed());
  }
}

// A number naming a field that no rebuild clears would add the row again at
// every rebuild: such rows add nothing.
TEST_F(T5013Rows, ANumberOutsideTheRebuiltBoxesAddsNothing) {
  enter("T5013", "box010", "5");
  enter("T5013", "box005", "25");
  row(1, "010", "40");
  row(2, "10", "7");
  row(3, "005", "9");
  enter("T5013", "add_box4_num", "116");  // any later rebuild
  enter("T5013", "add_box4_amount", "1");
  // Replaces the 1 in the same row. Box 116 must read 2, not 3, which shows that a rebuild clears
  // the box before adding the rows again.
  enter("T5013", "add_box4_amount", "2");
  EXPECT_DOUBLE_EQ(num("T5013", "box010"), 5);
  // A share typed as 25 is read back as the fraction 0.25.
  EXPECT_DOUBLE_EQ(num("T5013", "box005"), 0.25);
  EXPECT_DOUBLE_EQ(num("T5013", "box116"), 2);
}

TEST_F(T5013Rows, TextRowsJoinAndPickTheCreditSplit) {
  enter("T5013", "other_box1_num", "189");
  enter("T5013", "other_box1", "4");
  enter("T5013", "other_box3_num", "189");
  enter("T5013", "other_box3", "b");
  row(1, "186", "1,000");
  // Rows 1 and 3 are joined across the empty row 2, and the resulting "4b" selects the split 4B
  // whatever its case.
  EXPECT_EQ(text("T5013", "box189"), "4b");
  EXPECT_DOUBLE_EQ(num("T5013", "box186_4B"), 1000);
  EXPECT_DOUBLE_EQ(num("T5013", "box186_0"), 0);
  struct Case {
    const char* code;
    const char* split;
    double amount;
  };
  // Each split holds its rate applied to the 1,000 of box 186: 5% gives 50, 10% gives 100 and 25%
  // gives 250. Without a code the whole 1,000 stays in box186_0.
  const Case cases[] = {{"5", "box186_5", 50}, {"6", "box186_6", 100}, {"7", "box186_7", 250},
                        {"12", "box186_12", 100}, {"", "box186_0", 1000}};
  // Detaches the "b" from box 189, so the codes below stand alone instead of becoming "5b" or
  // "6b".
  enter("T5013", "other_box3_num", "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    enter("T5013", "other_box1", c.code);
    EXPECT_DOUBLE_EQ(num("T5013", c.split), c.amount);
    double all = 0;
    for (const char* s : {"box186_0", "box186_4B", "box186_5", "box186_6", "box186_7", "box186_12"})
      all += num("T5013", s);
    // The sum over all six splits equals the one expected amount, so the split chosen by the
    // previous code has been emptied.
    EXPECT_DOUBLE_EQ(all, c.amount);
  }
}

TEST_F(T5013Rows, ForeignRowsOfOneCountryAddUpInItsBucket) {
  enter("T5013", "foreign_country_code2", "USA");
  // Country codes match without regard to case: "usa" and "USA" both land in bucket 2, 40 + 15 =
  // 55.
  row(1, "171", "40", "usa");
  row(2, "171", "15", "USA");
  EXPECT_DOUBLE_EQ(num("T5013", "nonBusi431_country2"), 55);
  EXPECT_DOUBLE_EQ(num("T5013", "nonBusi431_country0"), 0);
  EXPECT_DOUBLE_EQ(num("T5013", "box171"), 55);
  // A country the slip does not number goes to 0; the code moved, the bucket follows.
  enter("T5013", "foreign_country_code2", "GBR");
  EXPECT_DOUBLE_EQ(num("T5013", "nonBusi431_country2"), 0);
  EXPECT_DOUBLE_EQ(num("T5013", "nonBusi431_country0"), 55);
}

TEST_F(T5013Rows, CanadianRowsAndUncodedRowsStayOutOfTheBuckets) {
  struct Case {
    const char* box;
    const char* code;
    const char* bucket;
  };
  const Case cases[] = {{"171", "CAD", "nonBusi431_country0"}, {"135", "on", "nonBusi433_country0"},
                        {"172", "qc", "busi431_country0"},     {"172", "", "busi431_country0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.code);
    enter("T5013", "add_box1_num", c.box);
    enter("T5013", "add_box1_code", c.code);
    enter("T5013", "add_box1_amount", "80");
    EXPECT_DOUBLE_EQ(num("T5013", "box" + std::string(c.box)), 80);
    EXPECT_DOUBLE_EQ(num("T5013", c.bucket), 0);
  }
  // Box 172 and its 80 remain from the last case, so the new code alone brings the amount into the
  // bucket.
  enter("T5013", "add_box1_code", "FRA");
  EXPECT_DOUBLE_EQ(num("T5013", "busi431_country0"), 80);
}

TEST_F(T5013Rows, AlertsInformAndKeepTheEntry) {
  platform.alerts.clear();
  enter("T5013", "add_box1_code", "on");
  EXPECT_TRUE(platform.alerts.empty());
  enter("T5013", "add_box1_code", "USA");
  ASSERT_EQ(platform.alerts.size(), 1u);
  EXPECT_EQ(platform.alerts[0],
            "If you have foreign income from more than one country, assign the code a foreign country number (at "
            "bottom of the form).");
  // Typing the number and the amount raises one alert between them, not one each.
  row(2, "187", "400");
  ASSERT_EQ(platform.alerts.size(), 2u);
  EXPECT_EQ(platform.alerts[1], "Please add form T2038(IND) to claim Investment Tax Credit.");
  EXPECT_DOUBLE_EQ(num("T5013", "box187_0"), 400);
}

TEST_F(T5013Rows, AShareAboveAllIsRefused) {
  EXPECT_NE(type("T5013", "box005", "120"), "");
  EXPECT_EQ(type("T5013", "box005", "25"), "");
  EXPECT_NE(type("T5013_", "box10", "100.5"), "");
}

TEST_F(T5013Rows, AmountsForTheReturn) {
  row(1, "116", "5,000");
  row(2, "120", "-2,000");
  EXPECT_DOUBLE_EQ(num("T5013", "only_income"), 5000);
  // The loss of 2,000 lowers earnedIncome to 3,000 but leaves only_income at 5,000. The
  // communalOrg mark below zeroes only_income alone.
  EXPECT_DOUBLE_EQ(num("T5013", "earnedIncome"), 3000);
  EXPECT_EQ(text("T5013", "netfile"), "1");
  enter("T5013", "communalOrg", "X");
  EXPECT_DOUBLE_EQ(num("T5013", "only_income"), 0);
  EXPECT_DOUBLE_EQ(num("T5013", "earnedIncome"), 3000);
  // Only limited partners' and other income: not filed.
  e->tp(0).addForm("T5013");
  // Rows go on copy 1, whose netfile mark is worked out apart from copy 0's boxes 116 and 120.
  row(1, "104", "700", "", 1);
  row(2, "114", "30", "", 1);
  EXPECT_EQ(text("T5013", "netfile", 1), "");
}

// Before any address line is entered the joined address is one blank, on the
// first copy and on one added later, as reading the return back gives.
TEST_F(T5013Rows, ANewCopyStartsWithItsJoinedAddress) {
  e->tp(0).addForm("T5013");
  // The blank is the separator between two empty address lines.
  for (int copy : {0, 1}) EXPECT_EQ(text("T5013", "partnership_address", copy), " ") << copy;
  EXPECT_EQ(e->recalculateAll(), 0);
}

TEST_F(T5013Rows, AddressAndSinFollowTheirSources) {
  enter("ID", "SIN", "046454286");
  EXPECT_EQ(text("T5013", "box006"), "046454286");
  enter("T5013", "partnership_address1", "12 Main St");
  enter("T5013", "partnership_address2", "Unit 4");
  EXPECT_EQ(text("T5013", "partnership_address"), "12 Main St Unit 4");
  enter("T5013", "accounting_method_cash", "X");
  // The two methods exclude each other: ticking accrual takes the mark off cash.
  enter("T5013", "accounting_method_accrual", "X");
  EXPECT_EQ(text("T5013", "accounting_method_cash"), "");
}

TEST_F(T5013Rows, AStatementPlacesItsForeignAmountsUnderItsCountry) {
  e->tp(0).addForm("T5013_");
  enter("T5013_", "box81", "30");
  enter("T5013_", "box55", "200");
  enter("T5013_", "box82", "10");
  EXPECT_DOUBLE_EQ(num("T5013_", "nonBusi431_country0"), 30);
  EXPECT_DOUBLE_EQ(num("T5013_", "nonBusi433_country0"), 200);
  EXPECT_DOUBLE_EQ(num("T5013_", "busi431_country0"), 10);
  platform.alerts.clear();
  enter("T5013_", "foreign_country", "2");
  EXPECT_EQ(platform.alerts.size(), 1u);
  EXPECT_DOUBLE_EQ(num("T5013_", "nonBusi431_country2"), 30);
  EXPECT_DOUBLE_EQ(num("T5013_", "nonBusi431_country0"), 0);
  // The buckets run from 0 to 4, so 7 is accepted as an entry but matches none of them. The
  // amounts leave the buckets, while the total nonBusi431 keeps its 30.
  enter("T5013_", "foreign_country", "7");
  double all = 0;
  for (const char* fam : {"nonBusi431_country", "nonBusi433_country", "busi431_country"})
    for (int k = 0; k < 5; ++k) all += num("T5013_", fam + std::to_string(k));
  EXPECT_DOUBLE_EQ(all, 0);
  EXPECT_DOUBLE_EQ(num("T5013_", "nonBusi431"), 30);
}

TEST_F(T5013Rows, AStatementsGrossBoxServesEachKind) {
  e->tp(0).addForm("T5013A_");
  enter("T5013A_", "box23", "100");
  enter("T5013A_", "box35", "200");
  enter("T5013A_", "box34", "900");
  EXPECT_DOUBLE_EQ(num("T5013A_", "line160"), 900);
  EXPECT_DOUBLE_EQ(num("T5013A_", "line162"), 900);
  EXPECT_DOUBLE_EQ(num("T5013A_", "line164"), 0);
  EXPECT_EQ(text("T5013A_", "netfile"), "1");
}

}  // namespace
}  // namespace qbl
