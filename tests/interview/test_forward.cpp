// What the events of an interview page do to the returns, the interview and
// the window: clicks on links, images, boxes and buttons, drags to the bin.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/formbase.h"
#include "engine/formdata.h"
#include "interview/session.h"
#include "platform/headless.h"
#include "interview_fixture.h"

namespace qbl {
namespace {

// Sends events to the session as the window would and reads the outcome from three places: the
// engine's returns, the calls recorded by the host, and the platform's alerts. Answers to
// questions are queued with platform.answer before the event; with none queued, a question counts
// as declined.
struct Forward : InterviewFixture {
  std::unique_ptr<InterviewSession> s;

  void SetUp() override {
    // The base class must set up first, since the session is built on its engine and host.
    InterviewFixture::SetUp();
    s = std::make_unique<InterviewSession>(*e, host);
  }

  // The interview shows that page of the current return.
  void show(const std::string& page) {
    // Sets the current page directly instead of navigating to it. The call log is emptied at the
    // end, so a test sees only what its own event caused.
    InterviewPages& root = e->current().interviewPages;
    root.currPage = root.findPage2(page);
    ASSERT_NE(root.currPage, nullptr) << page;
    host.loadPage1(page);
    host.calls.clear();
  }
  // Passes on the handler's result. For a check box, true means that the click was turned down and
  // the flag kept.
  bool click(const InterviewElement& el) { return s->forward.eventLinkClick(el); }
  void image(const std::string& title, const std::string& id = {}) {
    click({.tag = "IMG", .id = id, .title = title});
  }
  bool called(const std::string& call) const {
    return std::find(host.calls.begin(), host.calls.end(), call) != host.calls.end();
  }
  // Copies of a multi-copy form, each named by its employer or payer text.
  void copies(const std::string& form, const std::vector<std::string>& names, const std::string& field) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      // A form already in use offers its first copy for the first name; otherwise addForm brings
      // it into use. Each further name adds one copy, so three names always end as three copies.
      if (i > 0 || !e->formUsed(form)) e->current().addForm(form);
      e->setFieldValue(names[i], field, form, static_cast<int>(i));
    }
    ASSERT_EQ(e->current().form(form)->copyCount(), static_cast<int>(names.size()));
  }
  // Identification data of a single person in Ontario, entered by tests that move on from the
  // identification pages or work with province pages.
  void fillId() {
    e->setFieldValue("X", "single", "ID");
    e->setFieldValue("1970", "DOB_year", "ID");
    e->setFieldValue("5", "DOB_month", "ID");
    e->setFieldValue("4", "DOB_day", "ID");
    e->setFieldValue("ON", "dec31_province", "ID");
  }
};

TEST_F(Forward, AGoImageOpensTheFormsPageOnTheCopyItNames) {
  show("I3mn021");
  // Titles number copies from 1 and the engine from 0, so _3 selects index 2. A title without a
  // number, as in the second click, selects index 0.
  image("go_T2125_3");
  EXPECT_EQ(host.pageShown(), "I3mn022");
  EXPECT_EQ(host.panel.interviewFormIndex, 2);
  EXPECT_EQ(e->currFormIndex, 2);
  EXPECT_TRUE(host.panel.loadByGo);
  EXPECT_FALSE(host.panel.loadByNavigate);
  InterviewPages& root = e->tp(0).interviewPages;
  EXPECT_EQ(root.currPage, root.findPage2("I3mn022"));
  EXPECT_TRUE(root.getShowed("I3mn022"));
  // Its siblings without a form of their own edit the same statement now.
  EXPECT_EQ(root.findPage2("I3mn028")->formName, "T2125");

  // Once loaded, the editor shows that copy.
  s->pageLoaded("I3mn022");
  EXPECT_EQ(host.editorForm, "T2125");
  EXPECT_EQ(host.editorCopy, 2);

  show("I3mn021");
  image("go_T2125");
  EXPECT_EQ(host.panel.interviewFormIndex, 0);
  EXPECT_EQ(e->currFormIndex, 0);
}

