// The T1135 check on the real statement and worksheet: Part B is complete once
// any total holds an amount, the worksheet's rows included; an amount entered
// as 0 counts as entered for Part A.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/taxpayer.h"
#include "forms/formkit.h"
#include "platform/headless.h"
#include "review/checks.h"
#include "review/reviewbook.h"

namespace qbl::review {
namespace {

// Runs the registered EPST1135 check on a headless engine whose taxpayer 0 holds a T1135. Building
// a Statement starts the engine, adds the form and marks the individual box; a test then types
// values through enter() and compares what findings() returns. Entries stay in the engine between
// calls, so each findings() judges everything typed so far, while the review list itself is
// emptied first.
struct Statement {
  HeadlessPlatform platform;
  Engine e{EngineConfig{.dataDir = QBL_SOURCE_DATA_DIR, .platform = &platform}};
  ReviewBook book{e};
  Statement() {
    e.startUp();
    e.initDone = true;
    e.tp(0).addForm("T1135");
    enter("T1135", "individual", "X");
  }
  // A field that is not found ends this call alone: ASSERT_NE returns from the helper, and the
  // test goes on with its failure recorded. The void return is what allows ASSERT_NE here.
  void enter(const char* form, const char* field, const char* text, int copy = 0) {
    FieldData* f = e.findField(field, form, copy);
    ASSERT_NE(f, nullptr) << form << " " << field;
    EXPECT_TRUE(e.enterValue(*f, text).accepted) << form << " " << field;
  }
  std::vector<std::string> findings() {
    book.clearReviewList();
    const CheckFn check = findCheck("EPST1135");
    EXPECT_NE(check, nullptr);
    if (check) EXPECT_TRUE(check(book));
    std::vector<std::string> out;
    for (const ReviewItem& i : book.items()) out.push_back(i.field + ": " + i.message);
    return out;
  }
};

// Asked before a Statement is built, since its constructor already adds T1135.
bool ready() { return registeredFormType("T1135") && registeredFormType("T1135A"); }

const std::string kPartB =
    "chart1_year_end_funds_total: Part B of form T1135 - Specified foreign property has been divided into 7 "
    "categories. At least one row must be fully completed in one of the 7 tables provided.";

TEST(T1135Review, PartBCountsTheWorksheetRows) {
  if (!ready()) GTEST_SKIP() << "waiting for T1135";
  Statement s;
  s.enter("T1135", "detailed", "X");
  EXPECT_EQ(s.findings(), std::vector<std::string>{kPartB});
  s.e.tp(0).addForm("T1135A");
  s.enter("T1135A", "chart6_gain4", "-15");
  EXPECT_EQ(s.findings(), std::vector<std::string>{});
  // Emptying the amount brings the finding back although the T1135A copy is still there: the
  // amount counts, not the worksheet's presence.
  s.enter("T1135A", "chart6_gain4", "");
  EXPECT_EQ(s.findings(), std::vector<std::string>{kPartB});
}

TEST(T1135Review, PartAAmountsEnteredAsZeroCount) {
  if (!ready()) GTEST_SKIP() << "waiting for T1135";
  Statement s;
  s.enter("T1135", "simplified", "X");
  s.enter("T1135", "partA", "X");
  s.enter("T1135", "funds", "X");
  s.enter("T1135", "simplified_country_code1", "USA");
  EXPECT_EQ(s.findings().size(), 2u);  // neither amount entered
  s.enter("T1135", "all_income", "0");
  s.enter("T1135", "all_disposition", "0");
  EXPECT_EQ(s.findings(), std::vector<std::string>{});
}

}  // namespace
}  // namespace qbl::review
