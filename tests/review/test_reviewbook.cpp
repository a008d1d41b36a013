// The review book: how items are recorded and listed, ticks, Done, the
// changed notice and the jump from a row.
#include <gtest/gtest.h>

#include <set>

#include "review/checks.h"
#include "review_fixture.h"

namespace qbl::reviewtest {
namespace {

using review::ItemKind;

// Drives a review book from the first recorded finding to Done. Findings go in as items and come
// out as rows, errors first, each row holding the number that leads back to its item. Ticks are
// remembered on the return under the message's first paragraph, so they outlive a cleared list or
// a rerun, but not a change to the return. The tests either fill a cleared list by hand or hang a
// callback on exportInReview before a run. Ticks come after the rows exist, and done() after the
// ticks.
std::vector<int> rowItems(const review::ReviewBook& b) {
  std::vector<int> out;
  for (const auto& r : b.rows()) out.push_back(r.item);
  return out;
}

// Stands in for the window and counts the book's calls, so a test can tell a run that shows its
// list from one that stays silent.
struct CountingListener : review::ReviewListener {
  int shown = 0, closed = 0;
  std::vector<bool> refresh;
  void showWindow() override { ++shown; }
  void closeWindow() override { ++closed; }
  void refreshEnabled(bool on) override { refresh.push_back(on); }
};

// Follows the counts once nothing holds the return up; ticked reviews are still counted there.
constexpr const char* kDoneText =
    "\nPlease click button Done to confirm tax return is ready. You can then send the tax return directly to CRA.";
// Also shown with no errors at all, as long as a Review row is unticked.
constexpr const char* kFixText =
    "\n\nPlease fix \"Error\" item. Also, tick box Reviewed after verifying \"Review\" item.";

// Items are numbered from 1 as they are recorded. The errors came second and fourth and the
// reviews first and third, so the rows read 2, 4, 1, 3.
TEST(ReviewList, ErrorsComeFirstAndEachRowKeepsItsItemNumber) {
  ReviewEngine r;
  r.book.clearReviewList();
  r.book.add_review_list("first review", false, "SIN", "ID");
  r.book.add_review_list("first error", true, "SIN", "ID");
  r.book.add_review_list("second review", false, "SIN", "ID");
  r.book.add_review_list("second error", true, "SIN", "ID");
  EXPECT_EQ(rowItems(r.book), (std::vector<int>{2, 4, 1, 3}));
  EXPECT_EQ(r.book.errorNum, 2);
  EXPECT_EQ(r.book.reviewNum, 2);
  // A Review's description is its message plus the ticking instruction; an Error's is the message
  // alone.
  EXPECT_EQ(r.book.itemOf(r.book.rows()[3]).description,
            "second review\n\nPlease review this item. Tick box Reviewed if it is correct.");
  EXPECT_EQ(r.book.itemOf(r.book.rows()[0]).description, "first error");
  // Clearing also restarts the numbering at 1.
  r.book.clearReviewList();
  r.book.add_review_list("after clearing", true, "SIN", "ID");
  EXPECT_EQ(rowItems(r.book), (std::vector<int>{1}));
}

// Callers count copies from 1, the item stores an index from 0: 7 becomes 6 and 2 becomes 1, while
// 0 and 1 both give index 0. Neither the copy nor the form has to exist for the finding to be
// recorded.
TEST(ReviewList, CopyZeroAndOneNameTheFirstCopyAndMissingNamesAreKept) {
  ReviewEngine r;
  r.book.clearReviewList();
  r.book.add_review_list("a", true, "SIN", "ID", 0);
  r.book.add_review_list("b", true, "SIN", "ID", 1);
  r.book.add_review_list("c", true, "box99", "T4", 7);
  r.book.add_review_list("d", true, "line1", "NOSUCHFORM", 2);
  const auto& items = r.book.items();
  EXPECT_EQ(items[0].copyIndex, 0);
  EXPECT_EQ(items[1].copyIndex, 0);
  EXPECT_EQ(ReviewEngine::line(items[2]), "Error T4#6 box99: c");
  EXPECT_EQ(ReviewEngine::line(items[3]), "Error NOSUCHFORM#1 line1: d");
}

TEST(ReviewList, AnExportFindingIsRecordedOncePerFormFieldAndCopy) {
  ReviewEngine r;
  r.basicId();
  // Answers the instalment question in advance, which would otherwise add a Review row of its own.
  r.put("APPENDIX", "refundCarry", "X");
  // Of these four calls the first three name first_name on the first copy of ID, by default, by
  // number and by the copy itself. The first is kept and the others are dropped, even the one with
  // a different message, so two findings remain.
  r.book.exportInReview = [](review::ReviewBook& b, int method) {
    if (method != 1) return;
    b.add_review_list1("Mandatory field is missing: first name", true, "first_name", "ID");
    b.add_review_list1("Mandatory field is missing: first name", true, "first_name", "ID", 1);
    b.add_review_list2("Invalid field length again", true, "first_name", *b.engine().current().form("ID")->copy(0));
    b.add_review_list1("Mandatory field is missing: last name", false, "last_name", "ID");
  };
  r.book.review_return();
  // The two findings, then the notice choice of T183.
  ASSERT_EQ(r.book.rows().size(), 3u);
  EXPECT_EQ(r.book.itemOf(r.book.rows()[0]).message, "Mandatory field is missing: first name");
  // Export findings are Errors whatever the caller passes.
  EXPECT_EQ(r.book.itemOf(r.book.rows()[1]).kind, ItemKind::Error);
  EXPECT_EQ(r.book.status(), std::string("Error:  2      Review:  1") + kFixText);
}

// Follows one return through run, tick, rerun, Done and change. The rows are built anew on each
// run, so a surviving tick must have come from the return.
TEST(ReviewRun, ATickedReviewRowSurvivesARerunAndIsForgottenAfterAChange) {
  ReviewEngine r;
  r.basicId();
  r.book.review_return();
  // A clean return leaves the instalment question and the notice choice.
  ASSERT_EQ(r.book.rows().size(), 2u);
  EXPECT_EQ(r.book.itemOf(r.book.rows()[0]).field, "refundCarry");
  EXPECT_EQ(r.book.itemOf(r.book.rows()[1]).field, "NOA_paper");
  EXPECT_EQ(r.book.status(), std::string("Error:  0      Review:  2") + kFixText);
  EXPECT_TRUE(r.e.current().returnReviewed);

  // The argument is a row index counted from 0, not an item number, and the result tells whether
  // the tick was accepted.
  EXPECT_TRUE(r.book.setTick(0, true));
  r.book.review_return();
  EXPECT_TRUE(r.book.rows()[0].ticked);
  EXPECT_FALSE(r.book.rows()[1].ticked);
  EXPECT_TRUE(r.book.setTick(1, true));
  r.book.review_return();
  // The count stays at 2 with both rows ticked; only the text after it changes.
  EXPECT_EQ(r.book.status(), std::string("Error:  0      Review:  2") + kDoneText);
  r.book.done();
  EXPECT_TRUE(r.e.current().reviewDone);
  EXPECT_TRUE(r.e.current().barcodeReviewDone);

  r.put("ID", "first_name", "Ann");
  // The change withdraws both flags at once, before any rerun; the tick is seen to be gone when
  // the rows are next built.
  EXPECT_FALSE(r.e.current().returnReviewed);
  EXPECT_FALSE(r.e.current().reviewDone);
  r.book.review_return();
  EXPECT_FALSE(r.book.rows()[0].ticked);
}

TEST(ReviewRun, AnErrorRowRefusesItsTickWithTheAlert) {
  ReviewEngine r;
  r.basicId();
  r.put("ID", "SIN", "090000001");
  r.book.review_return();
  ASSERT_EQ(r.book.itemOf(r.book.rows()[0]).kind, ItemKind::Error);
  // A refusal has four effects to check: the false result, the row left unticked, the alert, and
  // nothing remembered on the return.
  EXPECT_FALSE(r.book.setTick(0, true));
  EXPECT_FALSE(r.book.rows()[0].ticked);
  // Stops the test here if there is no alert, as back() on an empty vector is undefined.
  ASSERT_FALSE(r.platform.alerts.empty());
  EXPECT_EQ(r.platform.alerts.back(), "You can't tick box for \"Error\" item. Please fix the error in tax return.");
  EXPECT_TRUE(r.e.current().reviewedList.empty());
  r.book.setTick(1, true);
  // With the error row still listed, done() grants neither flag.
  r.book.done();
  EXPECT_FALSE(r.e.current().reviewDone);
  EXPECT_FALSE(r.e.current().barcodeReviewDone);
}

// The key is the text before the blank line, here "Same start" for two of the three items. Ticking
// the first therefore ticks both when the list is recorded again, and "Other" stays unticked.
TEST(ReviewRun, TwoReviewItemsWithTheSameFirstParagraphShareOneTick) {
  ReviewEngine r;
  r.book.clearReviewList();
  r.book.add_review_list("Same start\n\nfirst ending", false, "SIN", "ID");
  r.book.add_review_list("Same start\n\nsecond ending", false, "SIN", "ID");
  r.book.add_review_list("Other", false, "SIN", "ID");
  r.book.setTick(0, true);
  r.book.clearReviewList();
  r.book.add_review_list("Same start\n\nfirst ending", false, "SIN", "ID");
  r.book.add_review_list("Same start\n\nsecond ending", false, "SIN", "ID");
  r.book.add_review_list("Other", false, "SIN", "ID");
  EXPECT_TRUE(r.book.rows()[0].ticked);
  EXPECT_TRUE(r.book.rows()[1].ticked);
  EXPECT_FALSE(r.book.rows()[2].ticked);
  // Unticking through the second row removes the shared key, although the tick was set through the
  // first.
  r.book.setTick(1, false);
  EXPECT_FALSE(r.e.current().reviewedList.contains("Same start"));
}

// done() decides two things separately: any error withholds reviewDone, but the barcode is still
// allowed when the GST finding is the only one.
TEST(ReviewDone, OnlyTheGstRowLeftStillAllowsTheBarcode) {
  struct Case {
    const char* name;
    std::vector<const char*> exportErrors;
    bool reviewDone, barcodeReviewDone;
  };
  const Case cases[] = {
      {"no rows", {}, true, true},
      {"the GST row alone", {"Mandatory field is missing: GST credit on form ID"}, false, true},
      {"another export error",
       {"Mandatory field is missing: GST credit on form ID", "Invalid field length x"},
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReviewEngine r;
    r.basicId();
    r.put("APPENDIX", "refundCarry", "X");
    int n = 0;
    r.book.exportInReview = [&](review::ReviewBook& b, int method) {
      // Each message gets a field name of its own, field1, field2 and so on. On one shared field
      // the second finding would be dropped as a repeat, and the third case would look like the
      // second.
      if (method == 1)
        for (const char* m : c.exportErrors) b.add_review_list1(m, true, "field" + std::to_string(++n), "ID");
    };
    r.book.review_return();
    // The notice choice of T183 is a Review row: ticked, it holds nothing up.
    for (std::size_t i = 0; i < r.book.rows().size(); ++i)
      if (r.book.itemOf(r.book.rows()[i]).kind != ItemKind::Error) r.book.setTick(static_cast<int>(i), true);
    r.book.done();
    EXPECT_EQ(r.e.current().reviewDone, c.reviewDone);
    EXPECT_EQ(r.e.current().barcodeReviewDone, c.barcodeReviewDone);
  }
}

TEST(ReviewWindow, RefreshDoesNotShowTheWindowAgainAndAChangeBringsTheNotice) {
  ReviewEngine r;
  CountingListener l;
  r.book.setListener(&l);
  r.basicId();
  r.book.review_return();
  // A full run calls showWindow twice; the refresh further down adds one call, taking the count
  // from 2 to 3.
  EXPECT_EQ(l.shown, 2);
  // Unchanged: no notice.
  r.book.justShowed = false;
  EXPECT_TRUE(r.book.becameKey());
  EXPECT_FALSE(r.book.statusBlue());
  r.put("ID", "first_name", "Ann");
  // The change alone is not what the test relies on: the notice is looked for after the window
  // becomes key again.
  r.book.becameKey();
  EXPECT_TRUE(r.book.statusBlue());
  EXPECT_EQ(r.book.status(),
            "Tax return has been changed. All reviewed items need to be checked again.\nPlease refresh the list.");
  // Refreshing is offered while the list is out of date and withdrawn once refresh() has rebuilt
  // it.
  EXPECT_TRUE(r.book.refreshOn);
  r.book.refresh();
  EXPECT_EQ(l.shown, 3);  // the run's first showing only
  EXPECT_FALSE(r.book.refreshOn);
  EXPECT_FALSE(r.book.statusBlue());
}

// The T1013 review keeps its own flag. returnReviewed is set to false first to show that this run
// leaves it alone.
TEST(ReviewT1013, ARunWithoutFindingsSetsTheFlagAndShowsNoWindow) {
  ReviewEngine r;
  CountingListener l;
  r.book.setListener(&l);
  r.e.current().returnReviewed = false;
  r.book.review_T1013();
  EXPECT_TRUE(r.e.current().T1013Reviewed);
  EXPECT_EQ(l.shown, 0);
  EXPECT_FALSE(r.e.current().returnReviewed);

  r.book.exportInReview = [](review::ReviewBook& b, int method) {
    // This run passes method 21 to the callback, where the full review passes 1.
    if (method == 21) b.add_review_list1("Mandatory field is missing: representative", true, "repID", "T1013");
  };
  r.book.review_T1013();
  // The finding takes back the flag that the first run had set.
  EXPECT_FALSE(r.e.current().T1013Reviewed);
  EXPECT_EQ(l.shown, 1);
  EXPECT_EQ(r.book.status(), "Error:  1\n\nPlease fix \"Error\" item on form T1013.");
  // Done here ends the T1013 review without marking the return itself as reviewed.
  r.book.done();
  EXPECT_FALSE(r.book.T1013Review);
  EXPECT_FALSE(r.e.current().reviewDone);
}

// All items are errors, so the rows keep the recording order and jump(n) lands on the (n + 1)th
// item. The mark mode is 1 for an entered field, 2 for a computed one and 0 when there is no field
// to mark.
TEST(ReviewJump, LandsOnTheFieldWithItsMarkModeAndKeepsMissingNamesHarmless) {
  ReviewEngine r;
  r.basicId();
  r.book.clearReviewList();
  r.book.add_review_list("entered", true, "SIN", "ID");
  r.book.add_review_list("computed", true, "line150", "T1");
  r.book.add_review_list("no field", true, "nosuchfield", "ID");
  r.book.add_review_list("no copy", true, "box21", "T4A(P)", 3);
  r.book.add_review_list("no form", true, "SIN", "NOSUCHFORM");
  r.book.add_review_list("block", true, "ENOA", "ID", 1, "marital_status");

  auto sin = r.book.jump(0);
  EXPECT_TRUE(sin.opens);
  EXPECT_EQ(sin.form, "ID");
  EXPECT_EQ(sin.field, "SIN");
  EXPECT_EQ(sin.markMode, 1);
  EXPECT_EQ(sin.page, r.e.findField("SIN", "ID")->pageNum);

  EXPECT_EQ(r.book.jump(1).markMode, 2);

  // An unknown field still opens its form, with the field name emptied.
  auto noField = r.book.jump(2);
  EXPECT_TRUE(noField.opens);
  EXPECT_EQ(noField.field, "");
  EXPECT_EQ(noField.markMode, 0);

  // An optional form not in use is switched on; the missing copy opens the first.
  EXPECT_FALSE(r.e.formUsed("T4A(P)"));
  auto noCopy = r.book.jump(3);
  EXPECT_TRUE(noCopy.opens);
  EXPECT_EQ(noCopy.copyIndex, 0);
  EXPECT_EQ(noCopy.field, "");
  EXPECT_TRUE(r.e.formUsed("T4A(P)"));

  // An unknown form leaves nothing to open, and the jump reports that instead of failing.
  EXPECT_FALSE(r.book.jump(4).opens);

  // An item recorded with a block lands on the block: its own field name, ENOA, is not passed on.
  auto block = r.book.jump(5);
  EXPECT_EQ(block.block, "marital_status");
  EXPECT_EQ(block.field, "");
}

// An item remembers which return it was recorded for, so index 0 is selected before recording and
// index 1 before the jump. The jump has to bring index 0 back and report the switch.
TEST(ReviewJump, AnItemOfTheOtherReturnSwitchesBack) {
  ReviewEngine r;
  r.basicId();
  r.e.addSpouseReturn();
  r.e.currTaxpayer = 0;
  r.book.clearReviewList();
  r.book.add_review_list("taxpayer's", true, "SIN", "ID");
  r.e.currTaxpayer = 1;
  auto land = r.book.jump(0);
  EXPECT_TRUE(land.switchedReturn);
  EXPECT_EQ(r.e.currTaxpayer, 0);
  // The page shown is the item's: marked at once.
  r.book.shownPage = review::ReviewBook::Shown{"ID", 0, land.page};
  // Form, copy and page all match what is shown, so the mark need not wait for a page to open.
  EXPECT_TRUE(r.book.jump(0).markNow);
}

// A multiset keeps repeats, so the count tells a check missing from the chains (0) from one that
// would be sent twice (2). Looking the name up must also lead to the same function that the family
// lists.
TEST(ReviewChains, EveryCheckOfEveryFamilyIsSentByExactlyOneChain) {
  std::multiset<std::string_view> named;
  for (auto chain :
       {review::chainEPS(), review::chainEPS_netfile(), review::chainEPS_ReFile(), review::chainEPS_T1013()})
    for (std::string_view n : chain) named.insert(n);
  for (auto family : review::checkFamilies())
    for (const review::Check& c : family) {
      SCOPED_TRACE(std::string(c.name));
      EXPECT_EQ(named.count(c.name), 1u);
      EXPECT_EQ(review::findCheck(c.name), c.run);
    }
}

}  // namespace
}  // namespace qbl::reviewtest