TEST_F(Forward, AFormOfOneCopyGetsNoSecond) {
  show("I5mn1");
  image("", "frm_T1");
  ASSERT_FALSE(platform.alerts.empty());
  EXPECT_EQ(platform.alerts.back(), "T1 can't have more than one copy.");
  // Closing the review is the only call: a refused copy neither redraws the list nor reloads the
  // editor.
  EXPECT_EQ(host.calls, std::vector<std::string>{"closeReview"});
  EXPECT_EQ(e->tp(0).form("T1")->copyCount(), 1);

  // The same for an optional form once it is in use.
  image("", "frm_T1135");
  EXPECT_EQ(e->tp(0).form("T1135")->copyCount(), 1);
  EXPECT_TRUE(e->formUsed("T1135"));
  image("", "frm_T1135");
  EXPECT_EQ(platform.alerts.back(), "T1135 can't have more than one copy.");
  EXPECT_EQ(e->tp(0).form("T1135")->copyCount(), 1);
}

TEST_F(Forward, AFrmImageAddsACopyAndRedrawsTheList) {
  copies("T4", {"Acme", "Bolt"}, "employer_name1");
  show("I3mn002");
  // Set beforehand so that the check below proves the click clears it.
  host.panel.loadByNavigate = true;
  image("", "frm_T4");
  EXPECT_EQ(e->tp(0).form("T4")->copyCount(), 3);
  EXPECT_FALSE(host.panel.loadByNavigate);
  // The order matters as well as the calls: the list is redrawn first, and the event handlers are
  // registered last so that they reach the new links.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"closeReview", "generateFormList", "loadForm BLANK 0 1",
                                                  "formlist T4", "script registerEventHandler"}));

  // A form not in use is switched on, not copied.
  ASSERT_FALSE(e->formUsed("T5"));
  image("", "frm_T5");
  EXPECT_TRUE(e->formUsed("T5"));
  EXPECT_EQ(e->tp(0).form("T5")->copyCount(), 1);
}

TEST_F(Forward, DroppingACopyLabelOnTheBinDeletesThatCopyOnceConfirmed) {
  copies("T4", {"Acme", "Bolt", "Crane"}, "employer_name1");
  show("I3mn002");
  // The drag and the drop are separate events, joined only by the label kept in dataBuff.
  s->forward.eventDragStart({.tag = "A", .id = "form_T4", .text = "T4 (2)"});
  EXPECT_EQ(s->forward.dataBuff, "T4 (2)");

  // No: nothing happens.
  s->forward.eventDrop({.tag = "IMG", .id = "bin"});
  EXPECT_EQ(platform.alerts.back(), "T4 (2) will be permanently deleted.");
  EXPECT_EQ(e->tp(0).form("T4")->copyCount(), 3);
  EXPECT_FALSE(called("loadPage1 I3mn002"));

  platform.answer(1);
  // Label (2) means index 1, so Bolt goes and Crane moves up from index 2 to 1.
  s->forward.eventDrop({.tag = "IMG", .id = "bin"});
  ASSERT_EQ(e->tp(0).form("T4")->copyCount(), 2);
  EXPECT_EQ(e->getText("employer_name1", "T4", 0), "Acme");
  EXPECT_EQ(e->getText("employer_name1", "T4", 1), "Crane");
  EXPECT_TRUE(host.panel.loadByNavigate);
  EXPECT_TRUE(called("loadPage1 I3mn002"));
  EXPECT_TRUE(called("generateFormList"));
}

TEST_F(Forward, ADropOnAnythingButTheBinOrOfAFixedFormDeletesNothing) {
  copies("T4", {"Acme", "Bolt"}, "employer_name1");
  s->forward.eventDragStart({.tag = "A", .id = "form_T4", .text = "T4 (1)"});
  // This answer is queued but must never be used. That it is still pending at the end shows that
  // no deletion was put to the user.
  platform.answer(1);
  s->forward.eventDrop({.tag = "IMG", .id = "trash"});
  EXPECT_EQ(e->tp(0).form("T4")->copyCount(), 2);
  EXPECT_TRUE(platform.alerts.empty());

  // A drag that does not start on a copy link keeps the last label.
  s->forward.eventDragStart({.tag = "A", .id = "form_", .text = "T1"});
  EXPECT_EQ(s->forward.dataBuff, "T4 (1)");

  s->forward.dataBuff = "T1";
  s->forward.eventDrop({.tag = "IMG", .id = "bin"});
  EXPECT_EQ(platform.alerts.back(), "You can't delete T1");
  EXPECT_EQ(platform.pendingAnswers(), 1u);
}

