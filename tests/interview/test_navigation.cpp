// The interview's walk: the page after or before the page shown, for one
// person and for a couple, the identification check on the way, the adding
// of the spouse's return and the forms switched on by arriving at a page.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/fielddata.h"
#include "interview/callbacks.h"
#include "interview/flags.h"
#include "interview/host.h"
#include "interview/province.h"
#include "platform/headless.h"
#include "interview_fixture.h"

namespace qbl {
namespace {

// Answers go onto form "ID" the way the editor enters them, then nextPage and priorPage are driven
// from a named page. A step is judged by three results together: the page name returned, currPage
// of the page tree and e->currTaxpayer, whose turn it is. The walk changes the engine as it goes,
// so tables of cases either run SetUp again for a fresh return or set the current person before
// each step. Couples are built by walking out of "I2mn2" with "spouse_together" set, the same path
// the interview takes, and what the interview asks of its surroundings is read back from
// host.calls.
struct Walk : InterviewFixture {
  void SetUp() override {
    InterviewFixture::SetUp();
    // Whatever the base set-up recorded is dropped, so called() answers for the test body alone.
    host.calls.clear();
  }

  // Enters a text as the user does on the form page.
  void type(const std::string& form, const std::string& field, const std::string& text, int ret = 0) {
    TaxpayerGuard shown(e->currTaxpayer, ret);
    FieldData* f = e->findField(field, form, 0, ret);
    // A fatal assertion returns from this helper only, which is why it must be void; the test that
    // called it runs on, with the form and field named in the failure.
    ASSERT_NE(f, nullptr) << form << " " << field;
    const EntryResult r = e->enterValue(*f, text);
    ASSERT_TRUE(r.accepted) << form << " " << field << ": " << r.message;
  }
  // The helpers take the form first and the field second; the engine's own calls take them the
  // other way round.
  std::string text(const std::string& form, const std::string& field, int ret) {
    return e->getText(field, form, 0, ret);
  }
  // Marital status, birth date and province: form "ID" passes the check.
  void identify(const std::string& status, const std::string& province = "ON", int ret = 0) {
    // The status is itself the name of a check box on "ID", so "married" or "common_law" is passed
    // as the field and "X" as its text.
    type("ID", status, "X", ret);
    type("ID", "DOB_year", "1970", ret);
    type("ID", "DOB_month", "5", ret);
    type("ID", "DOB_day", "17", ret);
    type("ID", "dec31_province", province, ret);
  }
  // Asked of the engine anew at each call, so that no tree is held across a second SetUp or a
  // change of person.
  InterviewPages& root() { return e->current().interviewPages; }
  std::string next(const std::string& from) { return nextPage(root(), *cb, from); }
  std::string prior(const std::string& from) { return priorPage(root(), *cb, from); }
  bool called(const std::string& call) const {
    return std::find(host.calls.begin(), host.calls.end(), call) != host.calls.end();
  }
  // A couple's returns, both identified, the taxpayer current.
  void makeJoint() {
    // The taxpayer has to be identified first: joining copies the status, the address and the
    // province from return 0 to return 1, and can only copy what is already there.
    identify("married");
    joinCouple();
    // The spouse's status and province came with the return; the birth date did not.
    type("ID", "DOB_year", "1972", 1);
    type("ID", "DOB_month", "3", 1);
    type("ID", "DOB_day", "9", 1);
    // Adding the spouse leaves person 1 current. Tests that start from here count on person 0.
    e->currTaxpayer = 0;
  }
  // Needs identify() to have run for the taxpayer. The flag is what makes leaving "I2mn2" add a
  // second return; "I2mn1" is then the identification page again, this time in the spouse's turn.
  void joinCouple() {
    e->tp(0).interviewFlags("spouse_together")->flag = true;
    ASSERT_EQ(next("I2mn2"), "I2mn1");
  }
};

// Nothing is typed on "ID" here, so a check of the identification would leave its message in
// lastRefusal. Arriving at "I2mn1" is still free; the refusal comes on leaving the later pages.
TEST_F(Walk, TheFirstTwoPagesNeverCheckTheIdentification) {
  EXPECT_EQ(next("I1mn1"), "I1mn2");
  EXPECT_EQ(root().currPage, root().findPage2("I1mn2"));
  EXPECT_EQ(next("I1mn2"), "I2mn1");
  EXPECT_TRUE(e->lastRefusal.empty());
}

TEST_F(Walk, AGapOnFormIDKeepsTheInterviewOnIdentification) {
  struct Case {
    const char* status;
    const char* year;
    const char* month;
    const char* province;
    const char* message;
  };
  // A null leaves the field as a fresh return has it. The rows also fix the order of the check:
  // the first lacks both status and birth date and is told of the status, the third and fourth
  // lack only the province once a part of the date is there.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "ON", "Please select your marital status on Dec. 31."},
      {"single", nullptr, nullptr, "ON", "Please enter your date of birth."},
      {"single", "1970", nullptr, nullptr, "Please enter your province of residence on Dec. 31."},
      // One part of the date is enough for the check.
      {"single", nullptr, "5", nullptr, "Please enter your province of residence on Dec. 31."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // A fresh return for each row, since the answers of the row before would fill the gap under
    // test.
    SetUp();
    if (c.status) type("ID", c.status, "X");
    if (c.year) type("ID", "DOB_year", c.year);
    if (c.month) type("ID", "DOB_month", c.month);
    if (c.province) type("ID", "dec31_province", c.province);
    // The page shown is set by hand to tell two results apart: a refusal returns "I2mn1" as the
    // page to go to, yet leaves currPage where it was. Whoever calls nextPage cannot take the two
    // to agree after a refusal.
    InterviewPages* shown = root().findPage2("I3mn001");
    root().currPage = shown;
    e->lastRefusal.clear();
    EXPECT_EQ(next("I3mn001"), "I2mn1");
    EXPECT_EQ(e->lastRefusal, c.message);
    EXPECT_EQ(root().currPage, shown);
  }
}

// Being married does not make a return joint. As long as there is one return, "I2mn1" has no
// spouse turn and the walk goes down to its page "I2mn4" with person 0 still current.
TEST_F(Walk, ASingleReturnGoesDownIntoIdentificationWhateverTheStatus) {
  for (const char* status : {"married", "single"}) {
    SCOPED_TRACE(status);
    SetUp();
    identify(status);
    EXPECT_EQ(next("I2mn1"), "I2mn4");
    EXPECT_EQ(e->currTaxpayer, 0);
    EXPECT_EQ(root().currPage, root().findPage2("I2mn4"));
  }
}

TEST_F(Walk, AJointReturnTakesBothIdentificationsAndThenBothTurnsOfQuestions) {
  makeJoint();
  struct Step {
    const char* from;
    int fromPerson;
    const char* to;
    int toPerson;
  };
  // Each page is given to person 0 and then to person 1 before the walk moves on, so the same name
  // can come back with only the person changed. The end of one row is the start of the next.
  const Step forward[] = {
      {"I2mn1", 0, "I2mn1", 1},
      {"I2mn1", 1, "I2mn3", 0},
      {"I2mn3", 0, "I2mn3", 1},
      {"I2mn3", 1, "I3mn003", 0},
  };
  for (const Step& s : forward) {
    SCOPED_TRACE(std::string(s.from) + " of person " + std::to_string(s.fromPerson));
    // The person is part of the position: "I2mn1" leads to itself for person 0 and to "I2mn3" for
    // person 1.
    e->currTaxpayer = s.fromPerson;
    EXPECT_EQ(next(s.from), s.to);
    EXPECT_EQ(e->currTaxpayer, s.toPerson);
    ASSERT_NE(root().currPage, nullptr);
    EXPECT_EQ(root().currPage->pageName, s.to);
  }
  // Going back undoes the turns in reverse, so "I2mn3" of person 0 leads to the spouse's turn of
  // "I2mn1", not to the taxpayer's. "I1mn2" has no spouse turn to stop at. The last row does not
  // continue the one before it.
  const Step back[] = {
      {"I2mn3", 0, "I2mn1", 1},
      {"I2mn1", 1, "I2mn1", 0},
      {"I2mn1", 0, "I1mn2", 0},
      {"I2mn3", 1, "I2mn3", 0},
  };
  for (const Step& s : back) {
    SCOPED_TRACE(std::string("back from ") + s.from + " of person " + std::to_string(s.fromPerson));
    e->currTaxpayer = s.fromPerson;
    EXPECT_EQ(prior(s.from), s.to);
    EXPECT_EQ(e->currTaxpayer, s.toPerson);
  }
}

TEST_F(Walk, LeavingSpouseQuestionsTogetherAddsTheSpouseReturn) {
  identify("married");
  type("ID", "spouse_first_name", "Marie");
  type("ID", "street", "12 Elm Street");
  type("ID", "city", "Kingston");
  type("ID", "postal_code", "K7L3N6");
  e->tp(0).interviewFlags("spouse_together")->flag = true;
  // Set beforehand on the return that is about to be added, so that finding it off below proves
  // that joining clears it on both returns.
  e->tp(1).interviewFlags("only_person")->flag = true;

  EXPECT_EQ(next("I2mn2"), "I2mn1");
  EXPECT_EQ(e->taxpayerNumber, 2);
  EXPECT_EQ(e->currTaxpayer, 1);
  // The code depends on the kind of union and on the boxes of "APPENDIX": 10 for this plain
  // marriage, 22 in the common-law case of the next test.
  EXPECT_EQ(e->maritalStatus, 10);
  EXPECT_EQ(text("ID", "married", 1), "X");
  // The name comes from the taxpayer's field "spouse_first_name" and lands in the spouse's own
  // "first_name"; the other fields keep their names.
  EXPECT_EQ(text("ID", "first_name", 1), "Marie");
  EXPECT_EQ(text("ID", "street", 1), "12 Elm Street");
  EXPECT_EQ(text("ID", "city", 1), "Kingston");
  EXPECT_EQ(text("ID", "dec31_province", 1), "ON");
  // The taxpayer left the spouse's birth date empty: each part arrives as 0.
  for (const char* part : {"DOB_year", "DOB_month", "DOB_day"}) {
    const FieldData* f = e->findField(part, "ID", 0, 1);
    ASSERT_NE(f, nullptr) << part;
    EXPECT_EQ(f->value, "0") << part;
  }
  EXPECT_TRUE(e->formVisible(1, "APPENDIX"));
  EXPECT_TRUE(e->formVisible(1, "ON428"));
  EXPECT_FALSE(e->formVisible(1, "ON-WSA"));
  EXPECT_FALSE(e->formVisible(1, "ON428MJ"));
  // Both returns must agree on the answer: "spouse_together" stays on and is marked disabled in
  // each.
  for (int r = 0; r < 2; ++r) {
    SCOPED_TRACE(r);
    EXPECT_TRUE(e->tp(r).interviewFlags("spouse_together")->flag);
    EXPECT_TRUE(e->tp(r).interviewFlags("spouse_together")->disabled);
    EXPECT_FALSE(e->tp(r).interviewFlags("only_person")->flag);
  }
  // Person 0 left the page, but it counts as visited in the tree of person 1 too, which is a
  // separate tree.
  EXPECT_TRUE(e->tp(1).interviewPages.getShowed("I2mn2"));
  EXPECT_TRUE(called("spouse Taxpayer 2"));
  EXPECT_EQ(host.returnItem, 2);
  EXPECT_NE(std::find(platform.statuses.begin(), platform.statuses.end(),
                      "Please wait. The system is adding a new taxpayer..."),
            platform.statuses.end());
}

TEST_F(Walk, ACommonLawUnionOfTheYearTravelsToTheSpouseAppendix) {
  identify("common_law");
  type("APPENDIX", "marriageChange", "X");
  type("APPENDIX", "commonLawThisYear", "X");
  joinCouple();
  EXPECT_EQ(e->maritalStatus, 22);
  EXPECT_EQ(text("ID", "common_law", 1), "X");
  EXPECT_EQ(text("APPENDIX", "marriageChange", 1), "X");
  EXPECT_EQ(text("APPENDIX", "commonLawThisYear", 1), "X");
  // The box the taxpayer left empty stays empty on the spouse's side; the status alone does not
  // fill it.
  EXPECT_EQ(text("APPENDIX", "marriedThisYear", 1), "");
}

// Adding a return takes both conditions, the flag set and a single return so far. The first half
// lacks the flag; the second has it from makeJoint but already holds two returns.
TEST_F(Walk, WithoutTogetherOrWhenAlreadyJointTheWalkGoesOn) {
  identify("married");
  std::string page = next("I2mn2");
  EXPECT_EQ(e->taxpayerNumber, 1);
  EXPECT_NE(page, "I2mn1");
  EXPECT_FALSE(called("spouse Taxpayer 2"));

  SetUp();
  makeJoint();
  // makeJoint adds a spouse itself and so records the very call whose absence is checked below.
  host.calls.clear();
  page = next("I2mn2");
  EXPECT_NE(page, "I2mn1");
  EXPECT_FALSE(called("spouse Taxpayer 2"));
}

// "I4mn02" (a page for each person, three detail pages below it) is shown to
// whoever has the topic flag "AMT".
TEST_F(Walk, ASpousePageIsShownToThePersonsWhoseConditionAnswersYes) {
  struct Case {
    bool taxpayer;
    bool spouse;
    const char* page;
    int person;
  };
  // With false and true, person 0 is passed over and the page opens in the turn of person 1. With
  // both false the pages below "I4mn02" are skipped as well, and the walk lands on "I4mn20" with
  // person 0 current again.
  const Case cases[] = {
      {false, true, "I4mn02", 1},
      {true, false, "I4mn02", 0},
      {false, false, "I4mn20", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.taxpayer) + std::to_string(c.spouse));
    SetUp();
    makeJoint();
    e->setFlagChild(0, "AMT", c.taxpayer);
    e->setFlagChild(1, "AMT", c.spouse);
    EXPECT_EQ(next("I4mn01"), c.page);
    EXPECT_EQ(e->currTaxpayer, c.person);
  }
}

// A page and the pages below it form one turn: person 0 goes through the whole subtree before
// person 1 starts it. One step back from the spouse's first page therefore enters the taxpayer's
// turn at its end, not at its top.
TEST_F(Walk, BackFromTheSpouseTurnOfAPageLeadsToTheTaxpayerTurnOfItsSubtree) {
  makeJoint();
  e->setFlagChild(0, "AMT", true);
  e->setFlagChild(1, "AMT", true);
  e->currTaxpayer = 1;
  EXPECT_EQ(prior("I4mn02"), "I4mn05");
  EXPECT_EQ(e->currTaxpayer, 0);
}

// The pages of a copy lie outside the forward walk. From the list page it jumps over them, and
// from a copy's page forward leads up to the list page, not on to "I4mn30".
TEST_F(Walk, AMultiCopyPageIsLeftPastItsCopyPagesAndComesBackAfterThem) {
  identify("single");
  // "I4mn1" holds the one page of a dependant's copy, "I4mn9".
  EXPECT_EQ(next("I4mn1"), "I4mn30");
  EXPECT_EQ(next("I4mn9"), "I4mn1");
}

// At an end the walk returns the name it was given. An empty result is kept for names that are no
// page.
TEST_F(Walk, TheWalkStaysAtEitherEnd) {
  identify("single");
  EXPECT_EQ(next("I6mn3"), "I6mn3");
  EXPECT_EQ(prior("I1mn1"), "I1mn1");
  EXPECT_EQ(e->currTaxpayer, 0);
}

TEST_F(Walk, TheEmptyProvinceSlotIsPassedOver) {
  identify("single");
  InterviewPages& slot = *root().children[static_cast<std::size_t>(root().provinceSlot())];
  ASSERT_TRUE(slot.pageName.empty());
  // An empty slot has no name that nextPage could look up, so the condition check is started on
  // the node itself.
  InterviewPages* after = check_condition(root(), *cb, slot, true);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->pageName, "I5mn1");

