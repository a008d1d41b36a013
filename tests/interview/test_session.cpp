// After an interview page has loaded, the form editor follows the page: it
// shows the page's form at the copy the interview chose, a child copy on the
// pages of a copy's child form, and stays put when the page says so.
#include <gtest/gtest.h>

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

struct Session : InterviewFixture {
  std::unique_ptr<InterviewSession> s;

  void SetUp() override {
    InterviewFixture::SetUp();
    s = std::make_unique<InterviewSession>(*e, host);
  }

  // The page is current and has just loaded; what the editor was asked.
  std::vector<std::string> load(const std::string& page, bool byNavigate = true) {
    InterviewPages& root = e->current().interviewPages;
    root.currPage = root.findPage2(page);
    EXPECT_NE(root.currPage, nullptr) << page;
    host.panel.loadByNavigate = byNavigate;
    host.calls.clear();
    s->pageLoaded(page);
    return host.calls;
  }
  void editorOn(const std::string& form, int copy = 0, int page = 1) {
    e->currForm = form;
    e->currFormIndex = copy;
    e->currPageIndex = page;
  }
  void statements(int n) {
    if (!e->formUsed("T2125")) e->current().addForm("T2125");
    while (e->current().form("T2125")->copyCount() < n) e->current().addForm("T2125");
  }
  using Calls = std::vector<std::string>;
};

TEST_F(Session, StartsWithNoCopyChosenAndANewReturnChoosesCopy0) {
  EXPECT_EQ(host.panel.interviewFormIndex, InterviewPanelState::kNoCopy);
  s->newReturn();
  EXPECT_EQ(host.panel.interviewFormIndex, 0);
  host.panel.interviewFormIndex = 3;
  s->returnSwitched();
  EXPECT_EQ(host.panel.interviewFormIndex, 0);
  EXPECT_TRUE(host.panel.loadByNavigate);
}

TEST_F(Session, APageWithoutAFormShowsBlankUnlessTheEditorIsHeld) {
  editorOn("T1", 0, 3);
  EXPECT_EQ(load("I3mn001"), Calls{"loadForm BLANK 0 1"});
  EXPECT_EQ(e->currForm, "BLANK");
  EXPECT_EQ(e->currPageIndex, 1);

  editorOn("T1", 0, 3);
  host.panel.noEditReload = true;
  EXPECT_EQ(load("I3mn001"), Calls{});
  EXPECT_EQ(e->currForm, "T1");
}

TEST_F(Session, AJumpFromTheOtherReturnHoldsTheEditorUntilANavigationReleasesIt) {
  editorOn("ID");
  host.panel.srcFieldSpouse = true;
  EXPECT_EQ(load("I5mn1"), Calls{});
  EXPECT_FALSE(host.panel.srcFieldSpouse);
  EXPECT_TRUE(host.panel.noEditReload);
  EXPECT_EQ(load("I5mn10"), Calls{});
  host.panel.noEditReload = false;
  EXPECT_EQ(load("I5mn10"), Calls{"loadForm T1 0 1"});
}

TEST_F(Session, TheEditorFollowsANavigatedPage) {
  statements(3);
  const struct {
    const char* why;
    const char* page;
    const char* shown;
    int shownCopy;
    std::int64_t chosen;
    bool byNavigate;
    bool pageChanged;
    Calls calls;
  } cases[] = {
      {"another form", "I5mn1", "ID", 0, 0, true, false, {"loadForm T1 0 1"}},
      {"form shown already", "I5mn10", "T1", 0, 0, true, false, {}},
      {"the editor changed page", "I5mn10", "T1", 0, 0, true, true, {"loadForm T1 0 1"}},
      {"not by navigation", "I5mn1", "ID", 0, 0, false, false, {}},
      {"copy page, copy chosen", "I3mn022", "ID", 0, 2, true, false, {"loadForm T2125 2 1"}},
      {"copy page, no copy chosen", "I3mn022", "ID", 0, InterviewPanelState::kNoCopy, true, false,
       {"loadForm T2125 0 1"}},
      {"copy page, other copy shown", "I3mn023", "T2125", 0, 1, false, false, {"loadForm T2125 1 1"}},
      {"copy page, chosen copy shown", "I3mn023", "T2125", 1, 1, true, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    editorOn(c.shown, c.shownCopy);
    host.panel.interviewFormIndex = c.chosen;
    host.panel.pageIndexChanged = c.pageChanged;
    EXPECT_EQ(load(c.page, c.byNavigate), c.calls);
  }
}

TEST_F(Session, TheOtherReturnShownMovesTheEditorToTheSameForm) {
  editorOn("T1");
  EXPECT_EQ(load("I5mn10"), Calls{});
  e->taxpayerNumber = 2;
  e->currTaxpayer = 1;
  EXPECT_EQ(load("I5mn10"), Calls{"loadForm T1 0 1"});
  EXPECT_EQ(load("I5mn10"), Calls{});
}

TEST_F(Session, AChildFormPageShowsTheChildCopyOfTheChosenCopy) {
  statements(2);
  // Only the second statement converts its fiscal period: its T1139 is the first one.
  e->currFormIndex = 1;
  e->current().form("T2125")->copy(1)->coupleForms("", "X", "T2125", "T1139", 1);
  const FormData* child = e->current().form("T2125")->copy(1)->childForms[0];
  ASSERT_NE(child, nullptr);
  ASSERT_EQ(child->copyIndex(), 0);

  editorOn("T2125", 1);
  host.panel.interviewFormIndex = 1;
  EXPECT_EQ(load("I3mn025"), Calls{"loadForm T1139 0 1"});
  EXPECT_EQ(e->currForm, "T1139");
  EXPECT_EQ(e->currFormIndex, 0);

  // The first statement has no T1139: its own copy shows.
  host.panel.interviewFormIndex = 0;
  EXPECT_EQ(load("I3mn025"), Calls{"loadForm T2125 0 1"});

  // Back from a child copy to a page of its parent form that does not fix
  // the copy: the parent copy of the child shown stays.
  e->current().form("T2125")->copy(0)->hasChildForm = true;
  e->current().interviewPages.findPage2("I3mn027")->fixFormIndex = false;
  const struct {
    std::int64_t chosen;
    int shownChild;
    Calls calls;
  } cases[] = {
      {1, 0, {"loadForm T2125 1 1"}},  // the child shown is the chosen copy's
      {0, 0, {"loadForm T2125 0 1"}},  // the chosen copy has no child
      {1, 1, {"loadForm T2125 0 1"}},  // another T1139 is shown
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen * 10 + c.shownChild);
    host.panel.interviewFormIndex = c.chosen;
    editorOn("T1139", c.shownChild);
    EXPECT_EQ(load("I3mn027"), c.calls);
  }
}

TEST_F(Session, AGoLinkShowsThePagesFormOrKeepsTheEditorsPage) {
  statements(2);
  host.panel.loadByGo = true;
  host.panel.noEditReload = true;
  editorOn("T2125", 1);
  EXPECT_EQ(load("I3mn023", false), Calls{"loadForm T2125 1 1"});

  editorOn("T4", 0);
  EXPECT_EQ(load("I3mn001", false), Calls{"loadForm T4 0 1"});
  EXPECT_EQ(e->currForm, "T4");
}

}  // namespace
}  // namespace qbl