TEST_F(Forward, AnAliasIsDraggedAsTheFormNameAndAskedAboutAsTheAlias) {
  copies("MEDICAL", {"Clinic", "Dentist"}, "name1");
  // The dragged text is matched to the alias regardless of case and stored under the form name,
  // which the drop needs to find the form. The question then shows the alias in its own spelling.
  s->forward.eventDragStart({.tag = "A", .id = "form_MEDICAL", .text = "medical expenses (2)"});
  EXPECT_EQ(s->forward.dataBuff, "MEDICAL (2)");
  s->forward.eventDrop({.tag = "IMG", .id = "bin"});
  EXPECT_EQ(platform.alerts.back(), "Medical Expenses (2) will be permanently deleted.");
}

TEST_F(Forward, UntickingAFlagAsksAndNoKeepsIt) {
  show("I3mn001");
  // Ticking takes effect at once; only unticking is asked about.
  EXPECT_FALSE(click({.tag = "INPUT", .id = "Investment", .type = "checkbox", .checked = true}));
  EXPECT_TRUE(e->getFlag("Investment"));
  e->setFlag("CapitalGains", true);
  EXPECT_TRUE(called("refresh"));

  host.calls.clear();
  // With no answer queued the question is declined: the result is true, the flag stays and the
  // page is refreshed, so the box shows the tick again.
  EXPECT_TRUE(click({.tag = "INPUT", .id = "Investment", .type = "checkbox", .checked = false}));
  EXPECT_EQ(platform.alerts.back(),
            "Uncheck a flag will NOT clear corresponding data you entered in tax return. You should clear data from "
            "tax return before unchecking the flag.\nConfirm to uncheck the flag?");
  EXPECT_TRUE(e->getFlag("Investment"));
  EXPECT_TRUE(called("refresh"));

  platform.answer(1);
  EXPECT_FALSE(click({.tag = "INPUT", .id = "Investment", .type = "checkbox", .checked = false}));
  EXPECT_FALSE(e->getFlag("Investment"));
  // Unticking a topic clears the flags below it too, so no subtopic stays set under a cleared
  // parent.
  EXPECT_FALSE(e->getFlag("CapitalGains"));
}

TEST_F(Forward, ABoxForBothPersonsSetsTheFlagInBothReturnsOfACouple) {
  for (int persons : {1, 2}) {
    SCOPED_TRACE(persons);
    e->taxpayerNumber = persons;
    // Both returns are reset because the two rounds share one engine and the first leaves Rental
    // set.
    e->setFlagChild(0, "Rental", false);
    e->setFlagChild(1, "Rental", false);
    // The suffix _3 addresses both persons, but with a single return the second one's flag is left
    // alone.
    click({.tag = "INPUT", .id = "Rental_3", .type = "checkbox", .checked = true});
    EXPECT_TRUE(e->tp(0).interviewFlags("Rental")->flag);
    EXPECT_EQ(e->tp(1).interviewFlags("Rental")->flag, persons == 2);
  }
}

TEST_F(Forward, RadioButtonsAnswerByTheirIdsEnding) {
  const struct {
    const char* id;
    bool before, after;
  } cases[] = {
      {"RentalYes", false, true},
      {"RentalNo", true, false},
      {"Rental", true, true},  // neither ending: no flag changes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    e->setFlag("Rental", c.before);
    host.calls.clear();
    click({.tag = "INPUT", .id = c.id, .type = "radio"});
    EXPECT_EQ(e->getFlag("Rental"), c.after);
    // The page is refreshed even when the id has neither ending and no flag changes.
    EXPECT_TRUE(called("refresh"));
  }
}

TEST_F(Forward, ABlankTargetOpensOnlyPagesAndMail) {
  const struct {
    const char* href;
    bool opened;
  } cases[] = {
      {"https://www.canada.ca/taxes", true},
      {"HTTP://example.org/", true},
      {"mailto:help@example.org", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"data:text/html,hi", false},
      {"I3mn002.htm", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.href);
    platform.openedUrls.clear();
    host.calls.clear();
    click({.tag = "A", .href = c.href, .target = "_blank"});
    EXPECT_EQ(platform.openedUrls, c.opened ? std::vector<std::string>{c.href} : std::vector<std::string>{});
    // Nothing reached the platform to be turned down there; the click handler drops the other
    // links itself.
    EXPECT_TRUE(platform.refusedUrls.empty());
    EXPECT_TRUE(host.calls.empty());  // the interview stays where it is
  }
}

