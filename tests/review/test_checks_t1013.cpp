// The representative authorization check, one case per row: what form T1013
// holds, whether it is being printed, and the findings in order. Today is
// 1 March 2018 throughout. Then the T1013 review as printing runs it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "print/printcommands.h"
#include "review_fixture.h"

namespace qbl::reviewtest {
namespace {

// One entry to make on a form. It holds bare pointers and owns nothing, so the texts must outlive
// it; string literals do. There is no copy number, which fits error below, where the copy is fixed
// at 0.
struct Put {
  const char* form;
  const char* field;
  const char* text;
};

struct Case {
  const char* name;
  std::vector<Put> puts;
  // Copied into the book's inPrintT1013 before the check runs. It decides whether part 2B is
  // accepted, so rows about other part 2B rules set it to true to keep kPaperOnly out of their
  // findings.
  bool printing;
  // The complete list in order, not a selection: an extra finding fails the row just as a missing
  // one does, and an empty list means the check must stay silent.
  std::vector<std::string> findings;
};

// Writes the finding the way the engine's run returns it, with kind, form and copy 0 in front of
// the field.
std::string error(const char* field, const std::string& message) {
  return std::string("Error T1013#0 ") + field + ": " + message;
}

const std::string kPaperOnly =
    "Information from Part 2 B. of the form cannot be electronically submitted. Only representatives who have "
    "registered with the CRA\u2019s Represent a Client service may be authorized through an e-submitted T1013. If "
    "your client wants to authorize you with online access, to act on their behalf with the CRA, please complete "
    "Part 2 A. with your registered RepID, GroupID or business number. Otherwise, complete Part 2. B, print and "
    "submit the form by mail.";
// Covers too many and too few alike: a RepID together with a business number, or none of the
// three. It lands on repID even when that field is blank.
const std::string kOneRep = error("repID",
                                  "An authorization can only contain one registered representative. For the "
                                  "RepresentativeID, BusinessNumber and GroupID, one and only one element must be "
                                  "present.");
// For a date that does not exist, such as 30 February 2018. Such a date gets this finding alone
// and is not also compared with today.
const std::string kExpiryFormat = error("expiry_year", "Authorization expiry date on form T1013 has a wrong format.");
// Today itself still passes; 28 February, the day before, does not.
const std::string kExpiryPast =
    error("expiry_year", "Authorization expiry date on form T1013 must be equal to or greater than today.");
// For a ticked cancel_specific with nothing entered in part 4. Entering an identifier without the
// tick gives the opposite finding, kTickCancel.
const std::string kCancelWho =
    error("repID1", "To cancel a listed representative, please enter the representative's information.");
// The part 4 counterpart of kOneRep, but milder: with last_name3 filled in, the same two
// identifiers are accepted.
const std::string kCancelOneRep = error("repID1",
                                        "To cancel your representative, it can only contain one registered "
                                        "representative. For the RepresentativeID, BusinessNumber and GroupID, one "
                                        "and only one element must be present.");
// Despite the wording, three pieces also get through: one word or four are refused, while "Anne
// Marie Tremblay" goes on to be compared with part 1. The pieces are cut at each blank, so "Anne
// Tremblay" with two blanks makes three, the middle one empty, and ends in kNameMatch instead.
const std::string kTwoWords =
    error("sign_name", "Signature name must contain two distinct strings separated by a blank space.");
// The comparison ignores letter case, accented letters included, so "ÉMILE TREMBLAY" matches
// "Émile" and "Tremblay". Ticking legal_rep lifts this rule but not kTwoWords.
const std::string kNameMatch = error("sign_name", "The signature name must match exactly the name in part 1.");
const std::string kSignFormat = error("sign_year", "Signature date on form T1013 has a wrong format.");
const std::string kSignFuture = error("sign_year", "Signature date on form T1013 must be equal to or less than today.");
// The limit is counted in days: 183 is accepted and 184 refused.
const std::string kSignOld =
    error("sign_year", "Signature date on form T1013 cannot be more than six months in the past.");
// Comes with kRepLast when a RepID stands without names; the two are separate findings, first name
// first.
const std::string kRepFirst = error("first_name1", "Please enter representative first name on form T1013.");
const std::string kRepLast = error("last_name1", "Please enter representative last name on form T1013.");
// A business number calls for the business name, where a RepID calls for a person's names.
const std::string kRepBusiness = error("business_name", "Please enter representative business name on form T1013.");
// The row for this one is run as a print. Filed, the same entries would also break the paper-only
// rule of part 2B.
const std::string kBothParts = error("auth_level", "Please enter part 2A or 2B of form T1013, but not both.");
// For part 2B with nobody named. A business name alone is enough to avoid it, as the filed row
// with business_name1 shows.
const std::string k2BWho =
    error("first_name2", "Please enter first name and last name, or business name at part 2B of form T1013.");
// Half a name gets a finding for the missing half in place of k2BWho: "Jean" alone leads here,
// "Roy" alone to k2BFirst.
const std::string k2BLast = error("last_name2", "Please enter and last name at part 2B of form T1013.");
const std::string k2BFirst = error("first_name2", "Please enter and first name at part 2B of form T1013.");
// One finding for each year's level that repeats the level for all years. With auth_level1 filled,
// level3 and level7 give two findings, in the order of the years.
std::string levelTwice(const char* level) {
  return error(level,
               "Don't enter Level of Authorization for a specific tax year if you have entered it for all tax years "
               "at part 2B of T1013.");
}
const std::string kTickCancel = error("cancel_specific",
                                      "Please tick the checkbox to cancel the representative listed since you have "
                                      "entered representative info in part 4 of T1013.");

// Saves repeating the form name in each row. Just the pointers are copied, so the temporary list
// may go away but the texts it points at must not.
std::vector<Put> t1013(std::vector<std::pair<const char*, const char*>> fields) {
  std::vector<Put> out;
  for (const auto& [field, text] : fields) out.push_back({"T1013", field, text});
  return out;
}
// The first list is taken by value, so adding to it leaves shared constants such as kPart2A
// untouched.
std::vector<Put> plus(std::vector<Put> a, const std::vector<Put>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// Part 2A with one identifier, nothing else to say.
const std::vector<Put> kPart2A = t1013({{"auth_level", "1"}, {"groupID", "G1234"}});
// Part 2B for all years with the representative named.
const std::vector<Put> kPart2B = t1013({{"all_years", "X"}, {"first_name2", "Jean"}, {"last_name2", "Roy"}});
// Starts from kPart2A because the expiry date is read just when part 2A is used; a date without it
// would pass whatever it said. An empty argument leaves that part of the date blank, and an
// incomplete date is skipped.
std::vector<Put> expiry(const char* y, const char* m, const char* d) {
  return plus(kPart2A, t1013({{"expiry_year", y}, {"expiry_month", m}, {"expiry_day", d}}));
}
// Needs no part 2A, unlike expiry: the signature date is checked on its own.
std::vector<Put> signedOn(const char* y, const char* m, const char* d) {
  return t1013({{"sign_year", y}, {"sign_month", m}, {"sign_day", d}});
}
// Part 1 names Anne Tremblay (from form ID); the signature as given.
std::vector<Put> signature(const char* name, const char* first = "Anne") {
  // The names go to form ID, since part 1 of T1013 takes them from there. A row about a middle
  // name passes its own first name, for example "Anne Marie".
  return {{"ID", "first_name", first}, {"ID", "last_name", "Tremblay"}, {"T1013", "sign_name", name}};
}

// Builds the rows afresh on each call from the constants above. Rows with printing set to false
// are checked as for filing.
std::vector<Case> cases() {
  // The last row breaks four rules at once to fix their order: paper only, signature name,
  // signature date, then the names of part 2B. Its signature "Anne" is one word and its date, 1
  // April 2018, lies ahead of today. A new rule placed among these may change what it expects.
  return {
      {"an empty form", {}, false, {}},
      // Part 2B goes on paper only.
      {"part 2B for all years, filed", kPart2B, false, {error("all_years", kPaperOnly)}},
      {"part 2B for all years, printed", kPart2B, true, {}},
      {"part 2B for specific years, filed",
       t1013({{"specific_year", "X"}, {"business_name1", "Roy Tax Ltd"}}),
       false,
       {error("specific_year", kPaperOnly)}},
      // Part 2A names exactly one representative.
      {"part 2A with one identifier", kPart2A, false, {}},
      {"part 2A with RepID and business number",
       t1013({{"auth_level", "2"},
              {"repID", "RX1234"},
              {"first_name1", "Paul"},
              {"last_name1", "Roy"},
              {"business_num", "123456789"},
              {"business_name", "Roy Tax Ltd"}}),
       false,
       {kOneRep}},
      {"part 2A with no identifier", t1013({{"auth_level", "1"}}), false, {kOneRep}},
      // The expiry date of part 2A.
      {"expiry today", expiry("2018", "3", "1"), false, {}},
      {"expiry yesterday", expiry("2018", "2", "28"), false, {kExpiryPast}},
      {"expiry on 30 February", expiry("2018", "2", "30"), false, {kExpiryFormat}},
      {"expiry without its day is not read", expiry("2017", "2", ""), false, {}},
      {"expiry without part 2A is not read",
       t1013({{"expiry_year", "2017"}, {"expiry_month", "1"}, {"expiry_day", "1"}}),
       false,
       {}},
      // The signature date against today; 183 days back is 30 August 2017.
      {"signed today", signedOn("2018", "3", "1"), false, {}},
      {"signed 183 days ago", signedOn("2017", "8", "30"), false, {}},
      {"signed 184 days ago", signedOn("2017", "8", "29"), false, {kSignOld}},
      {"signed tomorrow", signedOn("2018", "3", "2"), false, {kSignFuture}},
      {"signed on 29 February 2017", signedOn("2017", "2", "29"), false, {kSignFormat}},
      {"signed with no month", signedOn("2017", "", "29"), false, {}},
      // The signature name against part 1.
      {"signature in other letter case", signature("aNNE TREMBLAY"), false, {}},
      {"accented signature in other letter case", signature("ÉMILE TREMBLAY", "Émile"), false, {}},
      {"signature with a middle name", signature("Anne Marie Tremblay"), false, {kNameMatch}},
      {"middle name in part 1 too", signature("anne marie tremblay", "Anne Marie"), false, {}},
      {"signature of one word", signature("Tremblay"), false, {kTwoWords}},
      {"signature of four words", signature("Anne Marie de Tremblay"), false, {kTwoWords}},
      {"two blanks make an empty third piece", signature("Anne  Tremblay"), false, {kNameMatch}},
      {"another name for a legal representative",
       plus(signature("Luc Gagnon"), t1013({{"legal_rep", "X"}})),
       false,
       {}},
      {"a legal representative still signs two words",
       plus(signature("Gagnon"), t1013({{"legal_rep", "X"}})),
       false,
       {kTwoWords}},
      // The representative's names in part 2A.
      {"RepID without names", t1013({{"repID", "RX1234"}}), false, {kRepFirst, kRepLast}},
      {"business number without business name", t1013({{"business_num", "123456789"}}), false, {kRepBusiness}},
      // Part 2A against part 2B, and part 2B's names and levels.
      {"parts 2A and 2B both", plus(kPart2A, kPart2B), true, {kBothParts}},
      {"part 2B nobody named", t1013({{"specific_year", "X"}}), true, {k2BWho}},
      {"part 2B first name only", t1013({{"specific_year", "X"}, {"first_name2", "Jean"}}), true, {k2BLast}},
      {"part 2B last name only", t1013({{"specific_year", "X"}, {"last_name2", "Roy"}}), true, {k2BFirst}},
      {"levels for all years and years 3 and 7",
       plus(kPart2B, t1013({{"auth_level1", "2"}, {"level3", "1"}, {"level7", "2"}})),
       true,
       {levelTwice("level3"), levelTwice("level7")}},
      // Part 4.
      {"part 4 entered without the box", t1013({{"repID1", "RX1234"}}), false, {kTickCancel}},
      {"cancelling nobody", t1013({{"cancel_specific", "X"}}), false, {kCancelWho}},
      {"cancelling two identifiers",
       t1013({{"cancel_specific", "X"}, {"repID1", "RX1234"}, {"groupID1", "G1234"}}),
       false,
       {kCancelOneRep}},
      {"cancelling a named representative",
       t1013({{"cancel_specific", "X"}, {"last_name3", "Roy"}, {"repID1", "RX1234"}, {"groupID1", "G1234"}}),
       false,
       {}},
      {"part 4 is not read while part 2A is used", plus(kPart2A, t1013({{"cancel_specific", "X"}})), false, {}},
      // Findings come in the order of the rules.
      {"several at once",
       plus(t1013({{"all_years", "X"}, {"sign_year", "2018"}, {"sign_month", "4"}, {"sign_day", "1"}}),
            signature("Anne")),
       false,
       {error("all_years", kPaperOnly), kTwoWords, kSignFuture, k2BWho}},
  };
}

TEST(T1013Check, EachCaseRecordsItsFindingsInOrder) {
  // The vector returned by cases() lives until the loop ends, so the reference to each row stays
  // valid.
  for (const Case& c : cases()) {
    // Names the row in a failure message, which would otherwise give the same source line for each
    // of them.
    SCOPED_TRACE(c.name);
    // A new engine for each row, so entries and findings of one cannot reach the next.
    ReviewEngine r;
    for (const Put& p : c.puts) r.put(p.form, p.field, p.text);
    // Set directly, without a print around it, so that the check is tested alone. PrintT1013 below
    // covers how a print sets and clears it.
    r.book.inPrintT1013 = c.printing;
    EXPECT_EQ(r.run("EPST1013"), c.findings);
  }
}

// The entries stay as they are and just the clock moves, so a change in the findings can come from
// nothing but the date.
TEST(T1013Check, TheExpiryAndSignatureAgeWithTheClock) {
  ReviewEngine r;
  // On 1 March the expiry date is today and the signature of 1 September is 181 days old, so both
  // are still accepted.
  for (const Put& p : plus(expiry("2018", "3", "1"), signedOn("2017", "9", "1"))) r.put(p.form, p.field, p.text);
  EXPECT_EQ(r.run("EPST1013"), std::vector<std::string>{});
  // A minute past midnight the expiry has passed; the signature turns 183
  // days old on 3 March and too old on the 4th.
  r.now = localTime(2018, 3, 2, 0, 1);
  EXPECT_EQ(r.run("EPST1013"), std::vector<std::string>{kExpiryPast});
  // The last minute of the day on which the signature is 183 days old. Age goes by calendar days,
  // so the late hour must not tip it over. The expected list still holds one expiry finding, which
  // shows that a run does not add to the one before.
  r.now = localTime(2018, 3, 3, 23, 59);
  EXPECT_EQ(r.run("EPST1013"), std::vector<std::string>{kExpiryPast});
  // Midnight makes it 184 days, and the second finding joins the first.
  r.now = localTime(2018, 3, 4, 0, 0);
  // The outer parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(r.run("EPST1013"), (std::vector<std::string>{kExpiryPast, kSignOld}));
}

// ---------------------------------------------------------------- the review and the print

struct PrintT1013 : ::testing::Test {
  // GoogleTest builds a new fixture for each test, so each starts with its own engine and empty
  // forms.
  ReviewEngine r;
  void fill(const std::vector<Put>& puts) {
    for (const Put& p : puts) r.put(p.form, p.field, p.text);
  }
  // Prints the form now on screen, so the current form and copy are set first. The book is handed
  // over because the print runs the T1013 review in it; an empty result means the print was
  // refused.
  std::optional<print::PrintRequest> printShown() {
    r.e.currForm = "T1013";
    r.e.currFormIndex = 0;
    return print::preparePrint(r.e, print::PrintRequest::Shown, [] { return true; }, &r.book);
  }
};

TEST_F(PrintT1013, TheReviewForFilingLeavesPart2BAsAnError) {
  fill(kPart2B);
  // No print is under way here, so part 2B counts as an error although everything else on the form
  // is in order.
  r.book.review_T1013();
  EXPECT_FALSE(r.e.current().T1013Reviewed);
  // The status line below counts this same error.
  ASSERT_EQ(r.book.rows().size(), 1u);
  EXPECT_EQ(r.book.status(), "Error:  1\n\nPlease fix \"Error\" item on form T1013.");
}

TEST_F(PrintT1013, AFindingStopsThePrintAndStaysListed) {
  // One day after today, which gives exactly one finding, kSignFuture.
  fill(signedOn("2018", "3", "2"));
  r.e.current().T1013Reviewed = true;  // an earlier review passed; this one runs again
  EXPECT_FALSE(printShown());
  // The earlier pass must not survive the refusal, or the form would still count as reviewed with
  // an error in it.
  EXPECT_FALSE(r.e.current().T1013Reviewed);
  ASSERT_EQ(r.book.rows().size(), 1u);
  // Taking the first row is fine here because the size was asserted just above.
  EXPECT_EQ(ReviewEngine::line(r.book.itemOf(r.book.rows()[0])), kSignFuture);
  // A refused print must stop before it makes T1013 the form being printed.
  EXPECT_NE(r.e.currPrintForm, "T1013");
}

TEST_F(PrintT1013, APrintedPart2BPassesItsReviewAndPrints) {
  fill(kPart2B);
  const auto request = printShown();
  // Asserted, not just expected, because the request is dereferenced below.
  ASSERT_TRUE(request);
  EXPECT_TRUE(r.e.current().T1013Reviewed);
  EXPECT_TRUE(r.book.rows().empty());
  // The request carries its own copy of the flag, which stays true after the book's flag has been
  // cleared.
  EXPECT_TRUE(request->inPrintT1013);
  EXPECT_TRUE(request->withBarcodes);
  EXPECT_EQ(request->layoutName, "T1013");
  EXPECT_EQ(r.e.currPrintForm, "T1013");
  // The leniency of the print ends with it: filing the same form is refused.
  EXPECT_FALSE(r.book.inPrintT1013);
  // Reviews the unchanged form once more, now without a print, and the result turns from passed to
  // refused. A flag left on would let part 2B through to filing.
  r.book.review_T1013();
  EXPECT_FALSE(r.e.current().T1013Reviewed);
}

// A print its review refused leaves its findings in the window, and nothing
// of itself for the return's review that follows: Done after that review
// counts its ticks, and the return prints with its barcode.
TEST_F(PrintT1013, ARefusedPrintLeavesTheReturnsReviewItsDone) {
  r.basicId();
  // kPart2A already holds a groupID, so adding a repID makes two identifiers. The names are filled
  // in to keep kRepFirst and kRepLast out, leaving kOneRep as the one finding.
  fill(plus(kPart2A, t1013({{"repID", "RP12345"}, {"first_name1", "Paul"}, {"last_name1", "Roy"}})));
  EXPECT_FALSE(printShown());
  // The flag has to be cleared on the refused path as well as after a successful print.
  EXPECT_FALSE(r.book.inPrintT1013);
  ASSERT_EQ(r.book.rows().size(), 1u);
  EXPECT_EQ(ReviewEngine::line(r.book.itemOf(r.book.rows()[0])), kOneRep);

  // This review starts its list anew: two rows follow, and the T1013 finding is not among them.
  r.book.review_return();
  // The instalment question and the notice choice, both ticked.
  ASSERT_EQ(r.book.rows().size(), 2u);
  // Both rows have to accept their tick before Done, which settles the review from the ticks.
  for (int row : {0, 1}) EXPECT_TRUE(r.book.setTick(row, true));
  r.book.done();
  EXPECT_TRUE(r.e.current().reviewDone);
  EXPECT_TRUE(r.e.current().barcodeReviewDone);
  // Goes ahead without raising an alert, as the check on the alerts below confirms, because the
  // barcode review is done.
  EXPECT_TRUE(print::askPrintWithoutBarcode(r.e));
  EXPECT_TRUE(r.platform.alerts.empty());
}

// ---------------------------------------------------------------- the form

TEST(T1013Form, PartOneFollowsFormIdAndTheBoxesExcludeEachOther) {
  ReviewEngine r;
  r.put("ID", "first_name", "Anne");
  r.put("ID", "last_name", "Tremblay");
  r.put("ID", "SIN", "046454286");
  // Nothing was entered on T1013 itself, so these values can have come just from form ID.
  EXPECT_EQ(r.e.getText("first_name", "T1013"), "Anne");
  EXPECT_EQ(r.e.getText("last_name", "T1013"), "Tremblay");
  EXPECT_EQ(r.e.getText("SIN", "T1013"), "046454286");

  // The box to tick and the one that must lose its mark because of it.
  struct Tick {
    const char* box;
    const char* cleared;
  };
  // Each pair is tried in both directions, since clearing could work one way and not the other.
  for (const Tick& t : {Tick{"all_years", "specific_year"}, Tick{"specific_year", "all_years"},
                        Tick{"cancel_all", "cancel_specific"}, Tick{"cancel_specific", "cancel_all"}}) {
    SCOPED_TRACE(t.box);
    // Ticks the opposite box first. Without that it might be empty already, and finding it empty
    // at the end would prove nothing.
    ASSERT_EQ(r.enter("T1013", t.cleared, "X"), "");
    ASSERT_EQ(r.enter("T1013", t.box, "X"), "");
    EXPECT_EQ(r.e.getText(t.box, "T1013"), "X");
    EXPECT_EQ(r.e.getText(t.cleared, "T1013"), "");
  }
}

TEST(T1013Form, TickingLegalRepresentativeWarns) {
  ReviewEngine r;
  ASSERT_EQ(r.enter("T1013", "legal_rep", "X"), "");
  // Asserted so that reading the first alert below cannot run past the end of an empty list.
  ASSERT_EQ(r.platform.alerts.size(), 1u);
  // Searching backwards from position 0 can match just at the start, so this tests how the alert
  // begins and leaves the rest of its wording free.
  EXPECT_EQ(r.platform.alerts[0].rfind("NOTE: The check box should only be selected if the person signing", 0), 0u);
  // Clearing it says nothing.
  ASSERT_EQ(r.enter("T1013", "legal_rep", ""), "");
  // The alerts add up over the test, so a count still at 1 means that clearing the box raised no
  // second one.
  EXPECT_EQ(r.platform.alerts.size(), 1u);
}

}  // namespace
}  // namespace qbl::reviewtest