  // A couple: both turns of the slot are passed; the taxpayer goes on.
  SetUp();
  makeJoint();
  InterviewPages& jointSlot = *root().children[static_cast<std::size_t>(root().provinceSlot())];
  after = check_condition(root(), *cb, jointSlot, true);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->pageName, "I5mn1");
  // Passing over the spouse's turn must hand the walk back to person 0; otherwise the next page
  // would open for the wrong person.
  EXPECT_EQ(e->currTaxpayer, 0);
}

TEST_F(Walk, ArrivingAtAPageSwitchesItsFormOnUnlessItIsAlwaysThere) {
  identify("single", "BC");
  formlist& list = e->tp(0).formList;
  const int on428 = list.find("ON428");
  ASSERT_GE(on428, 0);
  // The form has to be off before the step, or finding it on afterwards would prove nothing.
  ASSERT_FALSE(list.getFormUsed(on428));
  // Ontario's pages in the slot while the return is British Columbia's: the
  // first page below the topic page edits "ON428".
  ASSERT_TRUE(root().linkProvince("ON"));
  // Both start values differ from what is expected below, 1 and 0, so the checks show a real
  // reset.
  e->currPageIndex = 2;
  host.panel.interviewFormIndex = 3;
  EXPECT_EQ(next("I4mn40ON"), "I4mn49ON");
  EXPECT_TRUE(list.getFormUsed(on428));
  EXPECT_TRUE(called("generateFormList"));
  EXPECT_EQ(host.panel.interviewFormIndex, 0);
  EXPECT_EQ(e->currPageIndex, 1);
  EXPECT_TRUE(host.panel.pageIndexChanged);

  // "S1" is a form every return has: arriving never switches it.
  const int s1 = list.find("S1");
  ASSERT_GE(s1, 0);
  ASSERT_EQ(list.getFormType(s1), "D");
  // Compared with its own earlier state, because the rule is that arriving leaves the form alone,
  // whether it is on or off.
  const bool before = list.getFormUsed(s1);
  host.calls.clear();
  EXPECT_EQ(next("I4mn1"), "I4mn30");
  EXPECT_EQ(list.getFormUsed(s1), before);
  EXPECT_FALSE(called("generateFormList"));
}