TEST_F(Forward, ARefusedFieldOnlyTakesTheFocusBack) {
  copies("T4", {"Acme", "Bolt"}, "employer_name1");
  show("I3mn002");
  s->forward.dataBuff = "T4 (2)";
  // While a field holds a refused entry, events must not leave it. The drop below would delete a
  // copy, as its label and a yes are both ready.
  e->validationError = true;
  platform.answer(1);
  click({.tag = "A", .href = "https://www.canada.ca/", .target = "_blank"});
  image("FORWARD");
  s->forward.eventDragStart({.tag = "A", .id = "form_T4", .text = "T4 (1)"});
  s->forward.eventDrop({.tag = "IMG", .id = "bin"});
  // One refocus for each of the four events, and nothing else.
  EXPECT_EQ(host.calls, std::vector<std::string>(4, "refocus"));
  EXPECT_TRUE(platform.openedUrls.empty());
  EXPECT_EQ(s->forward.dataBuff, "T4 (2)");
  EXPECT_EQ(e->tp(0).form("T4")->copyCount(), 2);
  EXPECT_EQ(host.pageShown(), "I3mn002");
}

// The id is split at the underscores into form, block and page. Without a page, or with four
// parts, page 1 is used: S1_line300_2 opens page 2, T1_line150_1_x page 1. The prefix prov stands
// for the current province, so provS2 becomes ON(S2).
TEST_F(Forward, FieldJumpIdsNameFormBlockAndPage) {
  e->currProvince = "ON";
  const struct {
    const char* id;
    const char* shownForm;  // the editor's form before the click
    std::vector<std::string> calls;
  } cases[] = {
      {"T1_line101", "ID", {"loadForm T1 0 1", "blockDelay T1 line101"}},
      {"S1_line300_2", "ID", {"loadForm S1 0 2", "blockDelay S1 line300"}},
      {"T1_line150_1_x", "ID", {"loadForm T1 0 1", "blockDelay T1 line150"}},  // four parts: page 1
      {"T1_line150", "T1", {"block T1 line150"}},                              // shown already
      {"T1_line150_3", "T1", {"loadForm T1 0 3", "blockDelay T1 line150"}},
      {"provS2_line5", "ID", {"loadForm ON(S2) 0 1", "blockDelay ON(S2) line5"}},
  };
  show("I5mn1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // Each case starts from a known editor position, because that decides the calls. If the form
    // and page are already shown, the block is selected at once; otherwise the form is loaded
    // first and the selection is delayed.
    e->currForm = c.shownForm;
    e->currFormIndex = 0;
    e->currPageIndex = 1;
    host.calls.clear();
    click({.tag = "A", .id = c.id, .href = "error.htm"});
    std::vector<std::string> expected{"closeReview"};
    expected.insert(expected.end(), c.calls.begin(), c.calls.end());
    EXPECT_EQ(host.calls, expected);
  }
  EXPECT_EQ(e->currForm, "ON(S2)");
}

TEST_F(Forward, QuebecProvincialFieldJumpsAreRefused) {
  e->currProvince = "QC";
  show("I5mn1");
  click({.tag = "A", .id = "provS2_line5", .href = "error.htm"});
  ASSERT_FALSE(platform.alerts.empty());
  EXPECT_EQ(platform.alerts.back(), "Quellbridge does not support QC provincial forms.");
  EXPECT_TRUE(platform.refusals.back());
  // The refusal comes before any form is loaded, so the editor stays on ID.
  EXPECT_EQ(host.calls, std::vector<std::string>{"closeReview"});
  EXPECT_EQ(e->currForm, "ID");
}

TEST_F(Forward, AFieldJumpOnACopyPageChecksAndKeepsTheChosenCopy) {
  copies("T2125", {"Bakery", "Cab", "Studio"}, "business_name");
  show("I3mn022");
  const struct {
    std::int64_t chosen;
    const char* message;  // "" when the editor moves
    const char* load;
  } cases[] = {
      {5, "Can't locate T2125 (5)", ""},
      {3, "Can't locate T2125 (4)", ""},
      {2, "", "loadForm T2125 2 1"},
      {0, "", "loadForm T2125 0 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    // On a page that works on copies, the jump goes to the copy chosen in the panel. Three copies
    // exist, so 0 to 2 are valid and 3 is the first index out of range.
    host.panel.interviewFormIndex = c.chosen;
    e->currForm = "T2125";
    // The editor starts on copy 1, which none of the cases chooses, so both a move and a refusal
    // to move can be seen.
    e->currFormIndex = 1;
    platform.alerts.clear();
    host.calls.clear();
    click({.tag = "A", .id = "T2125_line8299", .href = "error.htm"});
    if (*c.message) {
      ASSERT_EQ(platform.alerts.size(), 1u);
      EXPECT_EQ(platform.alerts.back(), c.message);
      EXPECT_EQ(e->currFormIndex, 1);
    } else {
      EXPECT_TRUE(platform.alerts.empty());
      EXPECT_TRUE(called(c.load));
      EXPECT_EQ(e->currFormIndex, c.chosen);
    }
  }
}

// The number in the label is counted from 1. A missing number and (0) both lead to the first copy,
// so the index never becomes negative.
TEST_F(Forward, CopyLinksShowTheCopyTheirLabelNumbers) {
  copies("T4", {"Acme", "Bolt"}, "employer_name1");
  const struct {
    const char* text;
    const char* load;
  } cases[] = {
      {"T4 (2)", "loadForm T4 1 1"},
      {"T4 (1)", "loadForm T4 0 1"},
      {"T4", "loadForm T4 0 1"},
      {"T4 (0)", "loadForm T4 0 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    host.calls.clear();
    host.panel.loadByGo = true;
    click({.tag = "A", .id = "form_T4", .href = "#", .text = c.text});
    EXPECT_EQ(host.calls, (std::vector<std::string>{"closeReview", c.load}));
    EXPECT_FALSE(host.panel.loadByGo);
  }
}

TEST_F(Forward, OtherLinksLoadInTheInterviewAfterHidingPopUps) {
  show("I3mn001");
  host.panel.noEditReload = true;
  click({.tag = "A", .href = "help/I3mn001.htm"});
  // Pop-ups are hidden before the link is loaded, while the page that holds them is still shown.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"closeReview", "script hidePopup", "loadLink help/I3mn001.htm"}));
  EXPECT_FALSE(host.panel.noEditReload);
}

// The tag decides what is looked at: an image's title, a button's id. A DIV with the id review
// therefore does nothing. A Forward image whose parent link goes back in the history runs goBack
// instead of moving to the next page.
TEST_F(Forward, ImagesByTitleAndButtonsById) {
  const struct {
    InterviewElement el;
    std::vector<std::string> calls;
  } cases[] = {
      {{.tag = "IMG", .title = "Forward", .parentHref = "javascript:history.back()"}, {"closeReview", "script goBack"}},
      {{.tag = "IMG", .title = "refresh"}, {"closeReview", "refresh"}},
      {{.tag = "IMG", .title = "go_"}, {"closeReview"}},  // three characters, compared as written
      {{.tag = "IMG", .title = "picture"}, {"closeReview"}},
      {{.tag = "INPUT", .id = "x", .type = "text"}, {"closeReview"}},
      {{.tag = "BUTTON", .id = "review"}, {"closeReview", "menu mnuTaxReturnReviewTaxReturn_Click:"}},
      {{.tag = "BUTTON", .id = "noSuchAction"}, {"closeReview"}},
      {{.tag = "DIV", .id = "review"}, {"closeReview"}},
  };
  show("I6mn1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.el.tag + " " + c.el.title + c.el.id);
    host.calls.clear();
    click(c.el);
    EXPECT_EQ(host.calls, c.calls);
  }
}

TEST_F(Forward, ForwardMarksTheNextPageVisitedAndLoadsIt) {
  show("I1mn1");
  // Set beforehand, because moving by the arrows must replace the mark left by an earlier go
  // image.
  host.panel.loadByGo = true;
  image("FORWARD");
  EXPECT_EQ(host.pageShown(), "I1mn2");
  EXPECT_TRUE(e->tp(0).interviewPages.getShowed("I1mn2"));
  EXPECT_TRUE(host.panel.loadByNavigate);
  EXPECT_FALSE(host.panel.loadByGo);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"closeReview", "loadPage1 I1mn2"}));

  image("BACK");
  EXPECT_EQ(host.pageShown(), "I1mn1");
  EXPECT_TRUE(host.panel.loadByNavigate);
}