TEST_F(Walk, APageWithoutAFormBlanksTheEditor) {
  identify("single");
  // All three are set away from the blank state, "BLANK", 0 and 1, so that each check sees a
  // change made by the step.
  e->currForm = "T1";
  e->currFormIndex = 2;
  e->currPageIndex = 3;
  EXPECT_EQ(next("I3mn003"), "I3mn001");
  EXPECT_EQ(e->currForm, "BLANK");
  EXPECT_EQ(e->currFormIndex, 0);
  EXPECT_EQ(e->currPageIndex, 1);
}

// An unknown name gives an empty string in both directions and leaves currPage alone, while the
// editor's form reads "BLANK" afterwards.
TEST_F(Walk, ANameThatIsNoPageGivesNothing) {
  identify("single");
  InterviewPages* shown = root().currPage;
  EXPECT_EQ(next("I9mn9"), "");
  EXPECT_EQ(e->currForm, "BLANK");
  EXPECT_EQ(prior("I9mn9"), "");
  EXPECT_EQ(prior(""), "");
  EXPECT_EQ(root().currPage, shown);
  EXPECT_EQ(findPage(root(), *cb, ""), nullptr);
  EXPECT_EQ(findPage1(root(), *cb, "I9mn9"), nullptr);
}

TEST_F(Walk, VisitedMarksByName) {
  InterviewPages& r = root();
  EXPECT_FALSE(r.getShowed("I4mn40"));
  EXPECT_TRUE(r.setShowed("I4mn40"));
  // The page below "I4mn20", not the province slot of the same key.
  EXPECT_TRUE(r.findPage2("I4mn20")->child("I4mn40")->showed);
  EXPECT_FALSE(r.children[static_cast<std::size_t>(r.provinceSlot())]->showed);
  // setShowed answers whether a page was found. getShowed has no such signal: false means either
  // not visited or no such page.
  EXPECT_FALSE(r.setShowed(""));
  EXPECT_FALSE(r.setShowed("I9mn9"));
  EXPECT_FALSE(r.getShowed("I9mn9"));
}