// For a couple, the page after the first person's I2mn1 is the same page of the second return.
// That return must be selected and its form list built before the page is loaded, or it would be
// filled with the first person's data.
TEST_F(Forward, AMoveToTheOtherPersonSelectsThatReturnAndReloads) {
  fillId();
  e->taxpayerNumber = 2;
  show("I2mn1");
  image("FORWARD");
  EXPECT_EQ(e->currTaxpayer, 1);
  // The return list counts from 1, while currTaxpayer counts from 0.
  EXPECT_EQ(host.returnItem, 2);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"closeReview", "return 2", "generateFormList", "loadPage1 I2mn1"}));
  EXPECT_TRUE(e->tp(1).interviewPages.getShowed("I2mn1"));
}

TEST_F(Forward, LeavingTheSpousePageTogetherAddsTheSpouseAndShowsTheirIdentification) {
  fillId();
  // fillId entered a single person, so that mark is emptied before the married one is set.
  e->setFieldValue("", "single", "ID");
  e->setFieldValue("X", "married", "ID");
  e->setFlag("spouse_together", true);
  show("I2mn2");
  image("FORWARD");
  // No test step raises this number; the forward click itself adds the second return.
  EXPECT_EQ(e->taxpayerNumber, 2);
  EXPECT_EQ(e->currTaxpayer, 1);
  EXPECT_EQ(host.returnItem, 2);
  EXPECT_TRUE(called("loadPage1 I2mn1"));
  EXPECT_EQ(host.pageShown(), "I2mn1");
  EXPECT_TRUE(e->tp(1).interviewPages.getShowed("I2mn1"));
}

TEST_F(Forward, ASplitImageSharesTheSlipAndReloadsThePage) {
  copies("T5", {"1000"}, "box13");
  show("I3mn002");
  image("split_T5_1");
  // With one return there is nobody to share with, so the click ends in a message and the page is
  // not reloaded.
  EXPECT_EQ(platform.alerts.back(), "You can use this feature only if you have spousal return.");
  EXPECT_FALSE(called("loadPage1 I3mn002"));

  e->taxpayerNumber = 2;
  platform.answer(1);
  platform.answer(1);
  image("split_T5_1");
  EXPECT_TRUE(called("loadPage1 I3mn002"));
  ASSERT_NE(e->tp(1).form("T5"), nullptr);
  // This link between the copies is also what the form list reads to draw the split image unfaded.
  EXPECT_NE(e->tp(0).form("T5")->copy(0)->spouseForm, nullptr);
}

TEST_F(Forward, TheDrawerListsVisitedPagesAndGrowsWhileOpen) {
  show("I1mn1");
  image("QUICK JUMP");
  EXPECT_TRUE(host.quickJumpShown());
  EXPECT_TRUE(called("showQuickJump"));
  const QuickJumpPages& root = s->quickJump.root();
  EXPECT_NE(root.findPage("I2mn1"), nullptr);
  // The drawer leaves out a page that has not been reached yet; moving forward to I2mn4 below adds
  // it.
  EXPECT_EQ(root.findPage("I2mn4"), nullptr);

  fillId();
  show("I2mn1");
  image("FORWARD");
  ASSERT_EQ(host.pageShown(), "I2mn4");
  // The root is asked for again instead of using the earlier reference, since the drawer was
  // reloaded in between.
  EXPECT_NE(s->quickJump.root().findPage("I2mn4"), nullptr);
  EXPECT_TRUE(called("reloadQuickJump"));
}

TEST_F(Forward, BackFromTheFirstClosingPageAfterAProvinceChangeRelinksBoth) {
  fillId();
  // The position of the province's pages among the root's children; the same position is used in
  // both returns.
  const int slot = e->tp(0).interviewPages.provinceSlot();
  ASSERT_TRUE(s->callbacks.linkProvPages("ON", slot, 0));
  ASSERT_TRUE(s->callbacks.linkProvPages("ON", slot, 1));
  // Only the engine's province changes here, so both trees still hold the Ontario pages until BACK
  // crosses the slot.
  e->currProvince = "BC";
  show("I5mn1");
  image("BACK");
  EXPECT_EQ(host.pageShown(), "I4mn30");
  for (int r = 0; r < 2; ++r) {
    SCOPED_TRACE(r);
    // Both returns must be relinked, not only the one being shown, or the spouse's interview would
    // keep the old province's pages.
    EXPECT_EQ(e->tp(r).interviewPages.children[static_cast<std::size_t>(slot)]->pageName, "I4mn40BC");
  }
  EXPECT_EQ(e->tp(0).interviewPages.currPage->pageName, "I4mn30");
}

}  // namespace
}  // namespace qbl