TEST(ResidenceChange, ProvincePagesOfAnotherProvinceAndClosingPagesAreLeft) {
  struct Case {
    const char* page;
    const char* province;
    bool leaves;
  };
  // The letters at the end of a page name are compared with the new province, so "I4mn43ON" stays
  // for "ON" and is left for "BC". Names without such letters, like "I4mn41", stay for any
  // province in the table. The "I5" and "I6" pages are left even when their row names "ON".
  const Case cases[] = {
      {"I4mn43ON", "ON", false}, {"I4mn43ON", "BC", true},  {"I4mn50ON", "BC", true},
      {"I4mn40ON", "ON", false}, {"I4mn40", "BC", false},   {"I4mn41", "BC", false},
      {"I5mn1", "ON", true},     {"I6mn3", "ON", true},     {"I3mn21", "ON", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + " " + c.province);
    EXPECT_EQ(leavesOnResidenceChange(c.page, c.province), c.leaves);
  }
}

TEST_F(Walk, AChangeOfProvinceOnAClosingPageMovesOnFromTheCreditSummary) {
  identify("single", "ON");
  std::string seenProvince;
  // Three outcomes are kept apart: "none" means the hook never ran, an empty string that it ran
  // and the page stays, a name that this page was loaded.
  std::string loaded = "none";
  // Hooked up after identify(), so the first entry of "ON" does not reach it.
  platform.onResidenceChanged = [&] {
    seenProvince = e->currProvince;
    loaded = followResidenceChange(*cb);
  };
  root().currPage = root().findPage2("I5mn1");
  host.showQuickJump();
  type("ID", "dec31_province", "BC");
  // The engine has already taken over the new province when the hook runs; followResidenceChange
  // relies on that to choose the page.
  EXPECT_EQ(seenProvince, "BC");
  ASSERT_FALSE(loaded.empty());
  EXPECT_NE(loaded, "none");
  EXPECT_EQ(host.pageShown(), loaded);
  EXPECT_TRUE(root().getShowed(loaded));
  EXPECT_TRUE(host.panel.loadByNavigate);
  EXPECT_FALSE(host.quickJumpShown());
  EXPECT_TRUE(called("closeReview"));
  // The editor stays on the form where the province was typed, though the interview has moved to
  // another page.
  EXPECT_EQ(host.editorForm, "ID");
  EXPECT_EQ(e->currForm, "ID");

  // On a federal page only the drawer closes.
  host.calls.clear();
  root().currPage = root().findPage2("I3mn28");
  // Put back to "none", so that the empty string below shows that the hook ran a second time and
  // chose to stay.
  loaded = "none";
  type("ID", "dec31_province", "AB");
  EXPECT_EQ(loaded, "");
  EXPECT_EQ(root().currPage, root().findPage2("I3mn28"));
  EXPECT_TRUE(called("hideQuickJump"));
}

}  // namespace
}  // namespace qbl
